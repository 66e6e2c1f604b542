// The band design put into words, word for word: the problems of a band in
// one line, the physical limit and why it may not apply, a row of the table,
// and Copy's text; and the same for several bands at once. The expected
// sentences are written out by hand from the numbers.
#include "window/text/bandtext.h"

#include <QtTest>

#include <algorithm>
#include <limits>

Q_DECLARE_METATYPE(TBandLoadOutcome)
Q_DECLARE_METATYPE(TBodeFano)
Q_DECLARE_METATYPE(TBandRowView)
Q_DECLARE_METATYPE(TBandGoal)
Q_DECLARE_METATYPE(std::optional<TBandBest>)
Q_DECLARE_METATYPE(TBandSetOutcome)
Q_DECLARE_METATYPE(std::vector<TChosenBand>)

namespace {

const QLocale English(QLocale::English, QLocale::UnitedStates);
const QLocale German(QLocale::German, QLocale::Germany);
constexpr double Infinity = std::numeric_limits<double>::infinity();

TBandLoadOutcome Problem(TBandLoadProblem problem, std::vector<TFrequencyRange> uncovered = {}, double at = 0)
{
    TBandLoadOutcome outcome;
    outcome.Problem = problem;
    outcome.Uncovered = std::move(uncovered);
    outcome.AtMHz = at;
    return outcome;
}

TBodeFano Limit(TBodeFanoCase which, double q = 0, double swr = 1, double r = 0, double b = 0.1333)
{
    TBodeFano limit;
    limit.Case = which;
    limit.CentreMHz = 3.75;
    limit.FractionalBandwidth = b;
    limit.Q = q;
    limit.MinSwr = swr;
    limit.ROhms = r;
    return limit;
}

// A design of the band: RG-59 (8241) and RG-59B (8263), 75 ohms, VF 0.66.
TBandRowView BandRow()
{
    TBandRowView row;
    row.Cables = QStringLiteral("RG-59 (8241), RG-59B (8263)");
    row.Design = QStringLiteral("band");
    row.Z1 = 75;
    row.VF1 = 0.66;
    row.L2 = {12.3456, 40.5039, 0, 0};
    row.L1 = {7.0004, 22.9672, 0, 0};
    row.Score = {2.56473, 3.5, 0.79, 0.9297, {}};
    return row;
}

// The same through the cables' loss: worst SWR 2.4004 at 3.5 MHz, 0.3449 dB
// lost at the centre, 81 % under the limit, at worst 1.2345 dB lost.
TBandRowView LossyBandRow()
{
    TBandRowView row = BandRow();
    row.Loss = TBandLoss{2.4004, 3.5, 0.3449, 0.81, 1.2345, {}};
    return row;
}

// The load as it is, with and without loss.
TBandRowView NoMatchRow(bool lossy)
{
    TBandRowView row;
    row.NoMatch = true;
    row.Cables = QStringLiteral("—");
    row.Design = QStringLiteral("no match");
    row.Score = {1.74, 7.3, 0.45, 0.3199, {}};
    if (lossy)
        row.Loss = TBandLoss{1.74, 7.3, 0.0, 0.45, 0.3199, {}};
    return row;
}

// The outcome of several bands whose band `failed` gives no samples.
TBandSetOutcome SetProblem(TBandLoadProblem problem, std::size_t failed = 0, TBandLoadOutcome band = {})
{
    TBandSetOutcome outcome;
    outcome.Problem = problem;
    outcome.FailedBand = failed;
    outcome.Failed = std::move(band);
    return outcome;
}

// 40 m and 20 m; and a band of one's own.
const std::vector<TChosenBand> FortyTwenty{{{7.0, 7.3}, 3}, {{14.0, 14.35}, 5}};
const std::vector<TChosenBand> OwnBand{{{7.05, 7.25}, std::nullopt}};

// A design of 40 m and 20 m: its worst in each band, lossless and with loss.
TBandRowView SeveralBandRow()
{
    TBandRowView row = LossyBandRow();
    row.Score.BandWorstSwr = {2.56473, 1.9};
    row.Loss->BandWorstSwr = {2.4004, Infinity};
    return row;
}

std::optional<TBandBest> Best(TBandGoal goal, double swr, double share, double db, bool throughLoss = false)
{
    return TBandBest{goal, {swr, share, db, throughLoss}, 2};
}

} // namespace

class TestBandText : public QObject {
    Q_OBJECT

private slots:
    void bandProblems_data();
    void bandProblems();
    void problemsOfSeveralBands_data();
    void problemsOfSeveralBands();
    void searchProblems();
    void limit_data();
    void limit();
    void limitOfSeveralBands_data();
    void limitOfSeveralBands();
    void rowCells_data();
    void rowCells();
    void rowCellsOfSeveralBands_data();
    void rowCellsOfSeveralBands();
    void columns();
    void cableNames();
    void sameAsZ0();
    void loadLine();
    void copyText();
    void exportComments();
};

// What stands instead of the results, in one line.
void TestBandText::bandProblems_data()
{
    QTest::addColumn<TBandLoadOutcome>("outcome");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<QString>("text");

    QTest::newRow("none") << Problem(TBandLoadProblem::None) << 3.5 << 4.0 << "";
    QTest::newRow("reversed") << Problem(TBandLoadProblem::EmptyBand) << 7.3 << 7.0
                              << "The band's lower edge, 7.300 MHz, is not below its upper edge, 7.000 MHz.";
    QTest::newRow("no width") << Problem(TBandLoadProblem::EmptyBand) << 7.1 << 7.1
                              << "The band's lower edge, 7.100 MHz, is not below its upper edge, 7.100 MHz.";
    QTest::newRow("the top missing") << Problem(TBandLoadProblem::Uncovered, {{7.2, 7.3}}) << 7.0 << 7.3
                                     << "The measurement does not reach 7.200 to 7.300 MHz of this band.";
    QTest::newRow("both ends missing")
        << Problem(TBandLoadProblem::Uncovered, {{6.9, 7.0}, {7.2, 7.25}}) << 6.9 << 7.25
        << "The measurement does not reach 6.900 to 7.000 MHz and 7.200 to 7.250 MHz of this band.";
    QTest::newRow("a point out of order") << Problem(TBandLoadProblem::Uncovered, {{7.15, 7.15}}) << 7.0 << 7.3
                                          << "The measurement does not reach 7.150 MHz of this band.";
    QTest::newRow("edges too close for the samples")
        << Problem(TBandLoadProblem::NoFrequencies) << 5e-324 << 1e-323
        << "The band from 4.941e-324 to 9.881e-324 MHz cannot be designed on: its 201 evenly spaced frequencies "
           "are not finite and increasing.";
    QTest::newRow("edges too far out") << Problem(TBandLoadProblem::NoFrequencies) << 1.0 << 5.4e306
                                       << "The band from 1.000 to 5.4e+306 MHz cannot be designed on: its 201 evenly "
                                          "spaced frequencies are not finite and increasing.";
    QTest::newRow("an open circuit") << Problem(TBandLoadProblem::NoFiniteLoad, {}, 7.1) << 7.0 << 7.3
                                     << "The load is not finite at 7.100 MHz (it reflects everything there): no "
                                        "pair of sections can match it across this band.";
}

void TestBandText::bandProblems()
{
    QFETCH(TBandLoadOutcome, outcome);
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(QString, text);
    QCOMPARE(BandProblemText(outcome, lower, upper, English), text);
}

// With several bands: none chosen, the set itself, and the band that gives
// no samples named; for one band as its own text says.
void TestBandText::problemsOfSeveralBands_data()
{
    QTest::addColumn<TBandSetOutcome>("outcome");
    QTest::addColumn<std::vector<TChosenBand>>("bands");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << SetProblem(TBandLoadProblem::None) << FortyTwenty << "";
    QTest::newRow("none chosen") << SetProblem(TBandLoadProblem::NoBands) << std::vector<TChosenBand>{}
                                 << "Choose at least one band.";
    QTest::newRow("overlapping") << SetProblem(TBandLoadProblem::BandsOverlap) << FortyTwenty
                                 << "The bands overlap: each must lie above the one before it.";
    QTest::newRow("too far apart") << SetProblem(TBandLoadProblem::BandsApart) << FortyTwenty
                                   << "The bands lie too far apart: the highest reaches more than 20 times the lowest "
                                      "band's centre.";
    QTest::newRow("20 m's top not reached")
        << SetProblem(TBandLoadProblem::Uncovered, 1, Problem(TBandLoadProblem::Uncovered, {{14.2, 14.35}}))
        << FortyTwenty << "The measurement does not reach 14.200 to 14.350 MHz of 20 m.";
    QTest::newRow("an open circuit in 40 m")
        << SetProblem(TBandLoadProblem::NoFiniteLoad, 0, Problem(TBandLoadProblem::NoFiniteLoad, {}, 7.1))
        << FortyTwenty
        << "40 m: The load is not finite at 7.100 MHz (it reflects everything there): no pair of sections can "
           "match it across this band.";
    QTest::newRow("one band of one's own")
        << SetProblem(TBandLoadProblem::Uncovered, 0, Problem(TBandLoadProblem::Uncovered, {{7.2, 7.25}}))
        << OwnBand << "The measurement does not reach 7.200 to 7.250 MHz of this band.";
}

void TestBandText::problemsOfSeveralBands()
{
    QFETCH(TBandSetOutcome, outcome);
    QFETCH(std::vector<TChosenBand>, bands);
    QFETCH(QString, text);
    QCOMPARE(BandSetProblemText(outcome, bands, English), text);
}

void TestBandText::searchProblems()
{
    QCOMPARE(SearchProblemText(TBandSearchProblem::None), QString());
    QCOMPARE(SearchProblemText(TBandSearchProblem::BadLongest), "The longest section must be 0.25 to 2 wavelengths.");
    QCOMPARE(SearchProblemText(TBandSearchProblem::BadLimit), "The SWR limit must be a number above 1.");
    QVERIFY(!SearchProblemText(TBandSearchProblem::BadLine).isEmpty());
    QVERIFY(!SearchProblemText(TBandSearchProblem::NoSamples).isEmpty());
}

// The limit where it applies, or which condition of the estimate fails with
// its numbers; then what the best pair found does by the goal, where there
// is one, and that loss lowers its SWR where it lies below the limit.
void TestBandText::limit_data()
{
    QTest::addColumn<TBodeFano>("limit");
    QTest::addColumn<std::optional<TBandBest>>("best");
    QTest::addColumn<QString>("text");

    const std::optional<TBandBest> none;
    const std::optional<TBandBest> worst = Best(TBandGoal::LowestWorstSwr, 2.5647, 0.79, 0.93);
    const QString best = QStringLiteral(" The best pair of sections up to 1.00 λ reaches 2.56.");
    const QString eighty = QStringLiteral(
        "No lossless matching network can keep the SWR under 1.39 across this band for a load like this one "
        "(Bode–Fano limit for Q = 13.0 at the band's centre).");
    QTest::newRow("applies, the 80 m case") << Limit(TBodeFanoCase::Applies, 13.04, 1.3904) << worst << eighty + best;
    QTest::newRow("applies, the search still running") << Limit(TBodeFanoCase::Applies, 13.04, 1.3904) << none
                                                       << eighty;
    QTest::newRow("the share goal")
        << Limit(TBodeFanoCase::Applies, 13.04, 1.3904) << Best(TBandGoal::MostUnderLimit, 8.76, 0.625, 3.2)
        << eighty + " The best pair of sections up to 1.00 λ keeps 62.5 % of the band under 2.00.";
    QTest::newRow("the loss goal")
        << Limit(TBodeFanoCase::Applies, 13.04, 1.3904) << Best(TBandGoal::MostPower, 1.52, 0.9, 0.8412, true)
        << eighty + " The best pair of sections up to 1.00 λ loses 0.84 dB at worst.";
    QTest::newRow("the loss goal, a load taking no power")
        << Limit(TBodeFanoCase::TypedLoad) << Best(TBandGoal::MostPower, 1.52, 0.9, Infinity, true)
        << "The Bode–Fano limit needs a measured load: a typed load is one impedance, with no slope to take its Q "
           "from. The best pair of sections up to 1.00 λ loses ∞ dB at worst.";
    QTest::newRow("loss below the limit")
        << Limit(TBodeFanoCase::Applies, 13.04, 1.3904) << Best(TBandGoal::LowestWorstSwr, 1.3213, 1, 0.5, true)
        << eighty + " The best pair of sections up to 1.00 λ reaches 1.32. With loss its SWR, 1.32, lies below "
                    "that limit: the cables' loss lowers it, not the match.";
    QTest::newRow("loss below the limit, under the share goal")
        << Limit(TBodeFanoCase::Applies, 13.04, 1.3904) << Best(TBandGoal::MostUnderLimit, 1.3213, 1, 0.5, true)
        << eighty + " The best pair of sections up to 1.00 λ keeps 100.0 % of the band under 2.00. With loss its "
                    "SWR, 1.32, lies below that limit: the cables' loss lowers it, not the match.";
    QTest::newRow("lossless, below the limit by rounding alone")
        << Limit(TBodeFanoCase::Applies, 13.04, 1.3904) << Best(TBandGoal::LowestWorstSwr, 1.3901, 1, 0.1)
        << eighty + " The best pair of sections up to 1.00 λ reaches 1.39.";
    QTest::newRow("with loss, above the limit")
        << Limit(TBodeFanoCase::Applies, 13.04, 1.3904) << Best(TBandGoal::LowestWorstSwr, 1.45, 1, 0.5, true)
        << eighty + " The best pair of sections up to 1.00 λ reaches 1.45.";
    QTest::newRow("a near-perfect match") << Limit(TBodeFanoCase::Applies, 3.24, 1.0043, 50, 0.02)
                                          << Best(TBandGoal::LowestWorstSwr, 1.0712, 1, 0.01)
                                          << "The load's Q at the band's centre, 3.2, is low enough for a "
                                             "near-perfect match across this band (Bode–Fano limit 1.00). The "
                                             "best pair of sections up to 1.00 λ reaches 1.07.";
    QTest::newRow("typed load") << Limit(TBodeFanoCase::TypedLoad) << worst
                                << "The Bode–Fano limit needs a measured load: a typed load is one impedance, with "
                                   "no slope to take its Q from." + best;
    QTest::newRow("empty band") << Limit(TBodeFanoCase::EmptyBand) << none
                                << "The Bode–Fano limit needs a band whose lower edge is below its upper edge.";
    QTest::newRow("outside the measurement")
        << Limit(TBodeFanoCase::OutsideSpan) << none
        << "The Bode–Fano limit cannot be estimated: the band's centre, 3.750 MHz, lies outside the measurement.";
    QTest::newRow("too few points")
        << Limit(TBodeFanoCase::TooFewPoints) << none
        << "The Bode–Fano limit cannot be estimated: the measurement has fewer than 3 points with a finite load "
           "around the band's centre, 3.750 MHz, to take the load's slope from.";
    QTest::newRow("no resistance") << Limit(TBodeFanoCase::NoResistance, 0, 1, -3.24) << none
                                   << "The Bode–Fano limit does not apply: the load's resistance at the band's "
                                      "centre, 3.750 MHz, is -3.2 Ω, not above 0.";
    QTest::newRow("low Q") << Limit(TBodeFanoCase::LowQ, 1.44) << Best(TBandGoal::LowestWorstSwr, Infinity, 0, Infinity)
                           << "The Bode–Fano limit does not apply: the load's Q at the band's centre, 3.750 MHz, "
                              "is 1.4, below 2; the load is too broad for a single-resonance estimate. The best "
                              "pair of sections up to 1.00 λ reaches ∞.";
    QTest::newRow("wide band") << Limit(TBodeFanoCase::WideBand, 13, 1, 60, 0.35) << none
                               << "The Bode–Fano limit does not apply: the band is 35.0 % of its centre frequency "
                                  "wide, more than 30 %; the single-resonance estimate holds for narrower bands.";
    QTest::newRow("a load all but open") << Limit(TBodeFanoCase::NoFiniteLimit, 2.4e23) << none
                                         << "The Bode–Fano limit gives no finite SWR for this band: the load's Q at "
                                            "the band's centre, 3.750 MHz, is 2.4e+23; no lossless network can match "
                                            "a load this reactive across it.";
    QTest::newRow("a Q that is not a number") << Limit(TBodeFanoCase::NoFiniteLimit, 0) << none
                                              << "The Bode–Fano limit cannot be estimated: the load's Q at the band's "
                                                 "centre, 3.750 MHz, is not a finite number.";
}

void TestBandText::limit()
{
    QFETCH(TBodeFano, limit);
    QFETCH(std::optional<TBandBest>, best);
    QFETCH(QString, text);
    QCOMPARE(LimitText(limit, best, 1, English), text);
}

// With several bands the limit of the band whose limit is highest, named;
// where none applies the first band's reason, named (a typed load's is
// every band's); and what the best pair does across the bands, its sections
// measured at the lowest band's centre.
void TestBandText::limitOfSeveralBands_data()
{
    QTest::addColumn<TBodeFano>("limit");
    QTest::addColumn<std::optional<TBandBest>>("best");
    QTest::addColumn<QString>("text");
    QTest::newRow("applies") << Limit(TBodeFanoCase::Applies, 8.12, 1.6203) << Best(TBandGoal::LowestWorstSwr, 1.4812, 1, 0.3)
                             << "Of the chosen bands, 20 m has the highest Bode–Fano limit: no lossless matching "
                                "network can keep the SWR under 1.62 across it for a load like this one (Q = 8.1 at "
                                "its centre). The best pair of sections up to 1.00 λ at 7.150 MHz reaches 1.48 "
                                "across the chosen bands.";
    QTest::newRow("a near-perfect match")
        << Limit(TBodeFanoCase::Applies, 11.02, 1.0024) << Best(TBandGoal::MostUnderLimit, 1.28, 0.875, 0.3)
        << "Of the chosen bands, 20 m has the highest Bode–Fano limit, 1.00 (Q = 11.0 at its centre): the load's Q "
           "is low enough for a near-perfect match across each. The best pair of sections up to 1.00 λ at 7.150 MHz "
           "keeps 87.5 % of the chosen bands under 2.00.";
    QTest::newRow("outside the measurement")
        << Limit(TBodeFanoCase::OutsideSpan) << Best(TBandGoal::MostPower, 1.28, 0.875, 0.4567)
        << "None of the chosen bands has a Bode–Fano limit. For 20 m: The Bode–Fano limit cannot be estimated: the "
           "band's centre, 3.750 MHz, lies outside the measurement. The best pair of sections up to 1.00 λ at 7.150 "
           "MHz loses 0.46 dB at worst across the chosen bands.";
    QTest::newRow("typed load") << Limit(TBodeFanoCase::TypedLoad) << std::optional<TBandBest>()
                                << "The Bode–Fano limit needs a measured load: a typed load is one impedance, with "
                                   "no slope to take its Q from.";
}

void TestBandText::limitOfSeveralBands()
{
    QFETCH(TBodeFano, limit);
    QFETCH(std::optional<TBandBest>, best);
    QFETCH(QString, text);
    QCOMPARE(LimitText(limit, best, 1, English, TBandLimitBands{QStringLiteral("20 m"), 7.15}), text);
}

// A row's cells in the columns' order.
void TestBandText::rowCells_data()
{
    QTest::addColumn<TBandRowView>("row");
    QTest::addColumn<bool>("lossy");
    QTest::addColumn<TBandGoal>("goal");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("cells");

    const TBandGoal worst = TBandGoal::LowestWorstSwr, power = TBandGoal::MostPower;
    const QString cables = QStringLiteral("RG-59 (8241), RG-59B (8263)");
    const QStringList lengths{"12.346", "7.000", "40.504", "22.967"};
    const QStringList numbers = lengths + QStringList{"2.565", "79.0"};
    // With loss, the share through it.
    const QStringList lossyNumbers = lengths + QStringList{"2.565", "81.0"};
    QTest::newRow("lossless") << BandRow() << false << worst << English << (QStringList{cables, "band"} + numbers);
    QTest::newRow("lossless, the share goal") << BandRow() << false << TBandGoal::MostUnderLimit << English
                                              << (QStringList{cables, "band"} + numbers);
    QTest::newRow("lossless, the loss goal: the mismatch loss")
        << BandRow() << false << power << English << (QStringList{cables, "band"} + numbers + QStringList{"0.93"});
    TBandRowView lossy = LossyBandRow();
    QTest::newRow("with loss") << lossy << true << worst << English
                               << (QStringList{cables, "band"} + lossyNumbers + QStringList{"2.400", "0.34", "1.23"});
    QTest::newRow("with loss, the loss goal")
        << lossy << true << power << English
        << (QStringList{cables, "band"} + lossyNumbers + QStringList{"2.400", "0.34", "1.23"});
    lossy.Loss->CentreLossDb = Infinity;
    lossy.Loss->WorstLossDb = Infinity;
    QTest::newRow("a load taking no power")
        << lossy << true << worst << English
        << (QStringList{cables, "band"} + lossyNumbers + QStringList{"2.400", "∞", "∞"});
    lossy.Loss->CentreLossDb.reset();
    lossy.Loss->WorstLossDb.reset();
    lossy.Loss->WorstSwr = Infinity;
    QTest::newRow("an active load") << lossy << true << worst << English
                                    << (QStringList{cables, "band"} + lossyNumbers + QStringList{"∞", "—", "—"});
    QTest::newRow("no loss figure") << BandRow() << true << worst << English
                                    << (QStringList{cables, "band"} + numbers
                                        + QStringList{"loss unknown", "loss unknown", "loss unknown"});
    QTest::newRow("no match") << NoMatchRow(false) << false << worst << English
                              << QStringList{"—", "no match", "—", "—", "—", "—", "1.740", "45.0"};
    QTest::newRow("no match, the loss goal") << NoMatchRow(false) << false << power << English
                                             << QStringList{"—", "no match", "—", "—", "—", "—", "1.740", "45.0",
                                                            "0.32"};
    QTest::newRow("no match, with loss")
        << NoMatchRow(true) << true << worst << English
        << QStringList{"—", "no match", "—", "—", "—", "—", "1.740", "45.0", "1.740", "0.00", "0.32"};
    TBandRowView hopeless = BandRow();
    hopeless.Score.WorstSwr = Infinity;
    hopeless.Score.ShareUnder = 0;
    QTest::newRow("no finite SWR") << hopeless << false << worst << English
                                   << QStringList{cables, "band", "12.346", "7.000", "40.504", "22.967", "∞", "0.0"};
    QTest::newRow("German") << BandRow() << false << worst << German
                            << QStringList{cables, "band", "12,346", "7,000", "40,504", "22,967", "2,565", "79,0"};
    TBandRowView refused;
    refused.Cables = QStringLiteral("RG-58A (8259)");
    refused.Design = QStringLiteral("now, solution 2");
    refused.Failure = QStringLiteral("Parameters cannot be used!");
    QTest::newRow("a refusal") << refused << true << worst << English
                               << QStringList{"RG-58A (8259)", "now, solution 2", "Parameters cannot be used!", "",
                                              "", "", "", "", "", "", ""};
}

void TestBandText::rowCells()
{
    QFETCH(TBandRowView, row);
    QFETCH(bool, lossy);
    QFETCH(TBandGoal, goal);
    QFETCH(QLocale, locale);
    QFETCH(QStringList, cells);
    QCOMPARE(BandRowCells(row, lossy, goal, locale), cells);
    QCOMPARE(cells.size(), BandColumns(lossy, goal).size());
}

// With several bands, each band's worst after the other columns, as the row
// was ranked: through the loss where lossy and the row has it.
void TestBandText::rowCellsOfSeveralBands_data()
{
    QTest::addColumn<TBandRowView>("row");
    QTest::addColumn<bool>("lossy");
    QTest::addColumn<QStringList>("last");
    QTest::newRow("lossless") << SeveralBandRow() << false << QStringList{"2.565", "1.900"};
    QTest::newRow("with loss") << SeveralBandRow() << true << QStringList{"2.400", "∞"};
    TBandRowView unknown = SeveralBandRow();
    unknown.Loss.reset();
    QTest::newRow("with loss, no loss figure") << unknown << true << QStringList{"2.565", "1.900"};
    TBandRowView refused;
    refused.Cables = QStringLiteral("RG-58A (8259)");
    refused.Design = QStringLiteral("now, solution 1");
    refused.Failure = QStringLiteral("Parameters cannot be used!");
    QTest::newRow("a refusal") << refused << true << QStringList{"", ""};
}

void TestBandText::rowCellsOfSeveralBands()
{
    QFETCH(TBandRowView, row);
    QFETCH(bool, lossy);
    QFETCH(QStringList, last);
    const QStringList cells = BandRowCells(row, lossy, TBandGoal::LowestWorstSwr, English, 2);
    QCOMPARE(cells.size(), BandColumns(lossy, TBandGoal::LowestWorstSwr, QStringList{"40 m", "20 m"}).size());
    QCOMPARE(cells.mid(cells.size() - 2), last);
}

void TestBandText::columns()
{
    const QStringList lossless{"Z1 cable", "Design",    "ℓ2 (m)", "ℓ1 (m)", "ℓ2 (ft)", "ℓ1 (ft)",
                               "Worst SWR", "Under the limit (%)"};
    const QStringList lossy =
        lossless + QStringList{"Worst SWR with loss", "Loss at centre (dB)", "Worst loss (dB)"};
    QCOMPARE(BandColumns(false, TBandGoal::LowestWorstSwr), lossless);
    QCOMPARE(BandColumns(false, TBandGoal::MostUnderLimit), lossless);
    QCOMPARE(BandColumns(false, TBandGoal::MostPower), lossless + QStringList{"Worst loss (dB)"});
    const QStringList fortyTwenty{"40 m", "20 m"}, forty{"40 m"};
    QCOMPARE(BandColumns(false, TBandGoal::LowestWorstSwr, fortyTwenty),
             (lossless + QStringList{"Worst SWR 40 m", "Worst SWR 20 m"}));
    QCOMPARE(BandColumns(true, TBandGoal::MostPower, forty), lossy + QStringList{"Worst SWR 40 m"});
    QCOMPARE(BandName(FortyTwenty.back(), English), "20 m");
    QCOMPARE(BandName(OwnBand.front(), English), "7.050 to 7.250 MHz");
    QCOMPARE(BodeFanoName(), "Bode–Fano limit");
    QCOMPARE(BodeFanoName(QStringLiteral("20 m")), "Bode–Fano limit, 20 m");
    for (const TBandGoal goal : {TBandGoal::LowestWorstSwr, TBandGoal::MostUnderLimit, TBandGoal::MostPower})
        QCOMPARE(BandColumns(true, goal), lossy);
    QCOMPARE(NowDesignName(0), "now, solution 1");
    QCOMPARE(NowDesignName(1), "now, solution 2");
    QCOMPARE(BandDesignName(), "band");
    QCOMPARE(NoMatchName(), "no match");
}

// Each line of a row by its name, in the row's order: catalogue cables,
// values of the user's own, a measured cable with its length.
void TestBandText::cableNames()
{
    QCOMPARE(CableNames({75, 0.66, {*CatalogueLine(24), *CatalogueLine(26), *CatalogueLine(34)}}, English),
             "RG-59 (8241), RG-59B (8263), RG-216 (9850)");
    QCOMPARE(CableNames(BandCable(*CatalogueLine(1)), English), "RG-6");
    QCOMPARE(CableNames(BandCable(UserDefinedLine(80, 0.7)), English), "User defined");
    QCOMPARE(CableNames(BandCable(MeasuredLine({80, 0.7, {}}, 5)), English), "measured cable, 5.000 m");
}

void TestBandText::sameAsZ0()
{
    QCOMPARE(SameAsZ0Text({}, 50, English), QString());
    QCOMPARE(SameAsZ0Text({*CatalogueLine(20), *CatalogueLine(32)}, 50, English),
             "Not searched: RG-58A (8259), RG-213 (8267) (50 Ω, the Z0 line's impedance: a section of it "
             "transforms nothing).");
    QCOMPARE(SameAsZ0Text({*CatalogueLine(1), UserDefinedLine(75, 0.8)}, 75, English),
             "Not searched: RG-6, User defined (75 Ω, the Z0 line's impedance: a section of it transforms nothing).");
}

void TestBandText::loadLine()
{
    TDesignInputs typed;
    typed.RL = 60;
    typed.XL = -20.94;
    QCOMPARE(BandLoadText(typed, English), "The load is typed, 60.0 - j20.9 Ω, and held constant across the band.");
    TDesignInputs measured;
    auto sweep = std::make_shared<TMeasurement>();
    sweep->Points = {{3.0, {0.1, 0}}, {3.5, {0.2, 0}}, {4.5, {0.1, 0}}};
    measured.Measurement = sweep;
    measured.MeasurementName = "dipole.s1p";
    QCOMPARE(BandLoadText(measured, English), "The load is measured, dipole.s1p (3 points, 3.000 to 4.500 MHz).");
}

// Copy: the band, both lines, the load, the goal, the lengths in metres and
// feet, the worst SWR, the share under the limit, the loss, and the limit.
void TestBandText::copyText()
{
    TDesignInputs inputs;
    inputs.Z0Line = *CatalogueLine(20); // RG-58A (8259)
    inputs.RL = 100;
    TBandCopyContext context;
    context.Inputs = &inputs;
    context.LowerMHz = 3.5;
    context.UpperMHz = 4.0;
    context.BandName = QStringLiteral("80 m");
    context.Goal = TBandGoal::MostUnderLimit;
    context.SwrLimit = 2;
    context.LongestWavelengths = 1.5;
    context.Lossy = true;
    context.Limit = QStringLiteral("The limit line.");
    QCOMPARE(BandCopyText(LossyBandRow(), context, English),
             "Band design, 80 m: 3.500 to 4.000 MHz\n"
             "Z0 line (feed line and ℓ1): RG-58A (8259), 50 Ω, velocity factor 0.66\n"
             "Load: 100.0 + j0.0 Ω, typed, held constant across the band\n"
             "Z1 line (ℓ2): RG-59 (8241), RG-59B (8263), 75 Ω, velocity factor 0.66\n"
             "Goal: the most of the band under the SWR limit; SWR limit 2.00; sections up to 1.50 λ\n"
             "\n"
             "Design: band\n"
             "  ℓ2, Z1 section at the feed line: 12.346 m, 40.504 ft\n"
             "  ℓ1, Z0 section at the load: 7.000 m, 22.967 ft\n"
             "  Worst SWR in the band: 2.565 at 3.500 MHz\n"
             "  Under SWR 2.00: 79.0 % of the band\n"
             "  With loss: worst SWR 2.400, loss 0.34 dB at 3.750 MHz\n"
             "  With loss: 81.0 % of the band under SWR 2.00; at worst 1.23 dB lost from the feed line to the load\n"
             "\n"
             "The limit line.\n");

    // The load with no match, and the loss goal without loss: the mismatch alone.
    context.Lossy = false;
    context.Goal = TBandGoal::MostPower;
    const QStringList noMatch = BandCopyText(NoMatchRow(false), context, English).split(u'\n');
    QVERIFY(noMatch.contains(QStringLiteral("Design: no match")));
    QVERIFY(noMatch.contains(QStringLiteral("  No sections: the load on the feed line as it is")));
    QVERIFY(noMatch.contains(QStringLiteral("  Worst SWR in the band: 1.740 at 7.300 MHz")));
    QVERIFY(noMatch.contains(QStringLiteral("  At worst 0.32 dB lost from the feed line to the load (the mismatch alone)")));
    QVERIFY(std::none_of(noMatch.begin(), noMatch.end(), [](const QString &line) { return line.startsWith("Z1 line"); }));
    context.Lossy = true;

    // A band of the user's own; a "now" row with no design.
    context.BandName.clear();
    context.Lossy = false;
    TBandRowView refused;
    refused.Cables = QStringLiteral("RG-58A (8259)");
    refused.Design = QStringLiteral("now, solution 1");
    refused.Failure = QStringLiteral("Parameters cannot be used!");
    refused.Z1 = 50;
    refused.VF1 = 0.66;
    const QStringList lines = BandCopyText(refused, context, English).split(u'\n');
    QCOMPARE(lines.first(), "Band design: 3.500 to 4.000 MHz");
    QVERIFY(lines.contains(QStringLiteral("Design: now, solution 1")));
    QVERIFY(lines.contains(QStringLiteral("  Parameters cannot be used!")));

    // 40 m and 20 m at once: every band named, the lengths at 40 m's
    // centre, each band's worst, with loss too.
    context.Bands = FortyTwenty;
    context.Lossy = true;
    context.Goal = TBandGoal::LowestWorstSwr;
    const QStringList several = BandCopyText(SeveralBandRow(), context, English).split(u'\n');
    QCOMPARE(several.first(), "Band design for 2 bands: 40 m (7.000 to 7.300 MHz), 20 m (14.000 to 14.350 MHz)");
    for (const char *line : {"Goal: the lowest worst SWR in the band; SWR limit 2.00; sections up to 1.50 λ at 7.150 MHz",
                             "  Worst SWR in the bands: 2.565 at 3.500 MHz",
                             "  Worst SWR in each band: 40 m 2.565, 20 m 1.900",
                             "  Under SWR 2.00: 79.0 % of the bands",
                             "  With loss: worst SWR 2.400, loss 0.34 dB at 7.150 MHz",
                             "  With loss, worst SWR in each band: 40 m 2.400, 20 m ∞"})
        QVERIFY2(several.contains(QString::fromUtf8(line)), line);
}

// The exported file's comments, in ASCII numbers whatever the locale.
void TestBandText::exportComments()
{
    TDesignInputs inputs;
    inputs.Z0Line = *CatalogueLine(20); // RG-58A (8259)
    inputs.Z1Line = UserDefinedLine(75, 0.66);
    inputs.RL = 60;
    inputs.XL = -20.94;
    TBandCopyContext context;
    context.Inputs = &inputs;
    context.LowerMHz = 3.5;
    context.UpperMHz = 4.0;
    QCOMPARE(BandExportComments(BandRow(), context),
             (QStringList{"Matched input of a series-section transformer, band design",
                          "Z0 line: RG-58A (8259), 50 ohm, velocity factor 0.66",
                          "Z1 line: RG-59 (8241), RG-59B (8263), 75 ohm, velocity factor 0.66",
                          "l2, Z1 section at the feed line: 12.346 m; l1, Z0 section at the load: 7.000 m",
                          "Designed for 3.500 to 4.000 MHz; load 60.0 - j20.9 ohm, typed", "Lossless lines"}));
    // Several bands, each named with its edges.
    context.Bands = FortyTwenty;
    QVERIFY(BandExportComments(BandRow(), context)
                .contains("Designed for 40 m (7.000 to 7.300 MHz), 20 m (14.000 to 14.350 MHz); lengths at 7.150 MHz; "
                          "load 60.0 - j20.9 ohm, typed"));
}

QTEST_APPLESS_MAIN(TestBandText)
#include "tst_bandtext.moc"
