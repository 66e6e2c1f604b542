// Draws the window's diagram picture and the application icon.
//
//   drawart OUTPUT-DIR
//
// writes OUTPUT-DIR/diagram.jpg, OUTPUT-DIR/icons/series-section-N.png and
// the icon files for Windows and macOS, OUTPUT-DIR/series-section.ico/.icns.
// The art is drawn here rather than by hand so that it can be redrawn exactly
// when a line or a label moves; the window places its inputs and results over
// the picture by pixel, so every line below sits on a fixed pixel position.
#include "tools/iconfiles.h"
#include "window/diagramgeometry.h"

#include <QColor>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRect>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

constexpr int DiagramQuality = 95; // lower qualities blur the one-pixel dimension lines

constexpr int IconSizes[] = {16, 24, 32, 48, 64, 256};

// ---------------------------------------------------------------- diagram

QRect ToRect(const Diagram::TSpan &s)
{
    return QRect(QPoint(s.x0, s.y0), QPoint(s.x1, s.y1));
}

QFont LetteringFont()
{
    // The outline is scaled to its box, so a large reference size keeps the
    // glyph shapes exact; hinting would only bend them towards that size.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPixelSize(200);
    return font;
}

// The symbol with its index set smaller and below the baseline, at the
// reference size.
QPainterPath LetteringOutline(const QString &symbol, const QString &index)
{
    const QFont font = LetteringFont();
    QFont small = font;
    small.setPixelSize(font.pixelSize() * 62 / 100);

    QPainterPath path;
    path.addText(0, 0, font, symbol);
    const QFontMetricsF metrics(font);
    path.addText(metrics.horizontalAdvance(symbol) + 0.03 * font.pixelSize(),
                 0.22 * font.pixelSize(), small, index);
    return path;
}

// One helper for all letterings: the outline is scaled, keeping its
// proportions, to the largest size whose ink fits the box, and centred there.
void DrawLettering(QPainter &painter, const Diagram::TLettering &lettering)
{
    const QPainterPath outline = LetteringOutline(QString::fromUtf8(lettering.symbol),
                                                  QString::fromUtf8(lettering.index));
    const QRectF ink = outline.boundingRect();
    const QRectF box = ToRect(lettering.box); // pixel edges: the far edge is x1 + 1
    const double scale = std::min(box.width() / ink.width(), box.height() / ink.height());

    QTransform toBox;
    toBox.translate(box.center().x(), box.center().y());
    toBox.scale(scale, scale);
    toBox.translate(-ink.center().x(), -ink.center().y());

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(toBox.map(outline), Qt::black);
    painter.restore();
}

// A filled arrowhead whose tip touches the pixel edge tipX, pointing towards
// it from the side given by direction (+1: the body lies to the right).
void DrawArrowhead(QPainter &painter, double tipX, int direction)
{
    const double y = Diagram::DimensionY + 0.5; // the middle of the dimension line's row
    const double baseX = tipX + direction * Diagram::ArrowLength;
    const double halfHeight = Diagram::ArrowHeight / 2.0;
    const QPolygonF head{QPointF(tipX, y), QPointF(baseX, y - halfHeight),
                         QPointF(baseX, y + halfHeight)};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPolygon(head);
    painter.restore();
}

void DrawDimension(QPainter &painter, const Diagram::TDimension &d)
{
    const int y = Diagram::DimensionY;
    painter.fillRect(ToRect(d.leftExtension), Qt::black);
    painter.fillRect(ToRect(d.rightExtension), Qt::black);
    painter.fillRect(ToRect({d.lineX0, y, d.breakX0, y}), Qt::black);
    painter.fillRect(ToRect({d.breakX1, y, d.lineX1, y}), Qt::black);
    // The tips touch the inner edges of the extension lines.
    DrawArrowhead(painter, d.leftExtension.x1 + 1, +1);
    DrawArrowhead(painter, d.rightExtension.x0, -1);
    DrawLettering(painter, d.lettering);
}

QImage DrawDiagram()
{
    QImage image(Diagram::Width, Diagram::Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        for (const Diagram::TSpan &line : Diagram::Lines)
            painter.fillRect(ToRect(line), Qt::black);
        for (const Diagram::TLettering &lettering : Diagram::Letterings)
            DrawLettering(painter, lettering);
        for (const Diagram::TDimension &dimension : Diagram::Dimensions)
            DrawDimension(painter, dimension);
    }
    // Saved as a colour JPEG: Qt decodes it straight into the screen's format,
    // so showing it needs no conversion. Black and white carry no chroma, so
    // the colour channels add no fringes.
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
    if (argc != 2) {
        std::fputs("usage: drawart OUTPUT-DIR\n", stderr);
        return EXIT_FAILURE;
    }
    // Only fonts and images are needed; no display has to be there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    if (!QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")))
        std::fputs("drawart: DejaVu Sans is not installed; the lettering uses another sans\n",
                   stderr);

    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("icons"))) {
        std::fprintf(stderr, "drawart: cannot create %s/icons\n", argv[1]);
        return EXIT_FAILURE;
    }
    bool ok = Save(DrawDiagram(), out.filePath(QStringLiteral("diagram.jpg")), DiagramQuality);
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
