#pragma once

#include <QColor>
#include <QPalette>

// The colour of curve k wherever the details draw curves side by side (the
// SWR plot, the Smith chart), so that one solution has one colour throughout:
// the palette's Highlight for the first, LinkVisited for the others.
inline QColor PlotCurveColour(const QPalette &colours, qsizetype k)
{
    return colours.color(k == 0 ? QPalette::Highlight : QPalette::LinkVisited);
}
