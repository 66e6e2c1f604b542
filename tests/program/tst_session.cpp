// A long randomized user session on the real window. After every action the
// window must agree with itself: lists on catalogue rows, boxes within their
// limits, and results that are the lengths the boxes' values give, or none.
//
// The expected lengths come from the line equation, not from the program's
// formula: looking from the junction of the two sections, the load seen
// through l1 of Z0 must be the complex conjugate of Z0 seen through l2 of Z1.
// A Z0 line only turns the reflection coefficient, so l2 is where
// |Gamma(Z0 through l2 of Z1)| reaches |Gamma(load)|, found by bisection, and
// l1 is the turn that brings Gamma(load) onto the conjugate of that Gamma.
// Such a match exists exactly when the load's SWR on Z0 is at most (Z1/Z0)^2
// or its inverse.
//
// The program's own modal boxes are answered as they appear.
// SESSION_SEED=<n> replays a session; a failure prints its seed and actions.
#include "tests/support/windowdriver.h"

#include "calc/cables/coax.h"
#include "calc/core/constants.h"

#include <QRandomGenerator>
#include <complex>
#include <numbers>

namespace {

using Complex = std::complex<double>;
constexpr double Pi = std::numbers::pi;

struct TLimits {
    const char *box;
    double lower, upper;
};
const TLimits Limits[] = {{"fseFreq", 1, 30},       {"fseRL", 10, 600},
                          {"fseXL", -600, 600},     {"fseZ1", 1, 600},
                          {"fseZ0", 1, 600},        {"fseVelocity1", 0.1, 1},
                          {"fseVelocity0", 0.1, 1}};

struct TLineBoxes {
    const char *list, *impedance, *velocity;
};
const TLineBoxes Lines[] = {{"cbZ1", "fseZ1", "fseVelocity1"}, {"cbZ0", "fseZ0", "fseVelocity0"}};

struct TExpected {
    bool matchable = false;
    bool borderline = false; // too close to the edge of matchability to call
    double l2 = 0, l1 = 0;
    bool l1Ambiguous = false; // l1 at a quarter wave, where its sign is arbitrary
};

Complex Reflection(Complex z, double z0)
{
    return (z - z0) / (z + z0);
}

TExpected Expect(double z0, double z1, double rl, double xl, double vf0, double vf1, double mhz)
{
    TExpected e;
    const Complex gammaLoad = Reflection({rl, xl}, z0);
    const double swr = (1 + std::abs(gammaLoad)) / (1 - std::abs(gammaLoad));
    const double n = z1 / z0;
    const double limit = std::max(n * n, 1 / (n * n));
    if (z1 == z0)
        return e;
    if (std::abs(swr - limit) <= 1e-9 * limit || std::abs(gammaLoad) < 1e-12) {
        e.borderline = true;
        return e;
    }
    if (swr > limit)
        return e;
    e.matchable = true;

    // Z0 seen through a Z1 section of electrical length theta.
    const auto gammaBack = [&](double theta) {
        const Complex j(0, 1);
        const double t = std::tan(theta);
        return Reflection(z1 * (z0 + j * z1 * t) / (z1 + j * z0 * t), z0);
    };
    double lo = 0, hi = Pi / 2;
    for (int i = 0; i < 200 && hi - lo > 1e-15; ++i) {
        const double mid = (lo + hi) / 2;
        (std::abs(gammaBack(mid)) < std::abs(gammaLoad) ? lo : hi) = mid;
    }
    const double theta2 = (lo + hi) / 2;
    // Gamma(load) e^{-2j theta1} = conj(gammaBack(theta2)); theta1 in (-pi/2, pi/2).
    double theta1 = (std::arg(gammaBack(theta2)) + std::arg(gammaLoad)) / 2;
    while (theta1 > Pi / 2)
        theta1 -= Pi;
    while (theta1 <= -Pi / 2)
        theta1 += Pi;
    e.l1Ambiguous = Pi / 2 - std::abs(theta1) < 1e-6;

    const double lambda = SpeedOfLightMetresPerMicrosecond / mhz;
    e.l2 = lambda * theta2 / (2 * Pi) * vf1;
    e.l1 = lambda * theta1 / (2 * Pi) * vf0;
    return e;
}

// "9.799m" or "9,799m" to metres.
std::optional<double> Metres(QString caption)
{
    if (!caption.endsWith(u'm'))
        return std::nullopt;
    caption.chop(1);
    bool ok = false;
    const double value = caption.replace(u',', u'.').toDouble(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// Half the time a number within the box's limits, written with either
// separator; otherwise a jumble of digits, separators, signs and letters.
QString RandomText(QRandomGenerator &random, const TLimits &box)
{
    if (random.bounded(2)) {
        const double value = box.lower + random.generateDouble() * (box.upper - box.lower);
        QString text = QString::number(value, 'f', random.bounded(4));
        return random.bounded(2) ? text : text.replace(u'.', u',');
    }
    static const QStringList pieces{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                                    "0", "1", "5", ".", ",", "-", "+", "e", "x", "a",
                                    "nan", "inf"};
    QString text;
    const int length = 1 + random.bounded(6);
    for (int i = 0; i < length; ++i)
        text += pieces[random.bounded(pieces.size())];
    return text;
}

QString RandomAction(QRandomGenerator &random)
{
    const TLimits &box = Limits[random.bounded(int(std::size(Limits)))];
    switch (random.bounded(10)) {
    case 0:
    case 1:
    case 2:
        return QStringLiteral("pick %1 %2").arg(Lines[random.bounded(2)].list).arg(random.bounded(45));
    case 3:
    case 4:
    case 5:
    case 6:
        return QStringLiteral("type %1 %2%3")
            .arg(box.box, RandomText(random, box), random.bounded(2) ? "" : " unfinished");
    default: {
        static const char *const keys[] = {"Up", "Down", "PageUp", "PageDown"};
        return QStringLiteral("press %1 %2 %3").arg(box.box, keys[random.bounded(4)]).arg(1 + random.bounded(3));
    }
    }
}

// Every box's value at full precision, for a failure message.
QString Values(const TWindowDriver &driver)
{
    QStringList values;
    for (const TLimits &l : Limits)
        values << QStringLiteral("%1=%2").arg(l.box).arg(driver.box(l.box)->value(), 0, 'g', 17);
    return values.join(u' ');
}

} // namespace

class TestSession : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QuietPlatformNotices(); }
    void randomSession();

private:
    QString Check(TWindowDriver &driver, bool resultsCurrent);
    int resultsChecked = 0;
};

QString TestSession::Check(TWindowDriver &driver, bool resultsCurrent)
{
    for (const TLimits &l : Limits) {
        const double v = driver.box(l.box)->value();
        if (!std::isfinite(v) || v < l.lower || v > l.upper)
            return QStringLiteral("%1 holds %2").arg(l.box).arg(v);
    }
    for (const TLineBoxes &line : Lines) {
        const int k = driver.list(line.list)->currentIndex();
        if (k < 0 || k >= CoaxCount)
            return QStringLiteral("%1 on row %2").arg(line.list).arg(k);
        const TCoax &cable = CoaxTable[k];
        if (k >= 1 && (driver.box(line.impedance)->value() != cable.Impedance
                       || driver.box(line.velocity)->value() != cable.VelocityFactor))
            return QStringLiteral("%1 shows %2 but the boxes hold %3 and %4")
                .arg(line.list, driver.list(line.list)->currentText())
                .arg(driver.box(line.impedance)->value())
                .arg(driver.box(line.velocity)->value());
    }
    const TWorkingValues &w = driver.window.WorkingValues();
    const double z0 = driver.box("fseZ0")->value(), z1 = driver.box("fseZ1")->value(),
                 rl = driver.box("fseRL")->value(), xl = driver.box("fseXL")->value(),
                 vf0 = driver.box("fseVelocity0")->value(), vf1 = driver.box("fseVelocity1")->value();
    if (QList<double>{w.Z0, w.Z1, w.RL, w.XL, w.VF0, w.VF1} != QList<double>{z0, z1, rl, xl, vf0, vf1})
        return QStringLiteral("working values differ from the boxes");
    if (!resultsCurrent)
        return {};

    const TExpected e = Expect(z0, z1, rl, xl, vf0, vf1, driver.box("fseFreq")->value());
    const QString l2 = driver.caption("Label2"), l1 = driver.caption("Label4");
    if (e.borderline)
        return {};
    if (!e.matchable)
        return l2.isEmpty() && l1.isEmpty() ? QString()
                                            : QStringLiteral("refusable, but shows %1 %2").arg(l2, l1);
    const auto shown2 = Metres(l2), shown1 = Metres(l1);
    if (!shown2 || !shown1)
        return QStringLiteral("matchable, but shows \"%1\" \"%2\"").arg(l2, l1);
    const auto close = [](double shown, double exact) {
        return std::abs(shown - exact) <= 0.0005 + 1e-9 * (1 + std::abs(exact));
    };
    ++resultsChecked;
    if (!close(*shown2, e.l2) || (!e.l1Ambiguous && !close(*shown1, e.l1)))
        return QStringLiteral("shows %1 %2 where the line equation gives %3 %4 for %5")
            .arg(l2, l1)
            .arg(e.l2, 0, 'f', 6)
            .arg(e.l1, 0, 'f', 6)
            .arg(Values(driver));
    return {};
}

void TestSession::randomSession()
{
    QLocale::setDefault(QLocale::c());
    bool seeded = false;
    const quint32 seed = qEnvironmentVariableIntValue("SESSION_SEED", &seeded);
    const quint32 used = seeded ? seed : 20261215u;
    QRandomGenerator random(used);
    const int actions = 2500;

    TWindowDriver driver(true);
    QStringList log;
    bool resultsCurrent = true;
    for (int i = 0; i < actions; ++i) {
        const QString action = RandomAction(random);
        log << action;
        const auto before = std::pair(driver.errors.size(), driver.refusals.size());
        const QList<double> valuesBefore = [&] {
            QList<double> v;
            for (const TLimits &l : Limits)
                v << driver.box(l.box)->value();
            return v;
        }();
        driver.run(action);
        QList<double> valuesAfter;
        for (const TLimits &l : Limits)
            valuesAfter << driver.box(l.box)->value();

        // After an arithmetic error the results are those of the last good
        // calculation; they are current again once a change recalculates.
        if (driver.errors.size() != before.first)
            resultsCurrent = false;
        else if (valuesAfter != valuesBefore || action.startsWith(u"pick")
                 || driver.refusals.size() != before.second)
            resultsCurrent = true;

        const QString fault = Check(driver, resultsCurrent);
        if (!fault.isEmpty())
            QFAIL(qPrintable(QStringLiteral("seed %1, action %2: %3\nactions:\n  %4")
                                 .arg(used).arg(i + 1).arg(fault, log.join(u"\n  "))));
    }
    qInfo("seed %u: %d actions, %d results checked, %lld refusals, %lld errors", used, actions,
          resultsChecked, qint64(driver.refusals.size()), qint64(driver.errors.size()));
    // A session that shows lengths now and then has been checked against the
    // line equation, not only run: a random mix of actions keeps about a
    // third of the designs matchable (913 of 2500 with the default seed).
    QVERIFY2(resultsChecked >= actions / 10,
             qPrintable(QStringLiteral("only %1 of %2 results were checked").arg(resultsChecked).arg(actions)));
}

QTEST_MAIN(TestSession)
#include "tst_session.moc"
