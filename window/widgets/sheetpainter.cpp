#include "window/widgets/sheetpainter.h"

#include "diagram/diagrampainter.h"
#include "diagram/diagramgeometry.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

using Sheet::TBlock;

// Sheet pixels between two blocks, and within a table's cells; and the
// share a text may come out wider on paper than measured.
constexpr double Gap = 10;
constexpr double CellPadding = 4;
constexpr double WidthSlack = 1.04;
// The drawing at most at its own size, its empty top rows left out.
constexpr double DrawingScale = 1;
constexpr int DrawingRows = Diagram::Height - Diagram::FreeRows;
// The lengths under the dimensions, from the dimension line down.
constexpr double LengthsBelow = 10;
// The plot at least this high, where the page has room for it.
constexpr double PlotLeast = 120;

const QColor Ink = Qt::black;
const QColor Rule(150, 150, 150);
const QColor HeaderGround(235, 235, 235);

QFont FontOf(TBlock::TKind kind)
{
    switch (kind) {
    case TBlock::TKind::Title:
        return Sheet::Font(16, true);
    case TBlock::TKind::Heading:
        return Sheet::Font(11, true);
    case TBlock::TKind::Note:
        return Sheet::Font(8.5);
    case TBlock::TKind::Table:
    case TBlock::TKind::Drawing:
        return Sheet::Font(9.5);
    case TBlock::TKind::Text:
    case TBlock::TKind::Plot:
        break;
    }
    return Sheet::Font(10);
}

constexpr int TextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// The height of wrapped text, measured as the painter will paint it.
double TextHeight(QPainter &painter, const QFont &font, double width, const QString &text)
{
    painter.setFont(font);
    return painter.boundingRect(QRectF(0, 0, width, 1e6), TextFlags, text).height();
}

// Widths and heights of a line, in sheet pixels: a font sized in pixels
// measures the same on every device.
double TextWidth(const QFont &font, const QString &text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

double LineHeight(const QFont &font)
{
    return QFontMetricsF(font).height();
}

// A table's columns: each as wide as its widest cell, the longest word of
// its caption and 0.6 of the caption (captions wrap onto two lines), the
// widest of all narrowed (its cells elided) where together they would not
// fit, the room left shared alike.
std::vector<double> ColumnWidths(const Sheet::TTable &table, double width)
{
    const QFont font = FontOf(TBlock::TKind::Table), bold = Sheet::Font(9.5, true);
    std::vector<double> widths(std::size_t(table.Columns.size()), 0);
    for (qsizetype c = 0; c < table.Columns.size(); ++c) {
        double w = 0.6 * TextWidth(bold, table.Columns[c]);
        for (const QString &word : table.Columns[c].split(u' '))
            w = std::max(w, TextWidth(bold, word));
        for (const QStringList &row : table.Rows)
            w = std::max(w, TextWidth(c == 0 ? bold : font, row.value(c)));
        widths[std::size_t(c)] = WidthSlack * w + 2 * CellPadding;
    }
    if (widths.empty())
        return widths;
    const double total = std::accumulate(widths.cbegin(), widths.cend(), 0.0);
    if (total > width) {
        const auto widest = std::max_element(widths.begin(), widths.end());
        *widest = std::max(4 * CellPadding, *widest - (total - width));
    } else {
        for (double &w : widths)
            w += (width - total) / double(widths.size());
    }
    return widths;
}

double RowHeight()
{
    return LineHeight(FontOf(TBlock::TKind::Table)) + 2 * CellPadding;
}

// The captions' row: as high as the caption that wraps the most.
double CaptionHeight(const Sheet::TTable &table, const std::vector<double> &widths)
{
    const QFontMetricsF bold(Sheet::Font(9.5, true));
    double lines = 1;
    for (std::size_t c = 0; c < widths.size(); ++c) {
        const QRectF wrapped = bold.boundingRect(QRectF(0, 0, widths[c] - 2 * CellPadding, 1e6),
                                                 Qt::AlignLeft | Qt::TextWordWrap, table.Columns.value(qsizetype(c)));
        lines = std::max(lines, std::round(wrapped.height() / bold.lineSpacing()));
    }
    return lines * bold.lineSpacing() + 2 * CellPadding;
}

double TableHeight(const Sheet::TTable &table, double width)
{
    return CaptionHeight(table, ColumnWidths(table, width)) + RowHeight() * double(table.Rows.size());
}

double DrawingScaleFor(double width)
{
    return std::min(DrawingScale, width / Diagram::Width);
}

double DrawingHeight(double width)
{
    const double scale = DrawingScaleFor(width);
    const double lengths = (Diagram::DimensionY - Diagram::FreeRows + LengthsBelow) * scale +
                           2 * LineHeight(FontOf(TBlock::TKind::Drawing));
    return std::max(DrawingRows * scale, lengths);
}

double Height(QPainter &painter, const TBlock &block, double width)
{
    switch (block.Kind) {
    case TBlock::TKind::Title:
    case TBlock::TKind::Heading:
    case TBlock::TKind::Text:
    case TBlock::TKind::Note:
        return TextHeight(painter, FontOf(block.Kind), width, block.Text);
    case TBlock::TKind::Table:
        return TableHeight(block.Table, width);
    case TBlock::TKind::Drawing:
        return DrawingHeight(width);
    case TBlock::TKind::Plot:
        break;
    }
    return 0;
}

void PaintTable(QPainter &painter, const Sheet::TTable &table, double top, double width)
{
    const std::vector<double> widths = ColumnWidths(table, width);
    const double rowHeight = RowHeight(), captionHeight = CaptionHeight(table, widths);
    const double tableWidth = std::accumulate(widths.cbegin(), widths.cend(), 0.0);
    const double bottom = top + captionHeight + rowHeight * double(table.Rows.size());
    painter.fillRect(QRectF(0, top, tableWidth, captionHeight), HeaderGround);
    const QFont font = FontOf(TBlock::TKind::Table), bold = Sheet::Font(9.5, true);
    painter.setPen(Ink);
    double x = 0;
    for (std::size_t c = 0; c < widths.size(); ++c) {
        painter.setFont(bold);
        painter.drawText(QRectF(x + CellPadding, top + CellPadding, widths[c] - 2 * CellPadding,
                                captionHeight - 2 * CellPadding),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, table.Columns.value(qsizetype(c)));
        for (qsizetype r = 0; r < table.Rows.size(); ++r) {
            const QFont &cellFont = c == 0 ? bold : font;
            painter.setFont(cellFont);
            const QRectF cell(x + CellPadding, top + captionHeight + rowHeight * double(r), widths[c] - 2 * CellPadding,
                              rowHeight);
            const int alignment = (int(c) < table.LeftColumns ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
            painter.drawText(cell, alignment,
                             QFontMetricsF(cellFont).elidedText(table.Rows[r].value(qsizetype(c)), Qt::ElideRight,
                                                                cell.width()));
        }
        x += widths[c];
    }
    // The rules between the rows and the columns, and round the table.
    painter.setPen(QPen(Rule, 0.75));
    painter.drawLine(QPointF(0, top), QPointF(tableWidth, top));
    for (qsizetype r = 0; r <= table.Rows.size(); ++r) {
        const double y = top + captionHeight + rowHeight * double(r);
        painter.drawLine(QPointF(0, y), QPointF(tableWidth, y));
    }
    x = 0;
    painter.drawLine(QPointF(0, top), QPointF(0, bottom));
    for (const double w : widths) {
        x += w;
        painter.drawLine(QPointF(x, top), QPointF(x, bottom));
    }
}

// The arrangement from the feed line to the load, centred, and each length
// centred under its dimension.
void PaintDrawing(QPainter &painter, const TBlock &block, double top, double width)
{
    const double scale = DrawingScaleFor(width);
    const double left = (width - Diagram::Width * scale) / 2;
    painter.save();
    painter.translate(left, top);
    painter.scale(scale, scale);
    painter.translate(0, -Diagram::FreeRows);
    const QRect picture(0, Diagram::FreeRows, Diagram::Width, DrawingRows);
    painter.setClipRect(picture);
    Diagram::Paint(painter, picture, Qt::white, Ink);
    painter.restore();

    const QFont font = FontOf(TBlock::TKind::Drawing);
    painter.setFont(font);
    painter.setPen(Ink);
    const double y = top + (Diagram::DimensionY - Diagram::FreeRows + LengthsBelow) * scale;
    const auto under = [&](const Diagram::TDimension &dimension, const QString &text) {
        const double centre = left + (dimension.lineX0 + dimension.lineX1) / 2.0 * scale;
        const double half = width / 4;
        painter.drawText(QRectF(centre - half, y, 2 * half, 2 * LineHeight(font) + 2), Qt::AlignHCenter | Qt::AlignTop,
                         text);
    };
    under(Diagram::L2Dimension, block.L2);
    under(Diagram::L1Dimension, block.L1);
}

} // namespace

QFont Sheet::Font(double points, bool bold)
{
    QFont font(QGuiApplication::font().family());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, int(std::lround(points * PixelsPerInch / 72))));
    font.setBold(bold);
    // Measured as a printer or a PDF draws it, not as a screen's pixels round it.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void Sheet::Paint(QPainter &painter, const QRectF &page, const TSheet &sheet)
{
    painter.save();
    const QPaintDevice *device = painter.device();
    const double scale = device && device->logicalDpiX() > 0 ? device->logicalDpiX() / PixelsPerInch : 1;
    painter.translate(page.topLeft());
    painter.scale(scale, scale);
    const double width = page.width() / scale, height = page.height() / scale;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Ink);

    const QFont footerFont = Sheet::Font(8);
    const double footerHeight = sheet.Footer.isEmpty() ? 0 : LineHeight(footerFont);
    const double bottom = height - footerHeight - (footerHeight > 0 ? Gap : 0);

    // Every block but the plots at its height; the plots share what is left.
    double fixed = 0;
    int plots = 0;
    for (const TBlock &block : sheet.Blocks) {
        if (block.Kind == TBlock::TKind::Plot)
            ++plots;
        else
            fixed += Height(painter, block, width);
        fixed += Gap;
    }
    const double plotHeight =
        plots > 0 ? std::clamp((bottom - fixed) / plots, std::min(PlotLeast, width / 2), width / 2) : 0;

    double y = 0;
    for (const TBlock &block : sheet.Blocks) {
        const double h = block.Kind == TBlock::TKind::Plot ? plotHeight : Height(painter, block, width);
        if (y + h > bottom)
            break; // what does not fit the page is left off rather than drawn over the foot
        switch (block.Kind) {
        case TBlock::TKind::Title:
        case TBlock::TKind::Heading:
        case TBlock::TKind::Text:
        case TBlock::TKind::Note:
            painter.setFont(FontOf(block.Kind));
            painter.setPen(Ink);
            painter.drawText(QRectF(0, y, width, h + 1), TextFlags, block.Text);
            break;
        case TBlock::TKind::Table:
            PaintTable(painter, block.Table, y, width);
            break;
        case TBlock::TKind::Drawing:
            PaintDrawing(painter, block, y, width);
            break;
        case TBlock::TKind::Plot:
            if (block.Plot) {
                painter.save();
                painter.translate(0, y);
                painter.setClipRect(QRectF(0, 0, width, h));
                block.Plot(painter, QSize(int(width), int(h)));
                painter.restore();
            }
            break;
        }
        y += h + Gap;
    }

    if (!sheet.Footer.isEmpty()) {
        painter.setFont(footerFont);
        painter.setPen(Ink);
        painter.drawText(QRectF(0, height - footerHeight, width, footerHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         sheet.Footer);
    }
    painter.restore();
}
