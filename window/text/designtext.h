#pragma once

#include "calc/designdetails.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <array>

// The design as the details window, the clipboard and the results' tooltips
// put it into words.

// What the main window holds when it calculates.
struct TDesignInputs {
    TWorkingValues Working;
    double FreqMHz = 0;
    QString Z0Cable; // the names the lists show, "User defined" for typed values
    QString Z1Cable;
    QString Failure; // the refusal or the error's text the main window reported; empty when matched
};

// The inputs and what follows from them: both solutions and their 2:1 bands
// when matched, nothing more otherwise.
struct TDesign {
    TDesignInputs Inputs;
    bool Matched = false;
    TDesignSolutions Solutions;
    std::array<TSwrBand, 2> Bands; // only from WorkOut()
};

// Both solutions, quickly: enough for the results' tooltips.
TDesign Solve(const TDesignInputs &inputs);
// Both solutions and their bands.
TDesign WorkOut(const TDesignInputs &inputs);

// A length's four texts, in the order metres, feet, degrees, wavelengths:
// "9.799", "32.150", "58.1", "0.161".
QStringList LengthTexts(const TSectionLength &length, const QLocale &locale);

// A band edge, "3.268 MHz", or "beyond 2.775 MHz" with the span's edge where
// the SWR stays below 2 that far.
QString BandEdgeText(const std::optional<double> &edgeMHz, double spanEdgeMHz, const QLocale &locale);

// The load as "100.0 + j0.0 Ω".
QString LoadText(double rl, double xl, const QLocale &locale);

// One line each for the two cables, the load and the frequency.
QStringList InputLines(const TDesignInputs &inputs, const QLocale &locale);

// The Z0 length the main window shows for solution 1 when it differs from the
// one to cut: half a wavelength shorter, negative.
std::optional<TSectionLength> ShownNegativeL1(const TDesign &design);

// The plain-text summary for notes or a forum post: the inputs, both
// solutions in all four units and their 2:1 bands, or the failure.
QString DesignSummary(const TDesign &design, const QLocale &locale);

// The tooltips of the two results: solution 1's l2 and l1 in metres, feet
// and degrees (for a negative l1 also the length to cut), and the shortcut of
// the details window. Empty when not matched.
struct TResultToolTips {
    QString L2, L1;
};
TResultToolTips ResultToolTips(const TDesign &design, const QString &detailsShortcut,
                               const QLocale &locale);
