#pragma once

#include <QProxyStyle>

// The running style with narrower spin-box arrows, so that a box's text gets
// the room: the window's boxes are narrow, and a number that does not fit is
// scrolled, hiding its sign or its last digit.
class TNarrowSpinStyle : public QProxyStyle {
public:
    // Width of the arrow buttons, in device-independent pixels.
    static constexpr int ArrowWidth = 10;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                         SubControl subControl, const QWidget *widget) const override;
};
