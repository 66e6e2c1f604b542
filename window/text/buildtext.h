#pragma once

#include "calc/build/builddesign.h"
#include "calc/build/buildtolerance.h"
#include "calc/build/buildtrim.h"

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

// One row of the trim's table for section 0 (l2) or 1 (l1), in its
// columns' order: the length as designed and as built (metres, 3
// decimals), the standard error ("± (mm)", 1 decimal; "unknown" where the
// sweep cannot tell it) and the difference ("Difference (cm)", 1 decimal,
// "+" for long). Only the first where the fit found no lengths.
QStringList TrimCells(double designedMetres, const TTrimFit &fit, std::size_t section, const QLocale &locale);

// What the fit of the sweep `fileName` says, a line each: the points fitted
// and the rms |ΔΓ|; the part of the band the sweep does not cover; and,
// where the measurement does not explain the design or its best fit lies
// on the edge of its range, "The measurement does not fit this design:
// check the load, the cables and the joints." Or the one line of a sweep
// that cannot be fitted.
// Where the load was measured through a feed line (`feedLine`), the sweep
// was too, and the first line says that the line was taken out of it.
QStringList FitLines(const TTrimFit &fit, const QString &fileName, const TFeedPoint *feedLine,
                     const QLocale &locale);

// What to do where no sweep of the built match is held: a sweep taken at the
// match's input, or where the load was measured through a feed line, one
// taken through it as the load was.
QString NoBuiltSweepText(const TFeedPoint *feedLine, const QLocale &locale);

// The advice in words: "Cut 3.8 cm from ℓ2 and 0.6 cm from ℓ1: the worst
// SWR in the band goes from 1.71 to 1.53.", each section not cut named
// ("ℓ1: leave it."), a short section's two choices, and a cut over 20 cm
// in two steps; a line each.
QStringList TrimAdviceLines(const TTrimAdvice &advice, const QLocale &locale);
