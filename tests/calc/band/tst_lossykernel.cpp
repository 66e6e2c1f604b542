// The band search's lossy evaluator against the tests' own lossy lines
// (tests/support/lossyoracle.h, carried through by each line's two-port): the
// worst |Gamma|^2 the feed line sees over the band's samples, the share under
// a limit, and the worst ratio of the power a source matched to Z0 offers to
// the power the load takes, by the power balance of that source. For typed
// and measured loads, catalogue-like and very lossy cables, narrow and wide
// bands, sections of none to two wavelengths.
#include "calc/band/lossykernel.h"
#include "tests/support/bandfixtures.h"

#include <QtTest>
#include <cmath>
#include <complex>
#include <vector>

using namespace BandFixtures;

namespace {

// A wide band, 2 to 6 MHz, over which the loss per radian changes too much
// from one sample to the next for the mean step: each sample is turned on
// its own there.
const TMeasurement &Wide()
{
    static const TMeasurement sweep = Sweep(1.9, 6.1, 0.01, [](double f) { return SeriesRlc(f, 40, 4, 4); });
    return sweep;
}

// The whole of HF, 1 to 30 MHz: with an absurd loss the measured points
// between the even samples are too far from them, in loss, for the series.
const TMeasurement &Hf()
{
    static const TMeasurement sweep = Sweep(1.0, 30.0, 0.05, [](double f) { return SeriesRlc(f, 70, 1, 12); });
    return sweep;
}

enum class TLoadCase { Typed, Rlc80, Spiked80, Wide, Hf };

struct TBand {
    TTestLoad Load;
    double Lower, Upper;
};

TBand BandOf(TLoadCase which)
{
    switch (which) {
    case TLoadCase::Typed:
        return {{nullptr, {100, 20}}, 3.5, 4.0};
    case TLoadCase::Rlc80:
        return {{&Rlc80(), {}}, BandLower, BandUpper};
    case TLoadCase::Spiked80:
        return {{&Spiked80(), {}}, BandLower, BandUpper};
    case TLoadCase::Wide:
        return {{&Wide(), {}}, 2.0, 6.0};
    case TLoadCase::Hf:
        break;
    }
    return {{&Hf(), {}}, 1.0, 30.0};
}

} // namespace

Q_DECLARE_METATYPE(TLoadCase)

class TestLossyKernel : public QObject {
    Q_OBJECT

private slots:
    void againstTheOracle_data();
    void againstTheOracle();
};

void TestLossyKernel::againstTheOracle_data()
{
    QTest::addColumn<TLoadCase>("load");
    QTest::addColumn<double>("z0k1");
    QTest::addColumn<double>("z0k2");
    QTest::addColumn<double>("z1Ohms");
    QTest::addColumn<double>("z1k1");
    QTest::addColumn<double>("z1k2");
    QTest::addColumn<double>("l2"); // wavelengths at the band's centre
    QTest::addColumn<double>("l1");
    QTest::addColumn<bool>("measured");

    // RG-58A (8259) and RG-6 figures, and a cable of 40 times RG-58A's.
    const double a1 = 0.4532, a2 = 0.0089, b1 = 0.1821, b2 = 0.00055;
    QTest::newRow("typed, the 80 m optimum") << TLoadCase::Typed << a1 << a2 << 75.0 << b1 << b2 << 0.779 << 0.487
                                             << false;
    QTest::newRow("typed, no sections") << TLoadCase::Typed << a1 << a2 << 75.0 << b1 << b2 << 0.0 << 0.0 << false;
    QTest::newRow("typed, two wavelengths each") << TLoadCase::Typed << a1 << a2 << 75.0 << b1 << b2 << 2.0 << 2.0
                                                 << false;
    QTest::newRow("typed, figures of zero") << TLoadCase::Typed << 0.0 << 0.0 << 75.0 << 0.0 << 0.0 << 0.779 << 0.487
                                            << false;
    QTest::newRow("80 m RLC, even samples") << TLoadCase::Rlc80 << a1 << a2 << 75.0 << b1 << b2 << 0.779 << 0.487
                                            << false;
    QTest::newRow("80 m RLC, every sample") << TLoadCase::Rlc80 << a1 << a2 << 75.0 << b1 << b2 << 0.779 << 0.487
                                            << true;
    QTest::newRow("80 m spike between samples") << TLoadCase::Spiked80 << a1 << a2 << 75.0 << b1 << b2 << 1.3 << 0.2
                                                << true;
    QTest::newRow("80 m RLC, 300 ohm, very lossy") << TLoadCase::Rlc80 << a1 << a2 << 300.0 << 40 * a1 << 40 * a2
                                                   << 1.7 << 0.9 << true;
    QTest::newRow("wide band, very lossy") << TLoadCase::Wide << 40 * a1 << 40 * a2 << 93.0 << 40 * b1 << 40 * b2
                                           << 2.0 << 1.6 << true;
    QTest::newRow("wide band, catalogue figures") << TLoadCase::Wide << a1 << a2 << 93.0 << b1 << b2 << 0.4 << 1.1
                                                  << true;
    QTest::newRow("1 to 30 MHz, an absurd loss") << TLoadCase::Hf << a1 << a2 << 93.0 << 1000.0 << 1.0 << 2.0 << 0.3
                                                 << true;
}

void TestLossyKernel::againstTheOracle()
{
    QFETCH(TLoadCase, load);
    QFETCH(double, z0k1);
    QFETCH(double, z0k2);
    QFETCH(double, z1Ohms);
    QFETCH(double, z1k1);
    QFETCH(double, z1k2);
    QFETCH(double, l2);
    QFETCH(double, l1);
    QFETCH(bool, measured);

    const TBand band = BandOf(load);
    const TBandLoadOutcome resolved =
        band.Load.Measured ? ResolveBandLoad(*band.Load.Measured, band.Lower, band.Upper)
                           : ResolveBandLoad(band.Load.Typed, band.Lower, band.Upper);
    QCOMPARE(resolved.Problem, TBandLoadProblem::None);
    const Oracle::TLossyCable z0{50, 0.66, z0k1, z0k2}, z1{z1Ohms, 0.8, z1k1, z1k2};
    // Known figures, even where they are 0.
    TLine z0Line = LineOf(z0), z1Line = LineOf(z1);
    z0Line.Loss.Known = z1Line.Loss.Known = true;
    const BandKernel::TLossyBand lossy = BandKernel::PrepareLossyBand(resolved.Samples, z0Line, z1Line);
    const double limit = 2, limit2 = (limit - 1) * (limit - 1) / ((limit + 1) * (limit + 1));
    const BandKernel::TLossyFigures figures =
        BandKernel::EvaluateLossy(lossy, 2 * Pi * l2, 2 * Pi * l1, limit2, measured, true);

    const double centre = (band.Lower + band.Upper) / 2;
    const double l2Metres = l2 * Oracle::Lambda(centre) * z1.VelocityFactor;
    const double l1Metres = l1 * Oracle::Lambda(centre) * z0.VelocityFactor;
    double worst2 = 0, worstPower = 0, share = 0;
    const auto look = [&](double f) {
        const Complex at = band.Load.At(f);
        const double v = std::norm(OracleFeedReflection(z0, z1, l2Metres, l1Metres, at, f));
        worst2 = std::max(worst2, v);
        worstPower = std::max(worstPower, std::pow(10.0, OraclePowerBalanceDb(z0, z1, l2Metres, l1Metres, at, f) / 10));
        return v;
    };
    const std::vector<double> even = EvenFrequencies(band.Lower, band.Upper);
    for (std::size_t k = 0; k < even.size(); ++k)
        if (look(even[k]) <= limit2)
            share += (k == 0 || k + 1 == even.size()) ? 0.5 : 1;
    if (measured)
        for (const double f : BandFrequencies(band.Load, band.Lower, band.Upper))
            look(f);

    QVERIFY2(std::abs(figures.Worst2 - worst2) <= 1e-8 * worst2,
             qPrintable(QStringLiteral("%1, expected %2").arg(figures.Worst2, 0, 'g', 14).arg(worst2, 0, 'g', 14)));
    QVERIFY2(std::abs(figures.WorstPower - worstPower) <= 1e-8 * worstPower,
             qPrintable(QStringLiteral("%1, expected %2").arg(figures.WorstPower, 0, 'g', 14).arg(worstPower, 0, 'g', 14)));
    QCOMPARE(figures.Share, share);
    // Without the power it is not worked out.
    const BandKernel::TLossyFigures swrOnly =
        BandKernel::EvaluateLossy(lossy, 2 * Pi * l2, 2 * Pi * l1, limit2, measured, false);
    QCOMPARE(swrOnly.Worst2, figures.Worst2);
    QCOMPARE(swrOnly.WorstPower, 0.0);
}

QTEST_APPLESS_MAIN(TestLossyKernel)
#include "tst_lossykernel.moc"
