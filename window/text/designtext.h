#pragma once

#include "calc/match/design.h"
#include "calc/load/measuredload.h"
#include "calc/match/swrband.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <array>

// The design as the details window, the clipboard and the results' tooltips
// put it into words.

// The refusal of a combination that cannot be matched.
QString RefusalMessage();

// Why a measured load cannot be used at its frequency, with the numbers;
// empty for a load that can.
QString LoadProblemText(const TResolvedLoad &load, const QLocale &locale);

// Why a measurement named `name` cannot be the load: its span holds no
// frequency between lowestMHz and highestMHz.
QString NoFrequencyText(const QString &name, const TMeasurement &measurement, const QLocale &locale);

// What stands instead of the main result: the refusal, the measured load's
// problem or the arithmetic error's text; empty when matched.
QString FailureText(const TDesignOutcome &outcome, const QLocale &locale);

// The line that goes with solutions the main result cannot give: empty
// unless the main result met an arithmetic error on a load that can be matched.
QString UnevaluatedText(const TDesignOutcome &outcome, const QLocale &locale);

// A length's four texts, in the order metres, feet, degrees, wavelengths:
// "9.799", "32.150", "58.1", "0.161".
QStringList LengthTexts(const TSectionLength &length, const QLocale &locale);

// A band edge, "3.268 MHz", or "beyond 2.775 MHz" with the span's edge where
// the SWR stays below 2 that far, or "beyond the measurement" where a
// measured load ends first.
QString BandEdgeText(const TBandEdge &edge, const QLocale &locale);

// How a measured load was measured: "measured", or "measured through 20.000
// m of RG-213 (8267), taken out" where a feed line is taken out of it.
QString MeasuredHowText(const TDesignInputs &inputs, const QLocale &locale);

// Where the load comes from: "typed", or "measured, antenna.s1p (201 points,
// 6.800 to 7.500 MHz)", or "measured through 20.000 m of RG-213 (8267), taken
// out, antenna.s1p (…)".
QString LoadSourceText(const TDesignInputs &inputs, const QLocale &locale);

// What the feed line leaves to say of the design, one line each: the sweeps
// that cannot serve the spans in use, the frequencies where the far end
// would give back power, and where the measurement cannot tell the load.
QStringList FeedLineNotes(const TDesignInputs &inputs, const QLocale &locale);

// One line each for the two cables, the load and the frequency.
QStringList InputLines(const TDesignInputs &inputs, const QLocale &locale);

// The cables whose loss is not known, where the lines are lossy: "RG-133A",
// or both names joined; empty when both figures are known or the lines are
// lossless.
QString UnknownLossCables(const TDesignInputs &inputs, const QLocale &locale);

// The loss of each solution at the frequency, as the details' table gives it:
// per solution the SWR with loss, the loss in dB and the share reaching the
// load in %. "Lossy lines off" in every cell while the lines are lossless,
// "loss unknown: <cable>" where a line has no figure; empty cells for a
// design that is not solved.
std::array<QStringList, 2> LossCells(const TDesignOutcome &outcome,
                                     const std::optional<std::array<TMatchAtFrequency, 2>> &losses,
                                     const QLocale &locale);

// What the curves are drawn for, under the plot: lossless or lossy lines
// (which have no figure, and which figures read low below 5 MHz where the
// span reaches below it), the lengths fixed, and the load typed or measured.
QString CurvesNote(const TDesignOutcome &outcome, const QLocale &locale);

// The plain-text summary for notes or a forum post: the inputs, both
// solutions in all four units, their 2:1 bands and, for lossy lines, their
// loss, and the span the bands were looked for in; or the failure.
QString DesignSummary(const TDesignOutcome &outcome, const std::array<TSwrBand, 2> &bands,
                      const std::optional<std::array<TMatchAtFrequency, 2>> &losses, const QLocale &locale);

// The tooltips of the two results: solution 1's l2 and l1 in metres, feet
// and degrees (for a negative l1 also the length to cut), and the shortcut of
// the details window. Empty when not matched.
struct TResultToolTips {
    QString L2, L1;
};
TResultToolTips ResultToolTips(const TDesignOutcome &outcome, const QString &detailsShortcut,
                               const QLocale &locale);
