// A design's problems and band edges put into words, word for word: what the
// user reads when a measured load cannot be used, and where a 2:1 band ends.
// The expected sentences are written out by hand from the numbers.
#include "window/text/designtext.h"

#include <QtTest>

Q_DECLARE_METATYPE(TResolvedLoad)
Q_DECLARE_METATYPE(TBandEdge)

namespace {

const QLocale English(QLocale::English, QLocale::UnitedStates);
const QLocale German(QLocale::German, QLocale::Germany);

TResolvedLoad OutsideSpan(double mhz, double fromMHz, double toMHz)
{
    TResolvedLoad load;
    load.Case = TLoadCase::OutsideSpan;
    load.FreqMHz = mhz;
    load.SpanFromMHz = fromMHz;
    load.SpanToMHz = toMHz;
    return load;
}

TResolvedLoad NoFiniteLoad(double mhz)
{
    TResolvedLoad load;
    load.Case = TLoadCase::NoFiniteLoad;
    load.FreqMHz = mhz;
    return load;
}

TResolvedLoad BeyondLimits(double mhz, Complex ohms, const TLoadLimits &limits = {})
{
    TResolvedLoad load;
    load.Case = TLoadCase::BeyondLimits;
    load.FreqMHz = mhz;
    load.Ohms = ohms;
    load.Limits = limits;
    return load;
}

// Load boxes with limits of their own, none of them whole in tenths.
TLoadLimits OddLimits()
{
    TLoadLimits limits;
    limits.RLMin = 12.5;
    limits.RLMax = 450;
    limits.XLMin = -300.25;
    limits.XLMax = 300.25;
    return limits;
}

} // namespace

class TestDesignText : public QObject {
    Q_OBJECT

private slots:
    void loadProblems_data();
    void loadProblems();
    void noFrequency();
    void failures();
    void bandEdges_data();
    void bandEdges();
};

void TestDesignText::loadProblems_data()
{
    QTest::addColumn<TResolvedLoad>("load");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");

    QTest::newRow("a load that can be used") << TResolvedLoad{} << English << QString();
    QTest::newRow("below the span")
        << OutsideSpan(3.7, 6.8, 7.5) << English
        << "The measured load has no value at 3.700 MHz: it spans 6.800 to 7.500 MHz";
    QTest::newRow("above the span")
        << OutsideSpan(28.0126, 14, 14.35) << English
        << "The measured load has no value at 28.013 MHz: it spans 14.000 to 14.350 MHz";
    QTest::newRow("an open circuit")
        << NoFiniteLoad(14.2) << English
        << "The measured load at 14.200 MHz is no finite load: it reflects everything, as an open circuit does";
    QTest::newRow("resistance above, reactance negative")
        << BeyondLimits(7.1, Complex(612.34, -45.26)) << English
        << "The measured load at 7.100 MHz, 612.3 - j45.3 ohm, lies outside the range of the load boxes "
           "(RL 10 to 600, XL -600 to 600 ohm)";
    QTest::newRow("resistance below, reactance positive")
        << BeyondLimits(3.5, Complex(4.96, 12.04)) << English
        << "The measured load at 3.500 MHz, 5.0 + j12.0 ohm, lies outside the range of the load boxes "
           "(RL 10 to 600, XL -600 to 600 ohm)";
    QTest::newRow("reactance beyond, limits in their shortest form")
        << BeyondLimits(21.2, Complex(50, -310.5), OddLimits()) << English
        << "The measured load at 21.200 MHz, 50.0 - j310.5 ohm, lies outside the range of the load boxes "
           "(RL 12.5 to 450, XL -300.25 to 300.25 ohm)";
    QTest::newRow("comma locale")
        << BeyondLimits(7.1, Complex(612.34, -45.26), OddLimits()) << German
        << "The measured load at 7,100 MHz, 612,3 - j45,3 ohm, lies outside the range of the load boxes "
           "(RL 12,5 to 450, XL -300,25 to 300,25 ohm)";
    QTest::newRow("comma locale, outside the span")
        << OutsideSpan(3.7, 6.8, 7.5) << German
        << "The measured load has no value at 3,700 MHz: it spans 6,800 to 7,500 MHz";
}

void TestDesignText::loadProblems()
{
    QFETCH(TResolvedLoad, load);
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QCOMPARE(LoadProblemText(load, locale), text);
}

// A measurement whose span holds no frequency the frequency box can take.
void TestDesignText::noFrequency()
{
    TMeasurement measurement;
    measurement.Points = {{31.0, Complex(0.1, 0)}, {32.5, Complex(0.2, 0)}};
    QCOMPARE(NoFrequencyText(QStringLiteral("antenna.s1p"), measurement, German),
             "antenna.s1p spans 31,000 to 32,500 MHz, which holds no frequency the box can take");
}

// What stands instead of the main result, in the locale it is given.
void TestDesignText::failures()
{
    TDesignOutcome outcome;
    outcome.Verdict = TVerdict::Matched;
    QCOMPARE(FailureText(outcome, English), QString());

    outcome.Verdict = TVerdict::Refused;
    QCOMPARE(FailureText(outcome, English), "Parameters cannot be used! Please select new cable/parameters!");

    outcome.Verdict = TVerdict::NoLoad;
    outcome.Inputs.Load = NoFiniteLoad(7.05);
    QCOMPARE(FailureText(outcome, German),
             "The measured load at 7,050 MHz is no finite load: it reflects everything, as an open circuit does");

    outcome.Verdict = TVerdict::ArithmeticError;
    outcome.Error = "Division by zero";
    QCOMPARE(FailureText(outcome, German), "Division by zero");
}

void TestDesignText::bandEdges_data()
{
    QTest::addColumn<TBandEdge>("edge");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");

    QTest::newRow("found") << TBandEdge{TBandEdgeKind::Found, 3.2684} << English << "3.268 MHz";
    QTest::newRow("found, comma") << TBandEdge{TBandEdgeKind::Found, 3.2684} << German << "3,268 MHz";
    QTest::newRow("beyond the span") << TBandEdge{TBandEdgeKind::BeyondSpan, 2.775} << English
                                     << "beyond 2.775 MHz";
    QTest::newRow("beyond the span, comma") << TBandEdge{TBandEdgeKind::BeyondSpan, 2.775} << German
                                            << "beyond 2,775 MHz";
    QTest::newRow("beyond the measurement") << TBandEdge{TBandEdgeKind::BeyondMeasurement, 7.5} << English
                                            << "beyond the measurement";
}

void TestDesignText::bandEdges()
{
    QFETCH(TBandEdge, edge);
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QCOMPARE(BandEdgeText(edge, locale), text);
}

QTEST_APPLESS_MAIN(TestDesignText)
#include "tst_designtext.moc"
