#include "window/tnarrowspinstyle.h"

#include <QStyleOption>

QRect TNarrowSpinStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                       SubControl subControl, const QWidget *widget) const
{
    const QRect rect = QProxyStyle::subControlRect(control, option, subControl, widget);
    // macOS draws a native stepper of its own size.
    if (control != CC_SpinBox || baseStyle()->name() == QLatin1String("macos"))
        return rect;
    const QRect up = QProxyStyle::subControlRect(control, option, SC_SpinBoxUp, widget);
    const int gained = up.width() - ArrowWidth;
    if (gained <= 0 || up.isEmpty())
        return rect;
    const bool rightToLeft = option->direction == Qt::RightToLeft;
    switch (subControl) {
    case SC_SpinBoxUp:
    case SC_SpinBoxDown:
        return rightToLeft ? rect.adjusted(0, 0, -gained, 0) : rect.adjusted(gained, 0, 0, 0);
    case SC_SpinBoxEditField:
        return rightToLeft ? rect.adjusted(-gained, 0, 0, 0) : rect.adjusted(0, 0, gained, 0);
    default:
        return rect;
    }
}
