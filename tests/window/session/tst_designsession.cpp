// The design session: the setters only store, Work() works the outcome out
// once and tells the listeners, a measured load is taken at the frequency as
// the boxes would hold it, and what only some views need is worked out when
// first asked for, once per outcome.
#include "calc/match/design.h"
#include "calc/core/measurement.h"
#include "window/session/designsession.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// A sweep of a load that is R + jX = 60 + j(MHz - 7) * 20 ohms against 50
// ohms, at 0.1 MHz steps from 6.0 to 8.0 MHz: the load at 7.05 MHz is
// 60 + j1 ohm (Gamma interpolates linearly, so only the points are exact).
std::shared_ptr<const TMeasurement> Sweep(double r = 60, double xPerMHz = 20)
{
    auto m = std::make_shared<TMeasurement>();
    for (int k = 0; k <= 20; ++k) {
        const double mhz = 6.0 + 0.1 * k;
        const std::complex<double> z(r, (mhz - 7) * xPerMHz);
        m->Points.push_back({mhz, (z - 50.0) / (z + 50.0)});
    }
    return m;
}

// A feed line taken out of `measured` by its own sweeps, made by hand: the
// load at the feed point is 40 + j(MHz - 7) * 10 ohms, and the short sweep
// ends at 7.5 MHz, not covering the measured 7.6 to 8.0 MHz.
std::shared_ptr<const TFeedPoint> FeedPoint(std::shared_ptr<const TMeasurement> measured)
{
    auto point = std::make_shared<TFeedPoint>();
    point->Method = TFeedMethod::Sweeps;
    point->Measured = std::move(measured);
    point->Load = Sweep(40, 10);
    point->Uncovered[ShortEnd] = {{7.6, 8.0}};
    return point;
}

} // namespace

class TestDesignSession : public QObject {
    Q_OBJECT

private slots:
    void settersOnlyStore();
    void workWorksOutOnceAndTells();
    void aMeasuredLoadAsTheBoxesHoldIt_data();
    void aMeasuredLoadAsTheBoxesHoldIt();
    void aTypedLoadEndsTheMeasurement();
    void frequencyForAMeasurement_data();
    void frequencyForAMeasurement();
    void bandsAndCurvesOncePerOutcome();
    void aFeedLineTakenOut_data();
    void aFeedLineTakenOut();
    void aFeedLineOfTheSameLoadTellsAtOnce();
    void spanAroundTheFrequency_data();
    void spanAroundTheFrequency();
    void aNewSpanRedrawsWithoutWork();
};

// A session that counts its work-outs, with the start-up design stored.
struct TCountingSession {
    int workOuts = 0;
    TDesignSession session{[this](const TDesignInputs &in) {
        ++workOuts;
        return WorkOutDesign(in);
    }};

    TCountingSession()
    {
        session.SetZ0Line(*CatalogueLine(20)); // RG-58A (8259), 50 ohms, 0.66
        session.SetZ1Line(*CatalogueLine(1));  // RG-6, 75 ohms, 0.75
        session.SetLoad(100, 0);
        session.SetFrequency(3.7);
        session.SetFrequencyLimits(1, 30);
        session.SetLoadLimits({10, 600, -600, 600, 1, 1});
    }
};

void TestDesignSession::settersOnlyStore()
{
    TCountingSession s;
    QSignalSpy changed(&s.session, &TDesignSession::Changed);
    s.session.SetFrequency(7.1);
    s.session.SetLoad(25, 0);
    s.session.SetMeasurement(Sweep(), QStringLiteral("sweep.s1p"));
    s.session.ForgetMeasurement();
    s.session.SetZ1Line(UserDefinedLine(93, 0.84));
    QCOMPARE(s.workOuts, 0);
    QCOMPARE(changed.size(), 0);
    QVERIFY(!s.session.HasOutcome());
    QCOMPARE(s.session.Frequency(), 7.1);
    QCOMPARE(s.session.Working().RL, 25.0);
    QCOMPARE(s.session.Z1Line(), UserDefinedLine(93, 0.84));
    QCOMPARE(s.session.Working().Z1, 93.0);
}

// The start-up design: 9.799 m and 2.223 m at 3.7 MHz.
void TestDesignSession::workWorksOutOnceAndTells()
{
    TCountingSession s;
    QSignalSpy changed(&s.session, &TDesignSession::Changed);
    const TDesignOutcome &outcome = s.session.Work();
    QCOMPARE(s.workOuts, 1);
    QCOMPARE(changed.size(), 1);
    QVERIFY(s.session.HasOutcome());
    QCOMPARE(outcome.Verdict, TVerdict::Matched);
    QCOMPARE(QString::number(outcome.Main.L2, 'f', 3), QStringLiteral("9.799"));
    QCOMPARE(QString::number(outcome.Main.L1, 'f', 3), QStringLiteral("2.223"));
    QCOMPARE(outcome.Inputs.Load.Case, TLoadCase::Load);
}

void TestDesignSession::aMeasuredLoadAsTheBoxesHoldIt_data()
{
    QTest::addColumn<double>("mhz");
    QTest::addColumn<int>("loadCase");
    QTest::addColumn<double>("rl");
    QTest::addColumn<double>("xl");
    // At a point the load is exact: 60 + j(-4) at 6.8 MHz.
    QTest::newRow("at a point") << 6.8 << int(TLoadCase::Load) << 60.0 << -4.0;
    // Between points Gamma is interpolated, and the load rounded to 0.1 ohm.
    QTest::newRow("between points") << 7.05 << int(TLoadCase::Load) << 60.0 << 1.0;
    QTest::newRow("outside") << 8.5 << int(TLoadCase::OutsideSpan) << 100.0 << 0.0;
}

void TestDesignSession::aMeasuredLoadAsTheBoxesHoldIt()
{
    QFETCH(double, mhz);
    QFETCH(int, loadCase);
    QFETCH(double, rl);
    QFETCH(double, xl);
    TCountingSession s;
    s.session.SetMeasurement(Sweep(), QStringLiteral("sweep.s1p"));
    s.session.SetFrequency(mhz);
    const TDesignOutcome &outcome = s.session.Work();
    QCOMPARE(int(outcome.Inputs.Load.Case), loadCase);
    QCOMPARE(outcome.Verdict == TVerdict::NoLoad, loadCase != int(TLoadCase::Load));
    // The working values are what the boxes hold: one decimal, exactly; a
    // load that cannot be used leaves them as they were.
    QCOMPARE(s.session.Working().RL, QString::number(rl, 'f', 1).toDouble());
    QCOMPARE(std::abs(s.session.Working().XL - xl) < 0.051, true);
    QCOMPARE(s.session.Working().XL, QString::number(s.session.Working().XL, 'f', 1).toDouble());
}

void TestDesignSession::aTypedLoadEndsTheMeasurement()
{
    TCountingSession s;
    s.session.SetMeasurement(Sweep(), QStringLiteral("sweep.s1p"));
    s.session.SetFrequency(7.0);
    QVERIFY(s.session.HasMeasurement());
    QCOMPARE(s.session.MeasurementName(), QStringLiteral("sweep.s1p"));
    s.session.SetLoad(120, 5);
    QVERIFY(!s.session.HasMeasurement());
    const TDesignOutcome &outcome = s.session.Work();
    QCOMPARE(outcome.Inputs.Measurement, nullptr);
    QCOMPARE(outcome.Inputs.RL, 120.0);
    QCOMPARE(outcome.Inputs.XL, 5.0);
}

void TestDesignSession::frequencyForAMeasurement_data()
{
    QTest::addColumn<double>("current");
    QTest::addColumn<double>("lowest");
    QTest::addColumn<double>("highest");
    QTest::addColumn<double>("expected"); // 0: none
    QTest::newRow("inside stays") << 7.3 << 1.0 << 30.0 << 7.3;
    QTest::newRow("outside moves to the middle") << 3.7 << 1.0 << 30.0 << 7.0;
    QTest::newRow("the box reaches part of it") << 3.7 << 1.0 << 6.5 << 6.25;
    QTest::newRow("the box reaches none of it") << 3.7 << 1.0 << 5.0 << 0.0;
}

void TestDesignSession::frequencyForAMeasurement()
{
    QFETCH(double, current);
    QFETCH(double, lowest);
    QFETCH(double, highest);
    QFETCH(double, expected);
    TCountingSession s;
    s.session.SetFrequency(current);
    s.session.SetFrequencyLimits(lowest, highest);
    const std::optional<double> f = s.session.FrequencyFor(*Sweep());
    QCOMPARE(f.has_value(), expected != 0);
    if (f)
        QCOMPARE(*f, expected);
    QCOMPARE(s.workOuts, 0);
}

// The 2:1 bands and the curves are worked out when first asked for, once,
// and afresh after the next work-out.
void TestDesignSession::bandsAndCurvesOncePerOutcome()
{
    TCountingSession s;
    s.session.Work();
    const std::array<TSwrBand, 2> *bands = &s.session.Bands();
    const TDesignCurves *curves = &s.session.Curves();
    QVERIFY(bands->at(0).Lower.MHz < 3.7 && bands->at(0).Upper.MHz > 3.7);
    QCOMPARE(curves->MHz.size(), std::size_t(Tuning::CurvePoints));
    QCOMPARE(&s.session.Bands(), bands);
    QCOMPARE(&s.session.Curves(), curves);

    s.session.SetLoad(150, 0); // refused with these cables
    s.session.Work();
    QCOMPARE(s.session.Outcome().Verdict, TVerdict::Refused);
    QVERIFY(s.session.Curves().MHz.empty());
    QCOMPARE(s.session.Bands()[0].Lower.MHz, 0.0);
    QCOMPARE(s.workOuts, 2);
}

// A feed line is taken out where its sweeps serve every span in use: the
// details' span of 25 % either side of the frequency, and the band design's
// band while it is open. Elsewhere the measurement as taken stays the load.
void TestDesignSession::aFeedLineTakenOut_data()
{
    QTest::addColumn<double>("mhz");
    QTest::addColumn<double>("bandFrom"); // 0: no band design open
    QTest::addColumn<double>("bandTo");
    QTest::addColumn<bool>("takenOut");
    QTest::addColumn<double>("rl");

    // 6.0 MHz: 4.5 to 7.5 MHz; 7.0 MHz: 5.25 to 8.75 MHz.
    QTest::newRow("a span the sweeps cover") << 6.0 << 0.0 << 0.0 << true << 40.0;
    QTest::newRow("a span reaching where they end") << 7.0 << 0.0 << 0.0 << false << 60.0;
    QTest::newRow("the band design's band reaching it") << 6.0 << 7.5 << 7.9 << false << 60.0;
    QTest::newRow("a band they cover") << 6.0 << 6.5 << 7.0 << true << 40.0;
}

void TestDesignSession::aFeedLineTakenOut()
{
    QFETCH(double, mhz);
    QFETCH(double, bandFrom);
    QFETCH(double, bandTo);
    QFETCH(bool, takenOut);
    QFETCH(double, rl);

    TCountingSession s;
    const auto measured = Sweep();
    s.session.SetMeasurement(measured, QStringLiteral("sweep.s1p"));
    const auto point = FeedPoint(measured);
    s.session.SetFeedLine(point);
    s.session.SetFrequency(mhz);
    if (bandTo > 0)
        s.session.SetBandInUse(TFrequencyRange{bandFrom, bandTo});
    const TDesignOutcome &outcome = s.session.Work();
    QCOMPARE(outcome.Inputs.FeedLine, point);
    QCOMPARE(outcome.Inputs.FeedLineTakenOut(), takenOut);
    QCOMPARE(outcome.Inputs.Measurement, takenOut ? point->Load : measured);
    QCOMPARE(outcome.Inputs.FeedLineCheck.Problem, takenOut ? TFeedSpanCheck::None : TFeedSpanCheck::Uncovered);
    QCOMPARE(s.session.MeasurementAsTaken(), measured);
    QCOMPARE(s.session.Working().RL, rl);

    // Another measurement, or none, takes the feed line with it.
    s.session.SetMeasurement(Sweep(70), QStringLiteral("other.s1p"));
    QCOMPARE(s.session.FeedLine(), nullptr);
    QCOMPARE(s.session.Work().Inputs.Measurement, s.session.MeasurementAsTaken());
    s.session.SetFeedLine(FeedPoint(s.session.MeasurementAsTaken()));
    s.session.ForgetMeasurement();
    QCOMPARE(s.session.FeedLine(), nullptr);
    s.session.SetFeedLine(point); // no measurement: nothing to take out of
    QCOMPARE(s.session.FeedLine(), nullptr);
}

// The feed point again with its ranges, the same load: the listeners are
// told at once, and nothing is worked out again.
void TestDesignSession::aFeedLineOfTheSameLoadTellsAtOnce()
{
    TCountingSession s;
    const auto measured = Sweep();
    s.session.SetMeasurement(measured, QStringLiteral("sweep.s1p"));
    const auto point = FeedPoint(measured);
    s.session.SetFeedLine(point);
    s.session.SetFrequency(6.0);
    s.session.Work();
    QSignalSpy changed(&s.session, &TDesignSession::Changed);
    auto ranged = std::make_shared<TFeedPoint>(*point);
    ranged->Ranges.assign(ranged->Load->Points.size(), TFeedRange{39, 41, -1, 1, 0.1, 0.2});
    s.session.SetFeedLine(ranged);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(s.workOuts, 1);
    QCOMPARE(s.session.Outcome().Inputs.FeedLine, ranged);
    QCOMPARE(s.session.Outcome().Inputs.Measurement, point->Load);

    // Another load is the design's to work out.
    s.session.SetFeedLine(FeedPoint(measured));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(s.session.Outcome().Inputs.FeedLine, ranged);
}

Q_DECLARE_METATYPE(TDesignSpan)

// The span the views look at, around the frequency as it is worked out: a
// share either side, or the amateur band holding it (edges included), or 1 %
// either side to the nearest kHz where none does, within the frequency box.
void TestDesignSession::spanAroundTheFrequency_data()
{
    QTest::addColumn<TDesignSpan>("span");
    QTest::addColumn<double>("mhz");
    QTest::addColumn<double>("fromMHz");
    QTest::addColumn<double>("toMHz");

    const TDesignSpan band{0.25, true};
    QTest::newRow("+-25 %, the start") << TDesignSpan{} << 3.7 << 2.775 << 4.625;
    QTest::newRow("+-2 %") << TDesignSpan{0.02, false} << 7.1 << 6.958 << 7.242;
    QTest::newRow("+-1 %") << TDesignSpan{0.01, false} << 14.2 << 14.058 << 14.342;
    QTest::newRow("the band: 80 m") << band << 3.7 << 3.5 << 4.0;
    QTest::newRow("the band: 40 m from its lower edge") << band << 7.0 << 7.0 << 7.3;
    QTest::newRow("the band: none at 6 MHz") << band << 6.0 << 5.94 << 6.06;
    QTest::newRow("the band: none at 6.1234 MHz, to the kHz") << band << 6.1234 << 6.062 << 6.185;
    QTest::newRow("the band: none at 29.9 MHz, up to 30") << band << 29.9 << 29.601 << 30.0;
}

void TestDesignSession::spanAroundTheFrequency()
{
    QFETCH(TDesignSpan, span);
    QFETCH(double, mhz);
    QFETCH(double, fromMHz);
    QFETCH(double, toMHz);

    TCountingSession s;
    s.session.SetSpan(span);
    s.session.SetFrequency(mhz);
    s.session.Work();
    const TDesignCurves &curves = s.session.Curves();
    QVERIFY2(std::abs(curves.FromMHz - fromMHz) < 1e-9 && std::abs(curves.ToMHz - toMHz) < 1e-9,
             qPrintable(QStringLiteral("%1 to %2 MHz").arg(curves.FromMHz).arg(curves.ToMHz)));
    QCOMPARE(s.session.Span(), span);
}

// A new span changes only what the views draw: no work-out, one change told,
// the curves and bands afresh across it; the same span again tells nothing.
void TestDesignSession::aNewSpanRedrawsWithoutWork()
{
    TCountingSession s;
    s.session.Work();
    QCOMPARE(s.session.Curves().ToMHz, 3.7 * 1.25);
    // The start-up's solution 2 reaches 2:1 at 3.268 and 4.227 MHz.
    QCOMPARE(s.session.Bands()[1].Lower.Kind, TBandEdgeKind::Found);
    QSignalSpy changed(&s.session, &TDesignSession::Changed);
    s.session.SetSpan({0.05, false});
    QCOMPARE(changed.size(), 1);
    QCOMPARE(s.workOuts, 1);
    QVERIFY(std::abs(s.session.Curves().FromMHz - 3.515) < 1e-12);
    QVERIFY(std::abs(s.session.Curves().ToMHz - 3.885) < 1e-12);
    for (const TBandEdge &edge : {s.session.Bands()[1].Lower, s.session.Bands()[1].Upper}) {
        QCOMPARE(edge.Kind, TBandEdgeKind::BeyondSpan);
        QVERIFY(std::abs(edge.MHz - (edge.MHz < 3.7 ? 3.515 : 3.885)) < 1e-12);
    }
    s.session.SetSpan({0.05, false});
    QCOMPARE(changed.size(), 1);
    // The next work-out keeps it, around the new frequency.
    s.session.SetFrequency(7.1);
    s.session.Work();
    QVERIFY(std::abs(s.session.Curves().ToMHz - 7.455) < 1e-12);
}

QTEST_APPLESS_MAIN(TestDesignSession)
#include "tst_designsession.moc"
