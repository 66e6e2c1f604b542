// Draws the application icon, and a picture of the window's drawing for the
// docs.
//
//   drawart OUTPUT-DIR DIAGRAM-PNG
//
// writes OUTPUT-DIR/icons/series-section-N.png, the icon files for Windows
// and macOS, OUTPUT-DIR/series-section.ico/.icns, and DIAGRAM-PNG.
// The art is drawn here rather than by hand so that it can be redrawn exactly
// when a line or a label moves. The window paints the drawing itself with the
// same code (diagram/diagrampainter.h).
#include "tools/iconfiles.h"
#include "diagram/diagramgeometry.h"
#include "diagram/diagrampainter.h"

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

constexpr int IconSizes[] = {16, 24, 32, 48, 64, 256};

// ---------------------------------------------------------------- diagram

// The drawing as the window paints it at a device pixel ratio of 1, black on
// white: a picture for the docs, redrawn with the geometry so that a change to
// the drawing shows in review.
QImage DrawDiagram()
{
    QImage image(Diagram::Width, Diagram::Height, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        Diagram::Paint(painter, image.rect(), Qt::white, Qt::black);
    }
    return image;
}

// ---------------------------------------------------------------- icon

const QColor IconInk(0x12, 0x3a, 0x66);     // dark blue: lines and load
const QColor IconSection(0x14, 0x9a, 0x92); // teal: the matching section
const QColor IconTile(0xf2, 0xf8, 0xfa);

// The mark: a line pair, the wider matching section, a second line pair and
// the load, left to right on a light tile. Positions are in 1/32 of the icon
// and rounded to whole pixels so that edges stay sharp at every size. Below
// 32 pixels a line pair would melt into a grey smear, so each is drawn as one
// solid bar.
QImage DrawIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);

    const double unit = size / 32.0;
    const auto px = [unit](double units) { return std::round(units * unit); };
    const auto box = [&px](double x0, double y0, double x1, double y1) {
        return QRectF(QPointF(px(x0), px(y0)), QPointF(px(x1), px(y1)));
    };
    const bool detailed = size >= 32;

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);

    // tile
    const double border = detailed ? std::max(1.0, px(0.75)) : 0.0;
    const QRectF tile = QRectF(0, 0, size, size).adjusted(border / 2, border / 2,
                                                          -border / 2, -border / 2);
    painter.setPen(detailed ? QPen(IconInk, border) : QPen(Qt::NoPen));
    painter.setBrush(IconTile);
    painter.drawRoundedRect(tile, 0.18 * size, 0.18 * size);

    // x stations: feed start, section start, section end, load start, load end
    constexpr double X[] = {3, 9.5, 17.5, 22, 29};
    constexpr double Mid = 16;

    // the two line pairs
    painter.setPen(Qt::NoPen);
    painter.setBrush(IconInk);
    for (const auto &[from, to] : {std::pair{X[0], X[1]}, std::pair{X[2], X[3]}}) {
        if (detailed) {
            const double stroke = std::max(2.0, px(1.25));
            for (const double y : {Mid - 2.5, Mid + 2.5}) {
                const double top = px(y) - std::floor(stroke / 2);
                painter.drawRect(QRectF(px(from), top, px(to) - px(from), stroke));
            }
        } else {
            painter.drawRect(box(from, Mid - 2, to, Mid + 2));
        }
    }

    // the section: a taller block, outlined where there is room for it
    const QRectF section = box(X[1], Mid - 8, X[2], Mid + 8);
    painter.setBrush(IconSection);
    if (detailed) {
        const double stroke = std::max(2.0, px(1.25));
        painter.setPen(QPen(IconInk, stroke, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawRect(section.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2));
    } else {
        painter.drawRect(section);
    }

    // the load
    painter.setPen(Qt::NoPen);
    painter.setBrush(IconInk);
    painter.drawRect(box(X[3], Mid - 6, X[4], Mid + 6));
    if (size >= 64) {
        // a resistor zigzag in the load box once it can be seen
        QPainterPath zigzag;
        const double cx = (X[3] + X[4]) / 2;
        zigzag.moveTo(cx * unit, (Mid - 4.5) * unit);
        for (int i = 0; i < 6; ++i)
            zigzag.lineTo((cx + (i % 2 ? 1.6 : -1.6)) * unit, (Mid - 3.75 + 1.5 * i) * unit);
        zigzag.lineTo(cx * unit, (Mid + 4.5) * unit);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(IconTile, 0.7 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(zigzag);
    }
    painter.end();
    return image;
}

// ---------------------------------------------------------------- output

bool Save(const QImage &image, const QString &path, int quality)
{
    if (image.save(path, nullptr, quality))
        return true;
    std::fprintf(stderr, "drawart: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fputs("usage: drawart OUTPUT-DIR DIAGRAM-PNG\n", stderr);
        return EXIT_FAILURE;
    }
    // Only images are made; no display has to be there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("icons"))) {
        std::fprintf(stderr, "drawart: cannot create %s/icons\n", argv[1]);
        return EXIT_FAILURE;
    }
    bool ok = Save(DrawDiagram(), QString::fromLocal8Bit(argv[2]), -1);
    for (const int size : IconSizes)
        ok = Save(DrawIcon(size),
                  out.filePath(QStringLiteral("icons/series-section-%1.png").arg(size)), -1) &&
             ok;
    ok = WriteIconFile(out.filePath(QStringLiteral("series-section.ico")),
                       IcoFile(DrawIcon, IconSizes)) && ok;
    ok = WriteIconFile(out.filePath(QStringLiteral("series-section.icns")), IcnsFile(DrawIcon)) &&
         ok;
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
