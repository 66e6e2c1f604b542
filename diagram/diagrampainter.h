#pragma once

#include <QList>
#include <QRect>

class QColor;
class QPainter;

namespace Diagram {

// Paints the drawing of diagramgeometry.h with its top-left corner at the
// painter's origin: first `groundArea` in the ground colour, then the lines,
// the arrowheads and the lettering in the ink colour.
//
// The straight lines fall on whole pixels of the painter's device, each
// round(w × ratio) device pixels wide for w picture pixels at the device pixel
// ratio the painter paints with, so that their edges stay sharp at every
// scale; the arrowheads and the lettering are antialiased paths. Needs only Qt GUI, so that the drawing
// tool paints the same picture as the window.
void Paint(QPainter &painter, const QRect &groundArea, const QColor &ground, const QColor &ink);

// Where the drawing puts ink, in picture pixels: each straight line, the box
// around each arrowhead and each lettering's box. What stands on the drawing
// keeps off these.
QList<QRect> InkedAreas();

} // namespace Diagram
