#pragma once

#include "calc/build/builddesign.h"
#include "calc/build/buildtolerance.h"

#include <QLocale>
#include <QString>
#include <QStringList>

// A design to build as the build window and its cut sheet put it into words.

// Where the design came from: "Band design, 40 m (7.000 to 7.300 MHz):
// Twin lead (300 ohm)" (with the row's other cables named where it has
// several; "Band design, 40 m and 20 m: …" for a design of several bands),
// "Design details, solution 2, 7.100 MHz" or "Main window, solution 1,
// 7.100 MHz".
QString BuildFromText(const TBuildDesign &design, const QLocale &locale);

// A design's several bands, one text each: "40 m (7.000 to 7.300 MHz)";
// none for a design of one band.
QStringList BuildBandTexts(const TBuildDesign &design, const QLocale &locale);

// One line each for the two lines and the load, and one for the lines'
// loss as worked with.
QStringList BuildLineTexts(const TBuildDesign &design, bool lossy, const QLocale &locale);

// How precisely a section must be cut, in the cut list's last column: the
// error in centimetres with one decimal ("0.7"), "over 20 cm", or "none:
// the design exceeds the limit".
QString CutToleranceText(const TCutTolerance &cut, const QLocale &locale);

// One row of the cut list, in its columns' order: the cable, the length in
// metres (3 decimals) and in feet and inches, the electrical length in
// degrees (1 decimal) and the cut's tolerance.
QStringList CutListCells(const TLineChoice &line, double metres, double degrees, const TCutTolerance &cut,
                         const QLocale &locale);

// The tolerance sentence: "Cut to ±1.0 cm, with velocity factors within
// ±1 %, the worst SWR in the band stays under 1.61 (1.52 as designed)."
// The worst case is rounded up, to a figure it stays under. With several
// bands, "the worst SWR in the bands".
QString ToleranceText(const TBuildTolerances &tolerances, double worstSwr, double designedSwr,
                      const QLocale &locale, bool severalBands = false);

// A length as the drawing writes it: "ℓ2 = 17.280 m" over "56 ft 8 3/8 in".
QString DrawingLengthText(const char *symbol, double metres, const QLocale &locale);
