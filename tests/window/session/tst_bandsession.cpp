// The band session alone, with no window: it follows the design session only
// while told to, takes up a run of changes once, shows the run of the last
// input and never an overtaken one, keeps a run whose search did not change,
// stops and cancels when it stops following, and can go in the middle of a
// run.
//
// The rows a run shows are held against the search run directly on the same
// inputs; the search's own quality is held against the tests' brute force
// elsewhere.
#include "calc/band/bandload.h"
#include "calc/band/bandsearch.h"
#include "calc/cables/linechoice.h"
#include "tests/support/bandfixtures.h"
#include "window/session/bandsession.h"
#include "window/session/designsession.h"

#include <QSignalSpy>
#include <QtTest>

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

// The search's own result for RG-6 on a typed load across a band.
TBandDesignRow Direct(double lower, double upper, double longest, Complex load = {100, 20})
{
    TBandSearchSettings settings;
    settings.Z0 = 50;
    settings.VF0 = 0.66;
    settings.LongestWavelengths = longest;
    std::atomic<bool> cancel{false};
    const std::optional<TBandDesignResult> run = RunBandDesign(ResolveBandLoad(load, lower, upper).Samples, settings,
                                                               SingleCandidate(50, *CatalogueLine(1)), cancel);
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
    QCOMPARE(s.band->Rows().size(), std::size_t(2)); // the main window's solutions, at once
    QVERIFY(s.Settle());
    QCOMPARE(s.band->Rows().size(), std::size_t(3));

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
        if (!s.band->RowsStale() && s.band->Rows().size() > 2)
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
    QCOMPARE(s.band->Rows().size(), std::size_t(3));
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

QTEST_MAIN(TestBandSession)
#include "tst_bandsession.moc"
