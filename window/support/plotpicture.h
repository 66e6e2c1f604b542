#pragma once

#include <QPalette>
#include <QSize>
#include <QString>

#include <functional>

class QImage;
class QPainter;
class QWidget;

// A plot saved or copied as a picture: what the plot shows, without the
// pointer's read-out, in a light scheme whatever the desktop's, so that it
// prints and pastes the same from any desktop.
namespace PlotPicture {

// Paints the plot over (0, 0, size) in the given colours, as its widget would
// at that size.
using TPainter = std::function<void(QPainter &painter, QSize size, const QPalette &colours)>;

// The picture's colours: white ground, black ink and grey grid, but the plot's
// own colours for its curves.
QPalette LightColours(const QPalette &plot);

// The plot as an image of scale × its size in pixels.
QImage Image(const QWidget &plot, const TPainter &paint, int scale = 2);

// Writes the picture to path: in vectors as PDF when the name ends in .pdf,
// as a PNG image of twice the plot's size when it ends in .png. Returns the
// message for the user when that fails, in which case nothing is left at path.
QString Save(const QWidget &plot, const TPainter &paint, const QString &path);

// The picture's file filters for a save dialog, PNG first, and the suffix
// that the chosen one gives a path that has none.
QString Filters();
QString SuffixFor(const QString &filter);

} // namespace PlotPicture
