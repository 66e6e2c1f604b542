#pragma once

#include "window/widgets/sheetpainter.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the build window's cut sheet shows, as the window shows it.
struct TCutSheetContent {
    QString From;   // where the design came from
    QStringList Lines; // the cables, the load and the lines' loss
    QString L2, L1; // the lengths as the drawing writes them
    Sheet::TTable CutList;
    QString Note;      // under the cut list
    QString Tolerance; // the tolerance sentence
    Sheet::TPlotPainter Plot; // the SWR across the band, in light colours
    // Further sections, each its blocks from its heading on, after the plot.
    QList<QList<Sheet::TBlock>> Sections;
    QString Program; // the program's name and version
};

// The cut sheet, one page from the top: its title, where the design came
// from, the cables and the load, the drawing with both lengths, the cut list
// and its note, the tolerance, the plot, the further sections, and the
// program at the foot. The one place the sheet is composed.
Sheet::TSheet CutSheet(const TCutSheetContent &content);

// The trim's section for TCutSheetContent::Sections: its heading, what the
// fit says, the table of the lengths as built, and the advice where there
// is one.
QList<Sheet::TBlock> TrimSection(const QString &heading, const QString &fit, const Sheet::TTable &table,
                                 const QString &advice);
