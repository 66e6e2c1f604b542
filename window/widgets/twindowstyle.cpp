#include "window/widgets/twindowstyle.h"

#include <QStyleOption>

QRect TWindowStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                        SubControl subControl, const QWidget *widget) const
{
    const QRect rect = QProxyStyle::subControlRect(control, option, subControl, widget);
    // macOS draws native steppers and pop-up buttons of their own size.
    if (baseStyle()->name() == QLatin1String("macos"))
        return rect;

    SubControl arrow, field;
    int width;
    if (control == CC_SpinBox) {
        if (subControl != SC_SpinBoxUp && subControl != SC_SpinBoxDown && subControl != SC_SpinBoxEditField)
            return rect;
        arrow = SC_SpinBoxUp;
        field = SC_SpinBoxEditField;
        width = SpinArrowWidth;
    } else if (control == CC_ComboBox) {
        if (subControl != SC_ComboBoxArrow && subControl != SC_ComboBoxEditField)
            return rect;
        arrow = SC_ComboBoxArrow;
        field = SC_ComboBoxEditField;
        width = ListArrowWidth;
    } else {
        return rect;
    }

    const QRect arrows = QProxyStyle::subControlRect(control, option, arrow, widget);
    const int gained = arrows.width() - width;
    if (arrows.isEmpty() || gained <= 0)
        return rect;
    // The arrows give up `gained` pixels on the side that faces the text.
    const bool rightToLeft = option->direction == Qt::RightToLeft;
    if (subControl == field)
        return rightToLeft ? rect.adjusted(-gained, 0, 0, 0) : rect.adjusted(0, 0, gained, 0);
    return rightToLeft ? rect.adjusted(0, 0, -gained, 0) : rect.adjusted(gained, 0, 0, 0);
}

void TWindowStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                      QPainter *painter, const QWidget *widget) const
{
    // Some styles take a caption's colour from the style hint below, others
    // (Fusion) write it in the window text colour.
    if (control == CC_GroupBox) {
        if (const auto *group = qstyleoption_cast<const QStyleOptionGroupBox *>(option)) {
            QStyleOptionGroupBox onDrawing(*group);
            onDrawing.palette.setBrush(QPalette::WindowText, group->palette.brush(QPalette::Text));
            QProxyStyle::drawComplexControl(control, &onDrawing, painter, widget);
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

int TWindowStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                            QStyleHintReturn *returnData) const
{
    if (hint == SH_GroupBox_TextLabelColor && option)
        return int(option->palette.color(QPalette::Text).rgba());
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
