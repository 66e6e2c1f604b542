// The band session alone, with no window: it follows the design session only
// while told to, takes up a run of changes once, shows the run of the last
// input and never an overtaken one, keeps a run whose search did not change,
// stops and cancels when it stops following, and can go in the middle of a
// run; through lossy lines its rows with a loss figure come first; and its
// last row is the load with no match, held against the tests' own lines.
// Several bands at once: the preset ticked on choosing them, none ticked,
// each band's figures and limit, the span drawn around them, a band the
// measurement does not reach, and every band at once showing progress and
// stopping when told.
//
// The rows a run shows are held against the search run directly on the same
// inputs; the search's own quality is held against the tests' brute force
// elsewhere.
#include "calc/band/bandload.h"
#include "calc/band/bandpresets.h"
#include "calc/band/bandsearch.h"
#include "calc/cables/coax.h"
#include "calc/cables/linechoice.h"
#include "tests/support/bandfixtures.h"
#include "window/session/bandsession.h"
#include "window/session/designsession.h"

#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <memory>

using namespace BandFixtures;

namespace {

// A design session on the start-up lines and a typed load of 100 + j20 ohms
// at 3.7 MHz, worked out.
struct TSessions {
    TDesignSession design;
    std::unique_ptr<TBandSession> band;

    TSessions()
    {
        design.SetZ0Line(*CatalogueLine(20)); // RG-58A (8259)
        design.SetZ1Line(*CatalogueLine(1));  // RG-6
        design.SetLoad(100, 20);
        design.SetFrequency(3.7);
        design.Work();
        band = std::make_unique<TBandSession>(&design);
        band->SetOnlyChosenCable(true);
        band->SetBand(3.5, 4.0);
    }

    bool Settle() const
    {
        return QTest::qWaitFor([this] { return !band->Busy(); }, 60000);
    }
};

// The search's own result for RG-6 on a typed load across a band, through
// RG-58A's and RG-6's loss figures as the design session has them from the
// start.
TBandDesignRow Direct(double lower, double upper, double longest, Complex load = {100, 20})
{
    TBandSearchSettings settings;
    settings.Z0 = 50;
    settings.VF0 = 0.66;
    settings.Loss0 = CatalogueLine(20)->Line.Loss;
    settings.LongestWavelengths = longest;
    std::atomic<bool> cancel{false};
    const std::optional<TBandDesignResult> run =
        RunBandDesign(ResolveBandLoad(load, lower, upper).Samples, settings,
                      SplitByLossFigure(SingleCandidate(50, *CatalogueLine(1))), cancel);
    return run->Rows.at(0);
}

} // namespace

class TestBandSession : public QObject {
    Q_OBJECT

private slots:
    void followsOnlyWhenTold();
    void showsTheLastInput();
    void aKeptRunIsNotRestarted();
    void stoppingFollowingCancels();
    void destroyedDuringARun();
    void rowsWithLossFirst();
    void noMatch_data();
    void noMatch();
    void severalBandsChosen_data();
    void severalBandsChosen();
    void severalBandsOnAFanDipole();
    void everyBandAtOnce();
};

// Nothing is worked out before it follows; then at once, and the settings'
// changes in one frame are taken up once.
void TestBandSession::followsOnlyWhenTold()
{
    TSessions s;
    QSignalSpy changed(s.band.get(), &TBandSession::Changed);
    s.design.SetFrequency(3.8);
    s.design.Work();
    QTest::qWait(40);
    QCOMPARE(changed.size(), 0);
    QVERIFY(!s.band->HasBand());

    s.band->SetFollowing(true);
    QCOMPARE(changed.size(), 1);
    QVERIFY(s.band->HasBand());
    // The main window's solutions and the load with no match, at once.
    QCOMPARE(s.band->Rows().size(), std::size_t(3));
    QVERIFY(s.band->Rows().back().NoMatch);
    QVERIFY(s.Settle());
    QCOMPARE(s.band->Rows().size(), std::size_t(4));
    QVERIFY(s.band->Rows().back().NoMatch);

    changed.clear();
    s.band->SetSwrLimit(2.5);
    s.band->SetLongest(0.5);
    s.band->SetBand(3.6, 3.9);
    QVERIFY(s.band->RefreshPending());
    QVERIFY(QTest::qWaitFor([&] { return !s.band->RefreshPending(); }));
    QCOMPARE(changed.size(), 1); // the refresh; the run's end follows
    QVERIFY(s.Settle());
    QCOMPARE(s.band->SwrLimit(), 2.5);
    QCOMPARE(s.band->LowerMHz(), 3.6);
}

// Inputs changed again and again while runs go: the rows are those of the
// last input's run, and no row of an overtaken run is ever shown.
void TestBandSession::showsTheLastInput()
{
    TSessions s;
    s.band->SetFollowing(true);
    QVERIFY(s.Settle());
    std::vector<double> shownLongest;
    connect(s.band.get(), &TBandSession::Changed, [&] {
        if (!s.band->RowsStale() && s.band->Rows().size() > 3)
            shownLongest.push_back(s.band->Rows()[2].L2.Wavelengths);
    });
    for (const double longest : {2.0, 1.75, 1.5, 1.25, 0.5}) {
        s.band->SetLongest(longest);
        QVERIFY(QTest::qWaitFor([&] { return !s.band->RefreshPending(); }));
        QVERIFY(s.band->Busy());
    }
    QVERIFY(s.Settle());
    const TBandDesignRow direct = Direct(3.5, 4.0, 0.5);
    const TBandRow &row = s.band->Rows().at(2);
    QCOMPARE(row.L2.Metres, direct.L2.Metres);
    QCOMPARE(row.L1.Metres, direct.L1.Metres);
    QCOMPARE(row.Score.WorstSwr, direct.Score.WorstSwr);
    QVERIFY(row.Loss && direct.Loss);
    QCOMPARE(row.Loss->WorstSwr, direct.Loss->WorstSwr);
    // Every row shown as current was within the last run's reach.
    for (const double wavelengths : shownLongest)
        QVERIFY(wavelengths <= 0.5 + 1e-9);
}

// A new frequency in the main window with a measured load changes nothing
// that is searched: the run's rows stay, no run starts, and the main
// window's solutions follow.
void TestBandSession::aKeptRunIsNotRestarted()
{
    TSessions s;
    s.design.SetMeasurement(std::make_shared<TMeasurement>(Rlc80()), QStringLiteral("rlc80.s1p"));
    s.design.Work();
    s.band->SetFollowing(true);
    QVERIFY(s.Settle());
    const TBandRow before = s.band->Rows().at(2);
    const TBandRow nowBefore = s.band->Rows().at(0);

    QSignalSpy progress(s.band.get(), &TBandSession::ProgressChanged);
    s.design.SetFrequency(3.9);
    s.design.Work();
    QVERIFY(QTest::qWaitFor([&] { return !s.band->RefreshPending(); }));
    QVERIFY(!s.band->Busy());
    QVERIFY(!s.band->RowsStale());
    QCOMPARE(progress.size(), 0);
    QCOMPARE(s.band->Rows().at(2).L2.Metres, before.L2.Metres);
    QVERIFY(s.band->Rows().at(0).L2.Metres != nowBefore.L2.Metres);
}

// Told to stop following in the middle of a run: the run is cancelled at
// once, nothing of it is shown later, and the earlier rows stay as they were.
void TestBandSession::stoppingFollowingCancels()
{
    TSessions s;
    s.band->SetFollowing(true);
    QVERIFY(s.Settle());
    const double shown = s.band->Rows().at(2).L2.Metres;

    // Every cable, sections up to two wavelengths, across 3.5 to 29.7 MHz:
    // a run of seconds.
    s.band->SetOnlyChosenCable(false);
    s.band->SetLongest(2);
    s.band->SetBand(3.5, 29.7);
    QVERIFY(QTest::qWaitFor([&] { return !s.band->RefreshPending(); }));
    QVERIFY(s.band->Busy());
    QVERIFY(s.band->RowsStale());
    QSignalSpy changed(s.band.get(), &TBandSession::Changed);
    s.band->SetFollowing(false);
    QVERIFY(!s.band->Busy());
    QVERIFY(!s.band->Progress());
    QTest::qWait(100);
    QCOMPARE(s.band->Rows().at(2).L2.Metres, shown);
    QCOMPARE(s.band->Rows().size(), std::size_t(4));
    QVERIFY(changed.size() <= 1);

    // Following again searches anew, for the settings as they now stand.
    s.band->SetOnlyChosenCable(true);
    s.band->SetFollowing(true);
    QVERIFY(s.Settle());
    QCOMPARE(s.band->Rows().at(2).L2.Metres, Direct(3.5, 29.7, 2).L2.Metres);
}

// Gone in the middle of a run: its tasks are told to stop and waited for;
// the sanitizers see no access to what is gone.
void TestBandSession::destroyedDuringARun()
{
    TSessions s;
    s.band->SetOnlyChosenCable(false);
    s.band->SetLongest(2);
    s.band->SetBand(3.5, 29.7);
    s.band->SetFollowing(true);
    QVERIFY(s.band->Busy());
    QTest::qWait(30);
    QElapsedTimer took;
    took.start();
    s.band.reset();
    QVERIFY2(took.elapsed() < 2000, qPrintable(QString::number(took.elapsed())));
    // The design session goes on alone.
    s.design.SetFrequency(3.6);
    QCOMPARE(s.design.Work().Verdict, TVerdict::Matched);
}

// Through lossy lines every row with a loss figure comes before every row
// without one (RG-133A, the 75 ohm hardline and twin lead, searched
// lossless), each part in order of its own worst SWR; lossless, no row has
// a loss and the rows go by the worst SWR alone.
void TestBandSession::rowsWithLossFirst()
{
    TSessions s;
    s.band->SetOnlyChosenCable(false);
    s.band->SetBand(7.0, 7.3);
    s.band->SetLongest(0.5);
    s.band->SetFollowing(true);
    QVERIFY(s.Settle());
    const auto bandRows = [&s] {
        const std::vector<TBandRow> &rows = s.band->Rows();
        return std::vector<TBandRow>(rows.begin() + std::ptrdiff_t(s.band->NowRowCount()), rows.end() - 1);
    };
    const std::vector<TBandRow> lossy = bandRows();
    const auto firstUnknown =
        std::find_if(lossy.begin(), lossy.end(), [](const TBandRow &row) { return !row.Loss.has_value(); });
    QVERIFY(firstUnknown != lossy.begin() && firstUnknown != lossy.end());
    QVERIFY(std::all_of(firstUnknown, lossy.end(), [](const TBandRow &row) { return !row.Loss; }));
    QVERIFY(std::is_sorted(lossy.begin(), firstUnknown, [](const TBandRow &a, const TBandRow &b) {
        return a.Loss->WorstSwr < b.Loss->WorstSwr;
    }));
    QVERIFY(std::is_sorted(firstUnknown, lossy.end(), [](const TBandRow &a, const TBandRow &b) {
        return a.Score.WorstSwr < b.Score.WorstSwr;
    }));
    QStringList unknown;
    for (auto row = firstUnknown; row != lossy.end(); ++row)
        for (const TLineChoice &line : row->Cable.Lines)
            unknown << QString::fromUtf8(CoaxAt(line.CatalogueIndex)->Name);
    unknown.sort();
    QCOMPARE(unknown, (QStringList{"Hardline (75 ohm)", "RG-133A", "Twin lead (75 ohm)"}));
    // Each row of one loss figure.
    for (auto row = lossy.begin(); row != firstUnknown; ++row)
        for (const TLineChoice &line : row->Cable.Lines)
            QCOMPARE(line.Line.Loss, row->Cable.Lines.front().Line.Loss);

    s.design.SetLossy(false);
    s.design.Work();
    QVERIFY(s.Settle());
    const std::vector<TBandRow> lossless = bandRows();
    QVERIFY(lossless.size() < lossy.size());
    QVERIFY(std::none_of(lossless.begin(), lossless.end(), [](const TBandRow &row) { return row.Loss.has_value(); }));
    QVERIFY(std::is_sorted(lossless.begin(), lossless.end(), [](const TBandRow &a, const TBandRow &b) {
        return a.Score.WorstSwr < b.Score.WorstSwr;
    }));
}

// The load with no match, last: its own worst SWR and share under the limit
// on the band by the tests' own reflection, no lengths, and with loss the
// same SWR, no loss at the centre and the mismatch loss alone at worst,
// -10 log10(1 - |Gamma|^2) (Pozar, Microwave Engineering, 4th ed., sec. 2.3).
void TestBandSession::noMatch_data()
{
    QTest::addColumn<bool>("lossy");
    QTest::addColumn<double>("limit");
    QTest::newRow("lossless, limit 2") << false << 2.0;
    QTest::newRow("lossy, limit 2") << true << 2.0;
    QTest::newRow("lossy, limit 1.5") << true << 1.5;
}

void TestBandSession::noMatch()
{
    QFETCH(bool, lossy);
    QFETCH(double, limit);
    TSessions s;
    s.design.SetMeasurement(std::make_shared<TMeasurement>(Rlc80()), QStringLiteral("rlc80.s1p"));
    s.design.SetLossy(lossy);
    s.design.Work();
    s.band->SetSwrLimit(limit);
    s.band->SetFollowing(true);
    QVERIFY(s.Settle());
    const TBandRow &row = s.band->Rows().back();
    QVERIFY(row.NoMatch);
    QVERIFY(!row.Designed);
    QVERIFY(row.Cable.Lines.empty());

    const TTestLoad load{&Rlc80(), {}};
    double worst = 0, under = 0;
    const std::vector<double> even = EvenFrequencies(BandLower, BandUpper);
    for (std::size_t k = 0; k < even.size(); ++k)
        if (Oracle::Swr(Oracle::ReflectionSize(load.At(even[k]), 50)) <= limit)
            under += (k == 0 || k + 1 == even.size()) ? 0.5 : 1;
    for (const double f : BandFrequencies(load, BandLower, BandUpper))
        worst = std::max(worst, Oracle::Swr(Oracle::ReflectionSize(load.At(f), 50)));
    const double gamma = (worst - 1) / (worst + 1);
    const double mismatch = -10 * std::log10(1 - gamma * gamma);
    QVERIFY2(std::abs(row.Score.WorstSwr - worst) < 1e-9 * worst, qPrintable(QString::number(row.Score.WorstSwr)));
    QCOMPARE(row.Score.ShareUnder, under / (EvenCount - 1));
    QVERIFY(std::abs(row.Score.WorstLossDb - mismatch) < 1e-9);
    QCOMPARE(row.Loss.has_value(), lossy);
    if (lossy) {
        QVERIFY(std::abs(row.Loss->WorstSwr - worst) < 1e-9 * worst);
        QCOMPARE(row.Loss->ShareUnder, under / (EvenCount - 1));
        QVERIFY(row.Loss->CentreLossDb);
        QVERIFY(std::abs(*row.Loss->CentreLossDb) < 1e-12);
        QVERIFY(row.Loss->WorstLossDb);
        QVERIFY(std::abs(*row.Loss->WorstLossDb - mismatch) < 1e-9);
    }
    // Its curve is the load's own SWR.
    const std::optional<TBandRowCurves> curves = s.band->Curves(s.band->Rows().size() - 1);
    QVERIFY(curves && !curves->Row.MHz.empty());
    for (std::size_t k = 0; k < curves->Row.MHz.size(); k += 50)
        QVERIFY(std::abs(curves->Row.Swr[k] - Oracle::Swr(Oracle::ReflectionSize(load.At(curves->Row.MHz[k]), 50)))
                < 1e-9);
    QVERIFY(curves->RowLossy.MHz.empty());
    // Nothing to export.
    QVERIFY(!s.band->MatchedInput(s.band->Rows().size() - 1));
}

// On choosing several bands the preset the one band's edges hold is ticked
// (none for edges of the user's own: then nothing is designed and there is
// no row); choosing one band again gives back its edges.
void TestBandSession::severalBandsChosen_data()
{
    QTest::addColumn<int>("preset"); // -1 for the edges below
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<QList<int>>("ticked");
    QTest::newRow("the 40 m preset") << 3 << 0.0 << 0.0 << QList<int>{3};
    QTest::newRow("40 m typed") << -1 << 7.0 << 7.3 << QList<int>{3};
    QTest::newRow("a band of one's own") << -1 << 7.05 << 7.25 << QList<int>{};
}

void TestBandSession::severalBandsChosen()
{
    QFETCH(int, preset);
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(QList<int>, ticked);
    TSessions s;
    if (preset >= 0)
        s.band->SetPreset(preset);
    else
        s.band->SetBand(lower, upper);
    const double oneLower = s.band->LowerMHz(), oneUpper = s.band->UpperMHz();
    s.band->SetFollowing(true);
    QVERIFY(s.Settle());
    s.band->SetSeveralBands(true);
    QVERIFY(s.band->SeveralBands());
    QVERIFY(!s.band->Preset());
    QList<int> found;
    for (int k = 0; k < BandPresetCount; ++k)
        if (s.band->PresetTicked(k))
            found << k;
    QCOMPARE(found, ticked);
    QCOMPARE(s.band->Bands().size(), std::size_t(ticked.size()));
    QVERIFY(s.Settle());
    if (ticked.isEmpty()) {
        QCOMPARE(s.band->BandLoad().Problem, TBandLoadProblem::NoBands);
        QVERIFY(!s.band->HasBand());
        QVERIFY(s.band->Rows().empty());
    } else {
        QCOMPARE(s.band->BandLoad().Problem, TBandLoadProblem::None);
        QVERIFY(s.band->HasBand());
        QCOMPARE(s.band->Rows().at(2).Score.BandWorstSwr.size(), std::size_t(1));
    }
    // One band again: its edges as they were.
    s.band->SetBand(s.band->LowerMHz(), s.band->UpperMHz());
    QVERIFY(!s.band->SeveralBands());
    QCOMPARE(s.band->Bands().size(), std::size_t(1));
    QCOMPARE(s.band->Bands().front().Edges, (TFrequencyRange{oneLower, oneUpper}));
}

// 40 m and 20 m on a measured fan dipole: every row has each band's worst,
// the limit shown is the highest of the bands', the plot spans from a
// quarter of 40 m's width below it to a quarter of 20 m's above it with each
// band's own 201 frequencies, the export takes the measured points across
// that span; and with 10 m ticked too, which the sweep does not reach, that
// band is named and there is no row.
void TestBandSession::severalBandsOnAFanDipole()
{
    TSessions s;
    s.design.SetMeasurement(std::make_shared<TMeasurement>(FanSweep()), QStringLiteral("fan.s1p"));
    s.design.SetFrequency(7.1);
    s.design.Work();
    s.band->SetLongest(0.5);
    s.band->SetSeveralBands(true);
    s.band->SetPresetTicked(1, false); // 80 m, the band it held, ticked on choosing several
    s.band->SetPresetTicked(3, true);  // 40 m
    s.band->SetPresetTicked(5, true);  // 20 m
    s.band->SetFollowing(true);
    QVERIFY(s.Settle());
    QCOMPARE(s.band->BandLoad().Problem, TBandLoadProblem::None);
    const std::vector<TBandRow> &rows = s.band->Rows();
    QCOMPARE(rows.size(), std::size_t(4));
    for (const TBandRow &row : rows) {
        if (!row.Designed && !row.NoMatch)
            continue;
        QCOMPARE(row.Score.BandWorstSwr.size(), std::size_t(2));
        QVERIFY(row.Loss);
        QCOMPARE(row.Loss->BandWorstSwr.size(), std::size_t(2));
    }
    // The no-match row: the load's own SWR in each band, by the tests' own reflection.
    const TTestLoad load{&FanSweep(), {}};
    for (std::size_t b = 0; b < FanBands.size(); ++b) {
        double worst = 0;
        for (const double f : BandFrequencies(load, FanBands[b].Lower, FanBands[b].Upper))
            worst = std::max(worst, Oracle::Swr(Oracle::ReflectionSize(load.At(f), 50)));
        QVERIFY(std::abs(rows.back().Score.BandWorstSwr[b] - worst) < 1e-9 * worst);
    }

    // Both branches have a Q of 10, and 40 m is the wider band beside its
    // centre (4.2 % against 2.5 % for 20 m): its Bode-Fano bound is the
    // higher, the one named.
    QCOMPARE(s.band->Limits().size(), std::size_t(2));
    for (const TBodeFano &limit : s.band->Limits())
        QCOMPARE(limit.Case, TBodeFanoCase::Applies);
    const std::size_t highest = 0;
    QVERIFY(s.band->Limits()[0].MinSwr > s.band->Limits()[1].MinSwr);
    QCOMPARE(s.band->LimitBand(), highest);
    QCOMPARE(s.band->Limit().CentreMHz, (FanBands[highest].Lower + FanBands[highest].Upper) / 2);

    const std::optional<TBandRowCurves> curves = s.band->Curves(2);
    QVERIFY(curves);
    QVERIFY(std::abs(curves->Span.FromMHz - (7.0 - 0.25 * 0.3)) < 1e-12);
    QVERIFY(std::abs(curves->Span.ToMHz - (14.35 + 0.25 * 0.35)) < 1e-12);
    for (const TFanBand &band : FanBands)
        for (const double f : EvenFrequencies(band.Lower, band.Upper))
            QVERIFY2(std::any_of(curves->Row.MHz.begin(), curves->Row.MHz.end(),
                                 [f](double mhz) { return std::abs(mhz - f) <= 1e-9 * f; }),
                     qPrintable(QString::number(f)));
    const std::optional<TBandSession::TRowInput> input = s.band->MatchedInput(2);
    QVERIFY(input);
    std::size_t within = 0;
    for (const TMeasuredPoint &p : FanSweep().Points)
        if (p.MHz >= curves->Span.FromMHz * (1 - 1e-9) && p.MHz <= curves->Span.ToMHz * (1 + 1e-9))
            ++within;
    QCOMPARE(input->Input.Points.size(), within);

    s.band->SetPresetTicked(9, true); // 10 m, above the sweep
    QVERIFY(s.Settle());
    QCOMPARE(s.band->BandLoad().Problem, TBandLoadProblem::Uncovered);
    QCOMPARE(s.band->BandLoad().FailedBand, std::size_t(2));
    QVERIFY(!s.band->HasBand());
    QVERIFY(s.band->Rows().empty());
}

// Every band at once, every cable, sections up to two wavelengths: a run of
// minutes that shows its progress once it has gone on a fifth of a second
// and climbs, and stops with its threads when the session stops following
// (the benchmark times it; generous here, where the sanitizers slow it).
void TestBandSession::everyBandAtOnce()
{
    TSessions s;
    s.band->SetOnlyChosenCable(false);
    s.band->SetLongest(2);
    s.band->SetSeveralBands(true);
    for (int k = 0; k < BandPresetCount; ++k)
        s.band->SetPresetTicked(k, true);
    s.band->SetFollowing(true);
    QCOMPARE(s.band->Bands().size(), std::size_t(BandPresetCount));
    QVERIFY(s.band->Busy());
    QVERIFY(QTest::qWaitFor([&] { return s.band->Progress().has_value(); }, 5000));
    const double first = *s.band->Progress();
    QVERIFY(QTest::qWaitFor([&] { return s.band->Progress().value_or(0) > first; }, 20000));
    QElapsedTimer took;
    took.start();
    s.band->SetFollowing(false);
    QVERIFY(!s.band->Busy());
    QVERIFY(s.band->WaitForThreads(2000));
    QVERIFY2(took.elapsed() < 1000, qPrintable(QString::number(took.elapsed())));
}

QTEST_MAIN(TestBandSession)
#include "tst_bandsession.moc"
