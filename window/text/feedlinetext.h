#pragma once

#include "calc/load/feedline.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// A feed line taken out of a measurement, as the feed line window, the
// details and every text of the design put it into words.

// What was taken out: "through 20.000 m of RG-213 (8267), taken out", or
// "through the feed line's own open and short sweeps, taken out".
QString FeedLineTakenOutText(const TFeedPoint &feedPoint, const QLocale &locale);

// A measured load as the texts name it: "measured, antenna.s1p (201 points,
// 6.800 to 7.500 MHz)", or with a feed line taken out "measured through
// 20.000 m of RG-213 (8267), taken out, antenna.s1p (…)". The points are
// those of the file as it was read (not empty), whatever was taken out.
QString MeasuredLoadText(const TMeasurement &asRead, const std::string &name, const TFeedPoint *takenOut,
                         const QLocale &locale);

// The name of a feed line's cable: the catalogue's, "user-defined cable",
// or "the cable measured in Measure cable".
QString FeedCableName(const TLineChoice &line, const QLocale &locale);

// Why the feed line is not taken out yet: a measured load is needed, or what
// is still missing, the measurement as taken staying the load; empty when
// nothing is.
QString FeedMissingText(const std::vector<TFeedMissing> &missing);

// The sweeps cannot serve a span in use: which, where and why, the
// measurement as taken staying the load; empty where they can.
QString FeedSpanText(const TFeedSpanCheck &check, const QLocale &locale);

// The measured frequencies where the far end would give back power, in at
// most three runs, and what to check; empty where there are none.
QString GivesBackPowerText(const TFeedPoint &feedPoint, const QLocale &locale);

// "From 3.500 to 3.620 MHz the measurement through this feed line cannot
// tell the load to better than ±31 %: its loss and the load's mismatch
// swamp it."; empty where it can.
QString CannotTellText(const TCannotTell &cannot, const QLocale &locale);

// A line with no loss figure (none in the catalogue, or 0 and 0 typed):
// taken as lossless; empty for one with a figure.
QString FeedLosslessText(const TLineChoice &line, const QLocale &locale);

// A cable measured too short for its loss takes the figure of its nominal
// cable, the catalogue's row nominalIndex.
QString NominalLossText(int nominalIndex);

// The feed line's impedance differs from the Z0 line's by more than
// FeedLineLimits::OtherImpedance: the match will be fed through a line of
// another impedance; empty where it does not.
QString OtherImpedanceText(double feedOhms, double z0Ohms, const QLocale &locale);

// The feed line, unchanged, applied to the measurement just opened.
QString AppliedToNewText(const QString &name);

// The feed point at the design's frequency, "At 14.200 MHz the feed point is
// 47.3 + j8.2 Ω (R 45.9 to 48.8 Ω, X 6.1 to 10.4 Ω)", without a range where
// there is none and saying so while it is being worked out; "The load at the
// feed point has no value at 3.700 MHz." where there is no load.
QString FeedPointText(double mhz, const std::optional<Complex> &load, const std::optional<TFeedRange> &range,
                      bool rangePending, const QLocale &locale);

// The cable last measured in Measure cable, as the feed line takes it:
// "75.0 Ω, velocity factor 0.840, loss 0.1300 √f + 0.00000 f dB/100 ft
// (20.000 m measured)"; what to do where there is none.
QString MeasuredFeedCableText(const TLine &line, double measuredMetres, const QLocale &locale);
QString NoMeasuredFeedCableText();
// Why the measured cable's entry waits.
QString MeasuredCableNeededText();

// The comments heading the exported load at the feed point.
QStringList FeedPointFileComments(const TFeedPoint &feedPoint, const QString &measurementName);
