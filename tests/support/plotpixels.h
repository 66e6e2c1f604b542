#pragma once

// What the plots' tests look at: a light palette with distinct curve
// colours, a widget rendered as a screen shows it, pixels of a colour, where
// two pictures differ, the numbers of a read-out, and a widget's action.

#include <QAction>
#include <QImage>
#include <QPalette>
#include <QRegularExpression>
#include <QWidget>
#include <QtMath>

#include <cstdlib>

namespace PlotPixels {

inline QPalette LightPalette()
{
    QPalette p;
    p.setColor(QPalette::Base, QColor(255, 255, 255));
    p.setColor(QPalette::Text, QColor(0, 0, 0));
    p.setColor(QPalette::Window, QColor(239, 239, 239));
    p.setColor(QPalette::WindowText, QColor(0, 0, 0));
    p.setColor(QPalette::Highlight, QColor(0, 200, 120));
    p.setColor(QPalette::LinkVisited, QColor(255, 160, 0));
    return p;
}

// The widget rendered as a screen at `ratio` shows it: one image pixel per
// device pixel.
inline QImage Rendered(QWidget &widget, qreal ratio)
{
    QImage image(qCeil(widget.width() * ratio), qCeil(widget.height() * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::magenta);
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

inline int ColourDistance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// Pixels within `within` (summed over red, green and blue) of `colour`,
// inside `area` (the whole image where none is given).
inline int PixelsNear(const QImage &image, const QColor &colour, int within = 24, QRect area = {})
{
    area = area.isNull() ? image.rect() : area & image.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += ColourDistance(image.pixel(x, y), colour.rgb()) <= within;
    return count;
}

// Where two images of one size differ.
inline QRect Changed(const QImage &a, const QImage &b)
{
    QRect changed;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    return changed;
}

// The numbers of a read-out's lines, in order; "a - jb" is the number -b.
inline QList<double> Numbers(const QString &text)
{
    QString signs = text;
    signs.replace(QStringLiteral(" - j"), QStringLiteral(" -")).replace(QStringLiteral(" + j"), QStringLiteral(" "));
    QList<double> numbers;
    static const QRegularExpression number(QStringLiteral("-?\\d+(\\.\\d+)?"));
    for (auto it = number.globalMatch(signs); it.hasNext();)
        numbers << it.next().captured().toDouble();
    return numbers;
}

// The widget's action of that object name, or none.
inline QAction *Action(QWidget &widget, const char *name)
{
    for (QAction *action : widget.actions())
        if (action->objectName() == QLatin1String(name))
            return action;
    return nullptr;
}

} // namespace PlotPixels
