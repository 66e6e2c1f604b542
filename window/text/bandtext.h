#pragma once

#include "calc/band/bandload.h"
#include "calc/band/bandpresets.h"
#include "calc/band/bandrow.h"
#include "calc/band/bandsearch.h"
#include "calc/band/bodefano.h"
#include "calc/match/design.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The band design as its window and the clipboard put it into words.

// Why the band and the load give nothing to design on, in one line with the
// numbers: a band whose lower edge is not below its upper, the parts of the
// band the measurement does not reach, the first frequency where the load is
// not finite; empty where there are samples.
QString BandProblemText(const TBandLoadOutcome &outcome, double lowerMHz, double upperMHz,
                        const QLocale &locale);

// The same for the bands chosen: none chosen, bands that overlap or lie too
// far apart, or a band that gives no samples, named where there are several
// ("The measurement does not reach 14.200 to 14.350 MHz of 20 m."); for one
// band as BandProblemText() says it.
QString BandSetProblemText(const TBandSetOutcome &outcome, const std::vector<TChosenBand> &bands,
                           const QLocale &locale);

// A band by its preset's name ("40 m"), or by its edges ("7.000 to 7.300 MHz").
QString BandName(const TChosenBand &band, const QLocale &locale);

// Why the search refuses its inputs; empty for none.
QString SearchProblemText(TBandSearchProblem problem);

// Where the band's load comes from: the typed load held constant across the
// band, or the measurement.
QString BandLoadText(const TDesignInputs &inputs, const QLocale &locale);

// The lines not searched because they have the Z0 line's impedance, by
// their names; empty for none.
QString SameAsZ0Text(const std::vector<TLineChoice> &lines, double z0Ohms, const QLocale &locale);

// A row's lines, their names joined: "RG-59 (8241), RG-59B (8263)".
QString CableNames(const TBandCable &cable, const QLocale &locale);

// What a row's design is: "now, solution 1", "now, solution 2" (solution 0
// or 1 of the main window), "band", or "no match" for the load as it is.
QString NowDesignName(std::size_t solution);
QString BandDesignName();
QString NoMatchName();

// The names of the plot's two limit lines: the SWR limit and the Bode-Fano
// limit's SWR (with several bands, the band's whose limit it is).
QString SwrLimitName();
QString BodeFanoName(const QString &band = {});

// The results table's column captions; with loss three more, the worst SWR
// with loss, the loss at the centre and the worst loss; without loss under
// the loss goal the worst loss alone; and with several bands the worst SWR in
// each, "Worst SWR 40 m", by the bands' names.
QStringList BandColumns(bool lossy, TBandGoal goal, const QStringList &bandNames = {});

// One row of the results as the window shows it.
struct TBandRowView {
    QString Cables;
    QString Design;
    bool NoMatch = false; // the load as it is: no lengths
    // Where a "now" row has no design, why (the refusal or the load's
    // problem); nothing below counts then.
    QString Failure;
    double Z1 = 0;  // the Z1 section's line
    double VF1 = 0;
    TSectionLength L2; // the Z1 section, next to the feed line
    TSectionLength L1; // the Z0 section, next to the load
    TBandScore Score;
    // With the lines' loss; none where a line has no loss figure.
    std::optional<TBandLoss> Loss;
};

// A band design's row as the window shows it; a main window's solution
// without a design says why, from `design`.
TBandRowView BandRowView(const TBandRow &row, const TDesignOutcome &design, const QLocale &locale);

// A row's cells, in the columns' order: the cables, the design, l2 and l1 in
// metres, then in feet (3 decimals, "—" for no match), the worst SWR (3
// decimals, "∞" where infinite) and the share under the limit (%, 1
// decimal; through the loss where lossy and the row has it); with loss the
// worst SWR with loss, the loss at the centre and the worst loss in dB (2
// decimals), or "loss unknown" in each; without loss under the loss goal the
// worst loss, the mismatch's; and with several bands (`bands` of them) the
// worst SWR in each as the row was ranked: through the loss where lossy and
// the row has it. A row without a design has its failure in the first
// length's cell and the others empty.
QStringList BandRowCells(const TBandRowView &row, bool lossy, TBandGoal goal, const QLocale &locale,
                         std::size_t bands = 0);

// The band's best row as the limit line quotes it: by the goal, its figures
// as it was ranked.
struct TBandBest {
    TBandGoal Goal = TBandGoal::LowestWorstSwr;
    TBandRanked Figures;
    double SwrLimit = 2;
};

// With several bands, which the limit line speaks of: the band whose limit
// it gives (the highest of those that apply, or else the first), and where
// the longest section is measured.
struct TBandLimitBands {
    QString LimitBand;        // the band's name
    double ReferenceMHz = 0;  // the lowest band's centre
};

// The physical limit for the band: the least SWR any lossless network could
// keep across it for a load like the measured one (or that its Q is low
// enough for a near-perfect match), or which condition of the estimate
// fails, with the numbers; then, where there are results, what the best pair
// of sections up to `longestWavelengths` does by the goal: the worst SWR it
// reaches, the share of the band it keeps under the limit, or the most it
// loses; and where its SWR with loss lies below the limit, that the loss
// lowers it. With several bands the limit is the one of `several`'s band,
// named, and the best pair's figures are across the bands.
QString LimitText(const TBodeFano &limit, const std::optional<TBandBest> &best, double longestWavelengths,
                  const QLocale &locale, const std::optional<TBandLimitBands> &several = {});

// What Copy puts on the clipboard besides the row.
struct TBandCopyContext {
    const TDesignInputs *Inputs = nullptr; // the Z0 line and the load
    double LowerMHz = 0;
    double UpperMHz = 0;
    QString BandName; // the preset's, empty for a band of the user's own
    // Several bands at once, in increasing frequency; empty for one band
    // (LowerMHz to UpperMHz). The lengths are given at the lowest's centre.
    std::vector<TChosenBand> Bands;
    TBandGoal Goal = TBandGoal::LowestWorstSwr;
    double SwrLimit = 2;
    double LongestWavelengths = 1;
    bool Lossy = false;
    QString Limit; // the limit line as the window shows it
};

// One row as plain text for notes or a forum post: the band (or every band
// chosen), both lines, the load, the goal, both lengths in metres and feet,
// the worst SWR (and in each band), the share under the limit, the loss
// where lossy, and the limit line.
QString BandCopyText(const TBandRowView &row, const TBandCopyContext &context, const QLocale &locale);

// The comment lines of an exported matched input of one row, naming every
// band it was designed for.
QStringList BandExportComments(const TBandRowView &row, const TBandCopyContext &context);
