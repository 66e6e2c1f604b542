#pragma once

// A printed sheet of the program's own: blocks of text, a table, the
// drawing of the arrangement with its lengths written on it and a plot, laid
// out from the top of one page, and a line at its foot. Painted the same on
// a PDF writer and on a printer of any resolution: the layout is in sheet
// pixels (96 to the inch) with fonts sized in them, and the painter scales
// them to the device. Text stays text, so that a PDF of it can be searched.

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QFont;
class QPainter;
class QRectF;

namespace Sheet {

inline constexpr double PixelsPerInch = 96;

// The sheet's font at `points` (of 1/72 inch), sized in sheet pixels.
QFont Font(double points, bool bold = false);

// A table: its column captions, then its rows of cells, each row's name
// in the first. The first LeftColumns columns are aligned left, the others
// (numbers) right.
struct TTable {
    QStringList Columns;
    QList<QStringList> Rows;
    int LeftColumns = 1;
};

// Paints a plot over (0, 0, size) in sheet pixels, in light colours.
using TPlotPainter = std::function<void(QPainter &painter, QSize size)>;

struct TBlock {
    enum class TKind {
        Title,   // large and bold
        Heading, // bold, a section's first line
        Text,    // wrapped at the page's width
        Note,    // smaller
        Table,
        Drawing, // the arrangement, with L2 and L1 written under its dimensions
        Plot,    // the room left, at most half the page's width high
    };
    TKind Kind = TKind::Text;
    QString Text;
    TTable Table;
    QString L2, L1;
    TPlotPainter Plot;
};

struct TSheet {
    QList<TBlock> Blocks;
    QString Footer; // at the foot of the page, small
};

// Paints the sheet over `page` (in the painter's coordinates, the device's
// pixels), black on white.
void Paint(QPainter &painter, const QRectF &page, const TSheet &sheet);

} // namespace Sheet
