// The feed line's session: nothing is taken out until the feed line is on
// and complete; then the feed point goes to the design session at once and
// its ranges after it, as a feed point of the same load; a change of the
// tolerances or of the Z0 line works the ranges out again and leaves the
// load; a new measurement keeps the feed line; an overtaken run is dropped.
//
// The measurement is a load of 30 - j20 ohms behind 20 m of RG-213 (8267),
// as the tests' own lossy line (tests/support/lossyoracle.h) has it read at
// the analyser.
#include "tests/support/lossyoracle.h"

#include "window/session/designsession.h"
#include "window/session/feedlinesession.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

using TSetting = TFeedLineSession::TSetting;

constexpr Oracle::TLossyCable RG213{50, 0.66, 0.1675, 0.00226, 20};
const Complex Antenna(30, -20);

std::shared_ptr<const TMeasurement> Measured(const Oracle::TLossyCable &cable = RG213, Complex load = Antenna)
{
    auto m = std::make_shared<TMeasurement>();
    for (int k = 0; k <= 10; ++k) {
        const double mhz = 27.5 + 0.1 * k;
        m->Points.push_back({mhz, Oracle::Reflection(Oracle::ThroughCable(load, cable, mhz), 50)});
    }
    return m;
}

// RG-213 (8267), 20 m, the default tolerances, on.
TSetting On()
{
    TSetting setting;
    setting.On = true;
    setting.Cable = *CatalogueLine(32);
    setting.Metres = 20;
    return setting;
}

// Whether the feed point's load is `expected` at every point, within 1e-9.
bool LoadIs(const TFeedPoint &point, Complex expected)
{
    for (const TMeasuredPoint &p : point.Load->Points)
        if (std::abs(Oracle::Impedance(p.Gamma, point.Load->ReferenceOhms) - expected) > 1e-9 * std::abs(expected))
            return false;
    return !point.Load->Points.empty();
}

struct TSessions {
    TDesignSession design;
    TFeedLineSession feedLine{&design};

    TSessions()
    {
        design.SetZ0Line(*CatalogueLine(20));
        design.SetZ1Line(*CatalogueLine(1));
        design.SetLoadLimits({10, 600, -600, 600, 1, 1});
        design.SetFrequency(28.0);
        design.SetMeasurement(Measured(), QStringLiteral("antenna.s1p"));
    }
};

} // namespace

Q_DECLARE_METATYPE(TSetting)

class TestFeedLineSession : public QObject {
    Q_OBJECT

private slots:
    void nothingUntilComplete_data();
    void nothingUntilComplete();
    void theFeedPointAndThenItsRanges();
    void tolerancesAndZ0KeepTheLoad();
    void overtakenRangesAreDropped();
    void aNewMeasurementKeepsTheFeedLine();
    void theCableMeasuredInMeasureCable();
};

void TestFeedLineSession::nothingUntilComplete_data()
{
    QTest::addColumn<TSetting>("setting");
    QTest::addColumn<bool>("measured");
    QTest::addColumn<QList<int>>("missing");

    TSetting off = On();
    off.On = false;
    TSetting noLength = On();
    noLength.Metres = 0;
    TSetting sweeps = On();
    sweeps.Method = TFeedMethod::Sweeps;
    TSetting measuredCable = On();
    measuredCable.Method = TFeedMethod::MeasuredCable;
    measuredCable.Metres = 0;
    const auto missing = [](std::initializer_list<TFeedMissing> what) {
        QList<int> list;
        for (const TFeedMissing m : what)
            list << int(m);
        return list;
    };
    QTest::newRow("off") << off << true << missing({});
    QTest::newRow("no length") << noLength << true << missing({TFeedMissing::Length});
    QTest::newRow("no sweeps") << sweeps << true << missing({TFeedMissing::OpenSweep, TFeedMissing::ShortSweep});
    QTest::newRow("no cable measured, no length")
        << measuredCable << true << missing({TFeedMissing::MeasuredCable, TFeedMissing::Length});
    QTest::newRow("no measurement") << On() << false << missing({TFeedMissing::Measurement});
}

void TestFeedLineSession::nothingUntilComplete()
{
    QFETCH(TSetting, setting);
    QFETCH(bool, measured);
    QFETCH(QList<int>, missing);

    TSessions s;
    if (!measured)
        s.design.ForgetMeasurement();
    QSignalSpy changed(&s.feedLine, &TFeedLineSession::Changed);
    s.feedLine.SetSetting(setting);
    QList<int> got;
    for (const TFeedMissing m : s.feedLine.Missing())
        got << int(m);
    QCOMPARE(got, missing);
    QCOMPARE(s.feedLine.FeedPoint(), nullptr);
    QCOMPARE(s.design.FeedLine(), nullptr);
    QCOMPARE(changed.size(), 0);
    QVERIFY(!s.feedLine.RangesPending());
}

void TestFeedLineSession::theFeedPointAndThenItsRanges()
{
    TSessions s;
    QSignalSpy changed(&s.feedLine, &TFeedLineSession::Changed);
    QSignalSpy designChanged(&s.design, &TDesignSession::Changed);
    s.feedLine.SetSetting(On());
    QCOMPARE(changed.size(), 1);
    const std::shared_ptr<const TFeedPoint> first = s.feedLine.FeedPoint();
    QVERIFY(first);
    QCOMPARE(s.design.FeedLine(), first);
    QVERIFY(LoadIs(*first, Antenna));
    QVERIFY(first->Ranges.empty());
    QVERIFY(s.feedLine.RangesPending());

    // The design as the main window works it out: the load is the feed point's.
    const TDesignOutcome &outcome = s.design.Work();
    QVERIFY(outcome.Inputs.FeedLineTakenOut());
    QCOMPARE(s.design.Working().RL, 30.0);
    QCOMPARE(s.design.Working().XL, -20.0);

    QTRY_VERIFY(!s.feedLine.RangesPending());
    const std::shared_ptr<const TFeedPoint> ranged = s.feedLine.FeedPoint();
    QCOMPARE(ranged->Load, first->Load);
    QCOMPARE(ranged->Ranges.size(), ranged->Load->Points.size());
    QCOMPARE(ranged->RangesZ0Ohms, 50.0);
    for (const TFeedRange &range : ranged->Ranges)
        QVERIFY(range.RMin < 30 && 30 < range.RMax && range.XMin < -20 && -20 < range.XMax);
    // Told to the design and its views, with nothing worked out again.
    QCOMPARE(s.design.FeedLine(), ranged);
    QCOMPARE(s.design.Outcome().Inputs.FeedLine, ranged);
    QCOMPARE(designChanged.size(), 2);
    QCOMPARE(changed.size(), 1);

    // Off: the measurement as taken.
    TSetting off = On();
    off.On = false;
    s.feedLine.SetSetting(off);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(s.design.FeedLine(), nullptr);
    QVERIFY(!s.design.Work().Inputs.FeedLineTakenOut());
}

// The tolerances and the Z0 line change the ranges alone: the feed point
// keeps its load, the design is not worked out again, and the range without
// any tolerance is the load itself.
void TestFeedLineSession::tolerancesAndZ0KeepTheLoad()
{
    TSessions s;
    s.feedLine.SetSetting(On());
    s.design.Work();
    QTRY_VERIFY(!s.feedLine.RangesPending());
    const auto load = s.feedLine.FeedPoint()->Load;
    QSignalSpy changed(&s.feedLine, &TFeedLineSession::Changed);

    TSetting exact = On();
    exact.Tolerances = {0, 0, 0, 0};
    s.feedLine.SetSetting(exact);
    s.feedLine.SetZ0Ohms(75);
    QVERIFY(s.feedLine.RangesPending());
    QTRY_VERIFY(!s.feedLine.RangesPending());
    QCOMPARE(changed.size(), 0);
    QCOMPARE(s.feedLine.FeedPoint()->Load, load);
    QCOMPARE(s.feedLine.FeedPoint()->RangesZ0Ohms, 75.0);
    const double gamma = Oracle::ReflectionSize(Antenna, 75);
    for (const TFeedRange &range : s.feedLine.FeedPoint()->Ranges) {
        QVERIFY(std::abs(range.RMin - 30) < 1e-9 && std::abs(range.RMax - 30) < 1e-9);
        QVERIFY(std::abs(range.XMin + 20) < 1e-9 && std::abs(range.XMax + 20) < 1e-9);
        QVERIFY(std::abs(range.GammaMin - gamma) < 1e-9 && std::abs(range.GammaMax - gamma) < 1e-9);
    }
}

// Of several changes in a row only the last one's ranges arrive.
void TestFeedLineSession::overtakenRangesAreDropped()
{
    TSessions s;
    TSetting wide = On();
    wide.Tolerances = {1, 0.1, 0.5, 0.1};
    s.feedLine.SetSetting(wide);
    s.feedLine.SetZ0Ohms(60);
    TSetting exact = On();
    exact.Tolerances = {0, 0, 0, 0};
    s.feedLine.SetSetting(exact);
    QTRY_VERIFY(!s.feedLine.RangesPending());
    QCOMPARE(s.feedLine.FeedPoint()->RangesZ0Ohms, 60.0);
    for (const TFeedRange &range : s.feedLine.FeedPoint()->Ranges)
        QVERIFY(std::abs(range.RMax - range.RMin) < 1e-9);
}

// Another measurement, from the same shack: the feed line as it is, taken
// out of the new one without Changed (the main window works the design out
// once for the new file), and said until the feed line itself changes.
void TestFeedLineSession::aNewMeasurementKeepsTheFeedLine()
{
    TSessions s;
    s.feedLine.SetSetting(On());
    QVERIFY(!s.feedLine.AppliedToNewMeasurement());
    QSignalSpy changed(&s.feedLine, &TFeedLineSession::Changed);
    const auto other = Measured(RG213, Complex(75, 10));
    s.design.SetMeasurement(other, QStringLiteral("other.s1p"));
    s.feedLine.MeasurementChanged();
    QCOMPARE(changed.size(), 0);
    QCOMPARE(s.feedLine.FeedPoint()->Measured, other);
    QCOMPARE(s.design.FeedLine(), s.feedLine.FeedPoint());
    QVERIFY(LoadIs(*s.feedLine.FeedPoint(), Complex(75, 10)));
    QVERIFY(s.feedLine.AppliedToNewMeasurement());

    TSetting longer = On();
    longer.Metres = 20.5;
    s.feedLine.SetSetting(longer);
    QVERIFY(!s.feedLine.AppliedToNewMeasurement());

    // No measurement, nothing taken out, and the feed line kept for the next.
    s.design.ForgetMeasurement();
    s.feedLine.MeasurementChanged();
    QCOMPARE(s.feedLine.FeedPoint(), nullptr);
    QCOMPARE(s.feedLine.Setting(), longer);
    QTRY_VERIFY(!s.feedLine.RangesPending());
}

// The cable last measured in Measure cable, once there is one: a 75-ohm
// cable of velocity factor 0.84 with a loss of its own.
void TestFeedLineSession::theCableMeasuredInMeasureCable()
{
    const Oracle::TLossyCable measuredCable{75, 0.84, 0.13, 0.001, 20};
    TSessions s;
    s.design.SetMeasurement(Measured(measuredCable), QStringLiteral("antenna.s1p"));
    TSetting setting = On();
    setting.Method = TFeedMethod::MeasuredCable;
    s.feedLine.SetSetting(setting);
    QCOMPARE(s.feedLine.FeedPoint(), nullptr);
    QSignalSpy changed(&s.feedLine, &TFeedLineSession::Changed);
    s.feedLine.SetMeasuredCable(TFeedLineSession::TMeasuredCable{{75, 0.84, {true, 0.13, 0.001, false}}, 5, false, 9});
    QCOMPARE(changed.size(), 1);
    QVERIFY(s.feedLine.FeedPoint());
    QCOMPARE(s.feedLine.FeedPoint()->Method, TFeedMethod::MeasuredCable);
    QCOMPARE(s.feedLine.FeedPoint()->Line.Source, TLineSource::Measured);
    QVERIFY(LoadIs(*s.feedLine.FeedPoint(), Antenna));
    QTRY_VERIFY(!s.feedLine.RangesPending());
}

QTEST_MAIN(TestFeedLineSession)
#include "tst_feedlinesession.moc"
