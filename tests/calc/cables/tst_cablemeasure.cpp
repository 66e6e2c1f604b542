// Measuring a cable from sweeps taken at its near end with the far end open
// and shorted: its impedance, velocity factor and loss from both sweeps, its
// velocity factor alone from one, and the measurements refused.
//
// The sweeps are written by the tests' own lossy line (tests/support/
// lossyoracle.h, from the textbook): the cable the tests measure is 20 m of
// a 75-ohm line of velocity factor 0.84 and matched loss 0.13 sqrt(f)
// dB/100 ft, seen through 3 cm of a lossless 50-ohm connector, as an
// analyser against 50 ohms would read it, with and without noise of 0.002
// in each part of Gamma. The expected values are the oracle's own figures,
// or worked by hand where a row says so.
#include "calc/cables/cablemeasure.h"
#include "tests/support/lossyoracle.h"

#include <QtTest>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace {

using Oracle::TEnd;
using Oracle::TLossyCable;

const TLossyCable Cable{.Ohms = 75, .VelocityFactor = 0.84, .K1 = 0.13, .K2 = 0, .Metres = 20};
const Oracle::TConnector Connector{.Ohms = 50, .VelocityFactor = 0.7, .Metres = 0.03};
constexpr double Noise = 0.002;

// The length the user types: the cable and its connector.
double Typed(const TLossyCable &cable)
{
    return cable.Metres + Connector.Metres;
}

// A sweep of the cable from 1 to 30 MHz in steps of stepMHz; the open and
// the shorted sweep each get noise of their own.
TMeasurement Sweep(const TLossyCable &cable, TEnd end, double noise = 0, double stepMHz = 0.1,
                   double referenceOhms = 50)
{
    Oracle::TSweepPlan plan;
    plan.StepMHz = stepMHz;
    plan.Noise = noise;
    plan.ReferenceOhms = referenceOhms;
    plan.Seed = end == TEnd::Open ? 1 : 2;
    return Oracle::CableSweep(cable, end, plan, Connector);
}

enum class TSweeps { Neither, Open, Short, Both };

TCableMeasurement Measure(const TMeasurement &open, const TMeasurement &shorted, TSweeps which, double metres,
                          double nominalVf = 0.84)
{
    const bool withOpen = which == TSweeps::Open || which == TSweeps::Both;
    const bool withShort = which == TSweeps::Short || which == TSweeps::Both;
    return MeasureCable(metres, nominalVf, withOpen ? &open : nullptr, withShort ? &shorted : nullptr);
}

const char *Name(TCableRefusal refusal)
{
    switch (refusal) {
    case TCableRefusal::None: return "None";
    case TCableRefusal::NoSweep: return "NoSweep";
    case TCableRefusal::TooFewFrequencies: return "TooFewFrequencies";
    case TCableRefusal::ReflectionAboveOne: return "ReflectionAboveOne";
    case TCableRefusal::PointsTooFarApart: return "PointsTooFarApart";
    case TCableRefusal::TooShortForOneSweep: return "TooShortForOneSweep";
    case TCableRefusal::VelocityFactorOutOfRange: return "VelocityFactorOutOfRange";
    case TCableRefusal::NoPositiveLoss: return "NoPositiveLoss";
    }
    return "?";
}

bool IsFinite(double x)
{
    return std::isfinite(x);
}

// Every number of a result is finite.
bool AllFinite(const TCableMeasurement &r)
{
    bool ok = IsFinite(r.VelocityFactor.Value) && IsFinite(r.VelocityFactor.Lowest)
              && IsFinite(r.VelocityFactor.Highest) && IsFinite(r.Impedance.Value)
              && IsFinite(r.Impedance.Lowest) && IsFinite(r.Impedance.Highest) && IsFinite(r.K1)
              && IsFinite(r.K2);
    for (const std::vector<double> *series : {&r.MHz, &r.EffectiveVelocityFactor, &r.LossDbPer100Ft})
        for (const double x : *series)
            ok = ok && IsFinite(x);
    for (const Complex z : r.CharacteristicOhms)
        ok = ok && IsFinite(z.real()) && IsFinite(z.imag());
    return ok;
}

bool Near(double value, double expected, double relative)
{
    return std::abs(value - expected) <= relative * std::abs(expected);
}

QByteArray Shown(const char *what, double value, double expected)
{
    return QByteArray(what) + " " + QByteArray::number(value, 'g', 8) + ", expected "
           + QByteArray::number(expected, 'g', 8);
}

// Every `every`th point of a sweep, from the first, moved to |Gamma| = size, its angle kept.
TMeasurement WithReflectionSize(TMeasurement sweep, double size, int every)
{
    for (std::size_t k = 0; k < sweep.Points.size(); k += std::size_t(every))
        sweep.Points[k].Gamma = std::polar(size, std::arg(sweep.Points[k].Gamma));
    return sweep;
}

} // namespace

Q_DECLARE_METATYPE(TMeasurement)
Q_DECLARE_METATYPE(TSweeps)
Q_DECLARE_METATYPE(TCableRefusal)

class TestCableMeasure : public QObject {
    Q_OBJECT

private slots:
    void bothEnds_data();
    void bothEnds();
    void oneEnd_data();
    void oneEnd();
    void rg58a();
    void lossFit_data();
    void lossFit();
    void tooShortForLoss();
    void refusals_data();
    void refusals();
    void hostileInputs_data();
    void hostileInputs();
};

// Z-infinity within 0.3 %, VF within 0.5 %, k1 within 3 %, and k2 near the
// oracle's 0, at every shared frequency from 1 to 30 MHz.
void TestCableMeasure::bothEnds_data()
{
    QTest::addColumn<TMeasurement>("open");
    QTest::addColumn<TMeasurement>("shorted");
    QTest::addColumn<double>("metres");
    QTest::addColumn<int>("frequencies");

    const double metres = Typed(Cable);
    QTest::newRow("clean") << Sweep(Cable, TEnd::Open) << Sweep(Cable, TEnd::Short) << metres << 291;
    QTest::newRow("noisy") << Sweep(Cable, TEnd::Open, Noise) << Sweep(Cable, TEnd::Short, Noise) << metres
                           << 291;
    // Each sweep is turned into impedances against its own reference.
    QTest::newRow("open against 75 ohms")
        << Sweep(Cable, TEnd::Open, Noise, 0.1, 75) << Sweep(Cable, TEnd::Short, Noise) << metres << 291;
    // 0.25 MHz is an eighth of a wave of the 20 m cable per step, still
    // followed from one frequency to the next; the open sweep's extra points
    // between them are not used.
    QTest::newRow("coarser short sweep")
        << Sweep(Cable, TEnd::Open, Noise, 0.05) << Sweep(Cable, TEnd::Short, Noise, 0.25) << metres << 117;
    // 100 m is 0.79 of a half wave long at 1 MHz: atanh alone would read
    // its phase there as -0.21 of a half wave. (Swept without the connector:
    // through it, a cable this lossy looks like the connector's excess
    // reactance in series with Zc, which pulls Re Zc + Im Zc down by 0.7 %.)
    TLossyCable long100 = Cable;
    long100.Metres = 100;
    Oracle::TSweepPlan plan;
    plan.Noise = Noise;
    const TMeasurement longOpen = Oracle::CableSweep(long100, TEnd::Open, plan);
    plan.Seed = 2;
    QTest::newRow("100 m") << longOpen << Oracle::CableSweep(long100, TEnd::Short, plan) << 100.0 << 291;
}

void TestCableMeasure::bothEnds()
{
    QFETCH(TMeasurement, open);
    QFETCH(TMeasurement, shorted);
    QFETCH(double, metres);
    QFETCH(int, frequencies);

    const TCableMeasurement r = Measure(open, shorted, TSweeps::Both, metres);
    QCOMPARE(Name(r.Refusal), "None");
    QVERIFY(r.HasImpedance);
    QVERIFY(r.HasLoss);
    QVERIFY(!r.TooShortForLoss);
    QVERIFY2(Near(r.Impedance.Value, 75, 0.003), Shown("Z", r.Impedance.Value, 75));
    QVERIFY2(Near(r.VelocityFactor.Value, 0.84, 0.005), Shown("VF", r.VelocityFactor.Value, 0.84));
    QVERIFY2(Near(r.K1, 0.13, 0.03), Shown("k1", r.K1, 0.13));
    QVERIFY2(r.K2 >= 0 && r.K2 < 0.001, Shown("k2", r.K2, 0));
    QCOMPARE(r.Frequencies, frequencies);
    QCOMPARE(r.MHz.size(), std::size_t(frequencies));
    QCOMPARE(r.EffectiveVelocityFactor.size(), std::size_t(frequencies));
    QCOMPARE(r.CharacteristicOhms.size(), std::size_t(frequencies));
    QCOMPARE(r.LossDbPer100Ft.size(), std::size_t(frequencies));
    QVERIFY(r.VelocityFactor.Lowest <= r.VelocityFactor.Value
            && r.VelocityFactor.Value <= r.VelocityFactor.Highest);
    QVERIFY(r.Impedance.Lowest <= r.Impedance.Value && r.Impedance.Value <= r.Impedance.Highest);
    QVERIFY(AllFinite(r));
}

// The velocity factor from the resonances of one sweep, within 0.5 %.
// Hand-worked: the resonances of the 20 m cable lie c VF / (4 l) =
// 299.79 x 0.84 / 80 = 3.15 MHz apart, 9 of them below 30 MHz.
void TestCableMeasure::oneEnd_data()
{
    QTest::addColumn<TMeasurement>("sweep");
    QTest::addColumn<TSweeps>("which");
    QTest::addColumn<double>("metres");
    QTest::addColumn<double>("nominalVf");
    QTest::addColumn<double>("vf");
    QTest::addColumn<int>("resonances");

    const double metres = Typed(Cable);
    QTest::newRow("open") << Sweep(Cable, TEnd::Open) << TSweeps::Open << metres << 0.84 << 0.84 << 9;
    QTest::newRow("open, noisy") << Sweep(Cable, TEnd::Open, Noise) << TSweeps::Open << metres << 0.84 << 0.84
                                 << 9;
    QTest::newRow("shorted") << Sweep(Cable, TEnd::Short) << TSweeps::Short << metres << 0.84 << 0.84 << 9;
    QTest::newRow("shorted, noisy") << Sweep(Cable, TEnd::Short, Noise) << TSweeps::Short << metres << 0.84
                                    << 0.84 << 9;
    // The catalogue's figure far out: the resonances still tell which
    // quarter wave each one is.
    QTest::newRow("open, catalogue VF 0.66")
        << Sweep(Cable, TEnd::Open, Noise) << TSweeps::Open << metres << 0.66 << 0.84 << 9;
    QTest::newRow("shorted, catalogue VF 0.95")
        << Sweep(Cable, TEnd::Short, Noise) << TSweeps::Short << metres << 0.95 << 0.84 << 9;
    // 0.4 MHz steps: an eighth of the spacing of the resonances.
    QTest::newRow("open, 0.4 MHz steps")
        << Sweep(Cable, TEnd::Open, Noise, 0.4) << TSweeps::Open << metres << 0.84 << 0.84 << 9;
    // 2.5 m: one resonance, at 299.79 x 0.84 / 10 = 25.2 MHz, numbered by
    // the catalogue's velocity factor.
    const TLossyCable shortPiece{.Ohms = 75, .VelocityFactor = 0.84, .K1 = 0.13, .K2 = 0, .Metres = 2.5};
    QTest::newRow("2.5 m, open") << Sweep(shortPiece, TEnd::Open, Noise) << TSweeps::Open << Typed(shortPiece)
                                 << 0.84 << 0.84 << 1;
    // 4 l f / (c VF) = 1.68 with a catalogue VF of 0.5, but the reactance
    // rises there, so the resonance is an odd one: the first.
    QTest::newRow("2.5 m, open, catalogue VF 0.5")
        << Sweep(shortPiece, TEnd::Open, Noise) << TSweeps::Open << Typed(shortPiece) << 0.5 << 0.84 << 1;
    // 100 m of RG-58A: the skin effect slows the wave by 5 % at 1 MHz and
    // 1 % at 30 MHz (alpha_c / beta), which the velocity factor leaves out.
    // Its 59 resonances are where the oracle's beta l is a whole number of
    // quarter waves, m = 3 to 61.
    const TLossyCable rg58a{.Ohms = 50, .VelocityFactor = 0.66, .K1 = 0.4532, .K2 = 0.0089, .Metres = 100};
    Oracle::TSweepPlan plan;
    plan.Noise = Noise;
    const auto quarterWaves = [&](double mhz) {
        return int(
            std::floor(Oracle::PerMetre(rg58a, mhz).Gamma.imag() * rg58a.Metres / (std::numbers::pi / 2)));
    };
    QTest::newRow("100 m of RG-58A, open") << Oracle::CableSweep(rg58a, TEnd::Open, plan) << TSweeps::Open
                                           << 100.0 << 0.66 << 0.66 << quarterWaves(30) - quarterWaves(1);
}

void TestCableMeasure::oneEnd()
{
    QFETCH(TMeasurement, sweep);
    QFETCH(TSweeps, which);
    QFETCH(double, metres);
    QFETCH(double, nominalVf);
    QFETCH(double, vf);
    QFETCH(int, resonances);

    const TCableMeasurement r = Measure(sweep, sweep, which, metres, nominalVf);
    QCOMPARE(Name(r.Refusal), "None");
    QVERIFY2(Near(r.VelocityFactor.Value, vf, 0.005), Shown("VF", r.VelocityFactor.Value, vf));
    QVERIFY(!r.HasImpedance);
    QVERIFY(!r.HasLoss);
    QVERIFY(!r.TooShortForLoss);
    QCOMPARE(r.Frequencies, resonances);
    QCOMPARE(r.MHz.size(), std::size_t(resonances));
    QCOMPARE(r.EffectiveVelocityFactor.size(), std::size_t(resonances));
    QVERIFY(r.CharacteristicOhms.empty());
    QVERIFY(r.LossDbPer100Ft.empty());
    QVERIFY(r.VelocityFactor.Lowest <= r.VelocityFactor.Value
            && r.VelocityFactor.Value <= r.VelocityFactor.Highest);
    QVERIFY(AllFinite(r));
}

// RG-58A (8259), 50 ohms, VF 0.66, 0.4532 sqrt(f) + 0.0089 f dB/100 ft, 5 m
// of it swept directly. Hand-worked to first order in the losses: Z comes
// out about 50.1 ohms and VF 0.66; at 1 MHz, alpha_c / beta = 0.054, so
// Zc = 50 (1 + 0.054 (1 - j)) = 52.7 - j2.5 ohms and the effective velocity
// factor is 0.66 / 1.054 = 0.626.
void TestCableMeasure::rg58a()
{
    const TLossyCable rg58a{.Ohms = 50, .VelocityFactor = 0.66, .K1 = 0.4532, .K2 = 0.0089, .Metres = 5};
    Oracle::TSweepPlan plan;
    plan.StepMHz = 0.1;
    const TMeasurement open = Oracle::CableSweep(rg58a, TEnd::Open, plan);
    const TMeasurement shorted = Oracle::CableSweep(rg58a, TEnd::Short, plan);

    const TCableMeasurement r = MeasureCable(5, 0.66, &open, &shorted);
    QCOMPARE(Name(r.Refusal), "None");
    QVERIFY2(std::abs(r.Impedance.Value - 50.1) <= 0.2, Shown("Z", r.Impedance.Value, 50.1));
    QVERIFY2(std::abs(r.VelocityFactor.Value - 0.66) <= 0.005, Shown("VF", r.VelocityFactor.Value, 0.66));
    // Without noise or connector the fit against the line model gives back
    // the figures the sweep was written with.
    QVERIFY2(Near(r.K1, 0.4532, 0.01), Shown("k1", r.K1, 0.4532));
    QVERIFY2(std::abs(r.K2 - 0.0089) <= 0.0005, Shown("k2", r.K2, 0.0089));

    QCOMPARE(r.MHz.front(), 1.0);
    const Complex zc = r.CharacteristicOhms.front();
    QVERIFY2(std::abs(zc.real() - 52.7) <= 0.05, Shown("Re Zc at 1 MHz", zc.real(), 52.7));
    QVERIFY2(std::abs(zc.imag() + 2.5) <= 0.05, Shown("Im Zc at 1 MHz", zc.imag(), -2.5));
    QVERIFY2(std::abs(r.EffectiveVelocityFactor.front() - 0.626) <= 0.001,
             Shown("effective VF at 1 MHz", r.EffectiveVelocityFactor.front(), 0.626));

    // The measured loss per frequency is the oracle's Re gamma, in dB/100 ft.
    for (const double mhz : {1.0, 10.0, 30.0}) {
        const qsizetype k = std::lround((mhz - 1) / 0.1);
        QCOMPARE(r.MHz[std::size_t(k)], mhz);
        const double expected =
            Oracle::PerMetre(rg58a, mhz).Gamma.real() * Oracle::DbPerNeper * Oracle::MetresPer100Ft;
        QVERIFY2(Near(r.LossDbPer100Ft[std::size_t(k)], expected, 1e-6),
                 Shown("loss", r.LossDbPer100Ft[std::size_t(k)], expected));
    }
}

// The fit of k1 and k2: k2 is never negative, and points whose reflection
// exceeds 1 say nothing of the loss.
void TestCableMeasure::lossFit_data()
{
    QTest::addColumn<TMeasurement>("open");
    QTest::addColumn<TMeasurement>("shorted");
    QTest::addColumn<double>("k1");
    QTest::addColumn<double>("k2");

    // A loss that bends down, 0.13 sqrt(f) - 0.002 f: the free fit's k2 is
    // negative, so k2 is 0 and k1 the least-squares fit of k1 sqrt(f) to it,
    // 0.13 - 0.002 (sum of f^1.5) / (sum of f) over the frequencies.
    const TLossyCable bending{.Ohms = 75, .VelocityFactor = 0.84, .K1 = 0.13, .K2 = -0.002, .Metres = 20};
    double f15 = 0, f1 = 0;
    for (int k = 0; k <= 290; ++k) {
        const double f = 1 + 0.1 * k;
        f15 += f * std::sqrt(f);
        f1 += f;
    }
    QTest::newRow("negative k2 pinned at 0")
        << Sweep(bending, TEnd::Open, Noise) << Sweep(bending, TEnd::Short, Noise) << 0.13 - 0.002 * f15 / f1
        << 0.0;

    // Every fourth open point read at |Gamma| = 1.03: its phase still
    // counts, but the loss it would give is the analyser's error.
    QTest::newRow("reflections above 1 left out")
        << WithReflectionSize(Sweep(Cable, TEnd::Open), 1.03, 4) << Sweep(Cable, TEnd::Short) << 0.13 << 0.0;
}

void TestCableMeasure::lossFit()
{
    QFETCH(TMeasurement, open);
    QFETCH(TMeasurement, shorted);
    QFETCH(double, k1);
    QFETCH(double, k2);

    const TCableMeasurement r = Measure(open, shorted, TSweeps::Both, Typed(Cable));
    QCOMPARE(Name(r.Refusal), "None");
    QVERIFY(r.HasLoss);
    QVERIFY2(Near(r.K1, k1, 0.03), Shown("k1", r.K1, k1));
    QVERIFY2(r.K2 >= 0 && r.K2 <= k2 + 0.001, Shown("k2", r.K2, k2));
    QVERIFY2(Near(r.VelocityFactor.Value, 0.84, 0.005), Shown("VF", r.VelocityFactor.Value, 0.84));
    QVERIFY2(Near(r.Impedance.Value, 75, 0.003), Shown("Z", r.Impedance.Value, 75));
}

// 1 m of the cable loses 2 x 0.13 sqrt(30) x 1 / 30.48 = 0.05 dB there and
// back at 30 MHz, under the analyser's 0.2 dB: no loss figure, but the
// impedance and the velocity factor stand (the 3 cm connector is 3 % of
// this piece, so they stand within 2 %).
void TestCableMeasure::tooShortForLoss()
{
    const TLossyCable piece{.Ohms = 75, .VelocityFactor = 0.84, .K1 = 0.13, .K2 = 0, .Metres = 1};
    const TCableMeasurement r = Measure(Sweep(piece, TEnd::Open, Noise), Sweep(piece, TEnd::Short, Noise),
                                        TSweeps::Both, Typed(piece));
    QCOMPARE(Name(r.Refusal), "None");
    QVERIFY(r.TooShortForLoss);
    QVERIFY(!r.HasLoss);
    QCOMPARE(r.K1, 0.0);
    QCOMPARE(r.K2, 0.0);
    QVERIFY(r.HasImpedance);
    QVERIFY2(Near(r.Impedance.Value, 75, 0.02), Shown("Z", r.Impedance.Value, 75));
    QVERIFY2(Near(r.VelocityFactor.Value, 0.84, 0.02), Shown("VF", r.VelocityFactor.Value, 0.84));
    QVERIFY(AllFinite(r));
}

void TestCableMeasure::refusals_data()
{
    QTest::addColumn<TMeasurement>("open");
    QTest::addColumn<TMeasurement>("shorted");
    QTest::addColumn<TSweeps>("which");
    QTest::addColumn<double>("metres");
    QTest::addColumn<TCableRefusal>("refusal");
    QTest::addColumn<double>("velocityFactorShown"); // for VelocityFactorOutOfRange, else 0

    const TMeasurement open = Sweep(Cable, TEnd::Open, Noise), shorted = Sweep(Cable, TEnd::Short, Noise);
    const double metres = Typed(Cable);

    QTest::newRow("no sweep") << open << shorted << TSweeps::Neither << metres << TCableRefusal::NoSweep
                              << 0.0;
    TMeasurement noReference = open;
    noReference.ReferenceOhms = 0;
    QTest::newRow("reference of 0 ohms")
        << noReference << shorted << TSweeps::Both << metres << TCableRefusal::NoSweep << 0.0;

    // 4 frequencies in common, at 1, 1.1, 1.2 and 1.3 MHz.
    TMeasurement fourPoints = shorted;
    fourPoints.Points.resize(4);
    QTest::newRow("four shared frequencies")
        << open << fourPoints << TSweeps::Both << metres << TCableRefusal::TooFewFrequencies << 0.0;
    TMeasurement onePoint = open;
    onePoint.Points.resize(1);
    QTest::newRow("one point, open only")
        << onePoint << shorted << TSweeps::Open << metres << TCableRefusal::TooFewFrequencies << 0.0;

    const TMeasurement overOne = WithReflectionSize(open, 1.06, 97);
    QTest::newRow("|Gamma| 1.06, both")
        << overOne << shorted << TSweeps::Both << metres << TCableRefusal::ReflectionAboveOne << 0.0;
    QTest::newRow("|Gamma| 1.06, open only")
        << overOne << shorted << TSweeps::Open << metres << TCableRefusal::ReflectionAboveOne << 0.0;

    // 100 m at VF 0.84 is 0.79 of a half wave per MHz: read modulo a half
    // wave, the phase would seem to fall.
    const TLossyCable long100{.Ohms = 75, .VelocityFactor = 0.84, .K1 = 0.13, .K2 = 0, .Metres = 100};
    const TMeasurement longOpen = Sweep(long100, TEnd::Open, Noise, 1),
                       longShort = Sweep(long100, TEnd::Short, Noise, 1);
    QTest::newRow("100 m in 1 MHz steps, both") << longOpen << longShort << TSweeps::Both << Typed(long100)
                                                << TCableRefusal::PointsTooFarApart << 0.0;
    QTest::newRow("100 m in 1 MHz steps, open only")
        << longOpen << longShort << TSweeps::Open << Typed(long100) << TCableRefusal::PointsTooFarApart
        << 0.0;
    // 100 m of VF 0.66 is 1.01 half waves per MHz: the phase would seem to
    // grow slowly.
    const TLossyCable solid100{.Ohms = 50, .VelocityFactor = 0.66, .K1 = 0.4532, .K2 = 0.0089, .Metres = 100};
    QTest::newRow("100 m of VF 0.66 in 1 MHz steps, both")
        << Sweep(solid100, TEnd::Open, Noise, 1) << Sweep(solid100, TEnd::Short, Noise, 1) << TSweeps::Both
        << 100.0 << TCableRefusal::PointsTooFarApart << 0.0;

    // 1 m: the first resonance is at 299.79 x 0.84 / 4 = 63 MHz.
    const TLossyCable piece{.Ohms = 75, .VelocityFactor = 0.84, .K1 = 0.13, .K2 = 0, .Metres = 1};
    QTest::newRow("1 m, open only") << Sweep(piece, TEnd::Open, Noise) << shorted << TSweeps::Open
                                    << Typed(piece) << TCableRefusal::TooShortForOneSweep << 0.0;
    QTest::newRow("1 m, shorted only") << open << Sweep(piece, TEnd::Short, Noise) << TSweeps::Short
                                       << Typed(piece) << TCableRefusal::TooShortForOneSweep << 0.0;

    // The length typed ten times too long makes the velocity factor ten
    // times too large.
    QTest::newRow("length typed 10 times, both")
        << open << shorted << TSweeps::Both << 10 * metres << TCableRefusal::VelocityFactorOutOfRange << 8.4;
    QTest::newRow("length typed 10 times, open only")
        << open << shorted << TSweeps::Open << 10 * metres << TCableRefusal::VelocityFactorOutOfRange << 8.4;
    QTest::newRow("length typed 10 times, shorted only")
        << open << shorted << TSweeps::Short << 10 * metres << TCableRefusal::VelocityFactorOutOfRange << 8.4;
    QTest::newRow("length typed a tenth, both") << open << shorted << TSweeps::Both << metres / 10
                                                << TCableRefusal::VelocityFactorOutOfRange << 0.084;
    QTest::newRow("zero length") << open << shorted << TSweeps::Both << 0.0
                                 << TCableRefusal::VelocityFactorOutOfRange << 0.0;

    // A cable that shows gain, -0.05 sqrt(f) dB/100 ft over 15 m (an
    // analyser calibrated with a lossy open or short shows this): 0.4 dB of
    // round-trip gain at 30 MHz, with |Gamma| up to about 1.04.
    const TLossyCable gaining{.Ohms = 50, .VelocityFactor = 0.66, .K1 = -0.05, .K2 = 0, .Metres = 15};
    QTest::newRow("gain") << Sweep(gaining, TEnd::Open) << Sweep(gaining, TEnd::Short) << TSweeps::Both
                          << Typed(gaining) << TCableRefusal::NoPositiveLoss << 0.0;
}

void TestCableMeasure::refusals()
{
    QFETCH(TMeasurement, open);
    QFETCH(TMeasurement, shorted);
    QFETCH(TSweeps, which);
    QFETCH(double, metres);
    QFETCH(TCableRefusal, refusal);
    QFETCH(double, velocityFactorShown);

    const TCableMeasurement r = Measure(open, shorted, which, metres);
    QCOMPARE(Name(r.Refusal), Name(refusal));
    QVERIFY(!r.HasImpedance);
    QVERIFY(!r.HasLoss);
    QVERIFY(r.MHz.empty());
    QVERIFY(AllFinite(r));
    if (refusal == TCableRefusal::VelocityFactorOutOfRange)
        QVERIFY2(std::abs(r.VelocityFactor.Value - velocityFactorShown) <= 0.01 * velocityFactorShown,
                 Shown("VF", r.VelocityFactor.Value, velocityFactorShown));
}

// Damaged or absurd sweeps: a refusal or a result, never a crash or a
// number that is not finite.
void TestCableMeasure::hostileInputs_data()
{
    QTest::addColumn<TMeasurement>("open");
    QTest::addColumn<TMeasurement>("shorted");
    QTest::addColumn<TSweeps>("which");
    QTest::addColumn<TCableRefusal>("refusal");

    const TMeasurement empty;
    QTest::newRow("empty sweeps") << empty << empty << TSweeps::Both << TCableRefusal::TooFewFrequencies;
    QTest::newRow("empty open sweep") << empty << empty << TSweeps::Open << TCableRefusal::TooFewFrequencies;

    // A perfect open read at both ends: Zoc and Zsc infinite.
    TMeasurement allOpen = Sweep(Cable, TEnd::Open);
    for (TMeasuredPoint &p : allOpen.Points)
        p.Gamma = 1;
    QTest::newRow("Gamma 1 at both ends")
        << allOpen << allOpen << TSweeps::Both << TCableRefusal::TooFewFrequencies;
    QTest::newRow("Gamma 1, open only")
        << allOpen << allOpen << TSweeps::Open << TCableRefusal::TooShortForOneSweep;

    // The same sweep given twice: Zoc = Zsc, tanh(gamma l) = 1.
    const TMeasurement open = Sweep(Cable, TEnd::Open, Noise);
    QTest::newRow("open given as shorted")
        << open << open << TSweeps::Both << TCableRefusal::TooFewFrequencies;

    // Both ends read as the same capacitive loads at every frequency,
    // 10 - j100 and 20 - j50 ohms: a line of no positive phase.
    TMeasurement capacitive, alsoCapacitive;
    for (const TMeasuredPoint &p : open.Points) {
        capacitive.Points.push_back({p.MHz, (Complex(10, -100) - 50.0) / (Complex(10, -100) + 50.0)});
        alsoCapacitive.Points.push_back({p.MHz, (Complex(20, -50) - 50.0) / (Complex(20, -50) + 50.0)});
    }
    QTest::newRow("both ends capacitive")
        << capacitive << alsoCapacitive << TSweeps::Both << TCableRefusal::TooFewFrequencies;

    TMeasurement notANumber = open;
    notANumber.Points[100].Gamma = {std::numeric_limits<double>::quiet_NaN(), 0};
    QTest::newRow("a reflection not a number")
        << notANumber << notANumber << TSweeps::Open << TCableRefusal::ReflectionAboveOne;

    // Frequencies falling: only the first point is taken.
    TMeasurement falling = open;
    std::reverse(falling.Points.begin(), falling.Points.end());
    QTest::newRow("frequencies falling")
        << falling << falling << TSweeps::Open << TCableRefusal::TooFewFrequencies;

    // 100,001 points from 1 to 30 MHz.
    const double step = 29.0 / 100000;
    const TMeasurement hugeOpen = Sweep(Cable, TEnd::Open, Noise, step);
    const TMeasurement hugeShort = Sweep(Cable, TEnd::Short, Noise, step);
    QTest::newRow("100,001 points, both") << hugeOpen << hugeShort << TSweeps::Both << TCableRefusal::None;
    QTest::newRow("100,001 points, open only")
        << hugeOpen << hugeShort << TSweeps::Open << TCableRefusal::None;
}

void TestCableMeasure::hostileInputs()
{
    QFETCH(TMeasurement, open);
    QFETCH(TMeasurement, shorted);
    QFETCH(TSweeps, which);
    QFETCH(TCableRefusal, refusal);

    const TCableMeasurement r = Measure(open, shorted, which, Typed(Cable));
    QCOMPARE(Name(r.Refusal), Name(refusal));
    QVERIFY(AllFinite(r));
    if (refusal == TCableRefusal::None)
        QVERIFY2(Near(r.VelocityFactor.Value, 0.84, 0.005), Shown("VF", r.VelocityFactor.Value, 0.84));
}

QTEST_APPLESS_MAIN(TestCableMeasure)
#include "tst_cablemeasure.moc"
