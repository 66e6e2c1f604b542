#pragma once

#include <QProxyStyle>

// The running style, adjusted for a window whose controls stand at fixed
// places on a drawing:
// - spin boxes and closed lists get narrower arrows, so that their text gets
//   the room: the window's boxes and lists are narrow, and a number that does
//   not fit is scrolled, hiding its sign or its last digit, while a cable's
//   name is cut;
// - group captions take the Text colour, made to contrast with the Base
//   colour of the drawing they stand on.
class TWindowStyle : public QProxyStyle {
public:
    // Widths of the arrow buttons, in device-independent pixels.
    static constexpr int SpinArrowWidth = 10;
    static constexpr int ListArrowWidth = 14;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                         SubControl subControl, const QWidget *widget) const override;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override;
};
