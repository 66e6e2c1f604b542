#pragma once

#include <QColor>
#include <QPalette>

// The colour of curve k wherever the details draw curves side by side (the
// SWR plot, the Smith chart), so that one solution has one colour throughout:
// the palette's Highlight for the first, LinkVisited for the second, and the
// ink for a third (the load without the match).
inline QColor PlotCurveColour(const QPalette &colours, qsizetype k)
{
    return colours.color(k == 0 ? QPalette::Highlight : k == 1 ? QPalette::LinkVisited : QPalette::Text);
}
