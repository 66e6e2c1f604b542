// A measured cable in words: why a measurement is refused, the results
// table's cells, what the results rest on, what each Use button gives, and a
// sweep's file. The measurements are made up by hand, so the numbers each
// text must show can be read off them.
#include "window/text/cabletext.h"

#include <QtTest>

namespace {

TCableMeasurement Refused(TCableRefusal why, double velocityFactor = 0)
{
    TCableMeasurement m;
    m.Refusal = why;
    m.VelocityFactor.Value = velocityFactor;
    return m;
}

// Both sweeps: 291 frequencies from 1 to 30 MHz.
TCableMeasurement BothSweeps()
{
    TCableMeasurement m;
    m.HasImpedance = true;
    m.HasLoss = true;
    m.VelocityFactor = {0.8412, 0.8234, 0.8437};
    m.Impedance = {75.64, 74.81, 75.86};
    m.K1 = 0.12996;
    m.K2 = 0.00021;
    m.Frequencies = 291;
    for (int k = 0; k <= 290; ++k)
        m.MHz.push_back(1 + 0.1 * k);
    return m;
}

TCableMeasurement TooShortForLoss()
{
    TCableMeasurement m = BothSweeps();
    m.HasLoss = false;
    m.TooShortForLoss = true;
    m.K1 = m.K2 = 0;
    return m;
}

// One sweep: 9 resonances from 3.117 to 28.25 MHz.
TCableMeasurement OneSweep(int resonances = 9)
{
    TCableMeasurement m;
    m.VelocityFactor = {0.8406, 0.8391, 0.8412};
    m.Frequencies = resonances;
    m.MHz = resonances == 1 ? std::vector<double>{25.2} : std::vector<double>{3.117, 28.25};
    return m;
}

} // namespace

Q_DECLARE_METATYPE(TCableMeasurement)
Q_DECLARE_METATYPE(std::optional<TCableMeasurement>)
Q_DECLARE_METATYPE(std::optional<TLineInUse>)

namespace {

// The lines of a twin-lead design, as the main window has them.
const TLineInUse TwinLeadZ1{false, 300, QStringLiteral("Twin lead (300 ohm)")};
const TLineInUse CoaxZ0{true, 50, QStringLiteral("RG-58A (8259)")};

} // namespace

class TestCableText : public QObject {
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale::c()); }

    void refusals_data();
    void refusals();
    void cells_data();
    void cells();
    void frequencies_data();
    void frequencies();
    void useToolTips_data();
    void useToolTips();
    void sweep();
    void nominalToolTips();
};

// One line for each refusal, with the limits it was held to; the velocity
// factor that came out where the length is most likely wrong.
void TestCableText::refusals_data()
{
    QTest::addColumn<TCableMeasurement>("measured");
    QTest::addColumn<QString>("expected"); // a pattern

    QTest::newRow("none") << BothSweeps() << "^$";
    QTest::newRow("no sweep") << Refused(TCableRefusal::NoSweep) << "^no sweep to measure: .*open-end.*short-end";
    QTest::newRow("too few frequencies") << Refused(TCableRefusal::TooFewFrequencies)
                                         << "^too few frequencies from 1 to 30 MHz: .* at least 5\\b";
    QTest::newRow("reflection above one") << Refused(TCableRefusal::ReflectionAboveOne)
                                          << "\\(\\|Γ\\| above 1\\.05\\)";
    QTest::newRow("points too far apart")
        << Refused(TCableRefusal::PointsTooFarApart) << "^points too far apart for a cable this long$";
    QTest::newRow("too short for one sweep")
        << Refused(TCableRefusal::TooShortForOneSweep)
        << "^too short for one sweep; measure open and short, or a longer piece$";
    QTest::newRow("velocity factor 8.4") << Refused(TCableRefusal::VelocityFactorOutOfRange, 8.3951)
                                         << "^velocity factor 8\\.395 is outside 0\\.1 to 1: is the length right\\?$";
    QTest::newRow("velocity factor 0.084") << Refused(TCableRefusal::VelocityFactorOutOfRange, 0.0838)
                                           << "^velocity factor 0\\.084 is outside 0\\.1 to 1: ";
    QTest::newRow("no positive loss") << Refused(TCableRefusal::NoPositiveLoss)
                                      << "^the cable shows no loss \\(k1 of 0 or less after the fit\\)";
}

void TestCableText::refusals()
{
    QFETCH(TCableMeasurement, measured);
    QFETCH(QString, expected);
    const QString text = CableRefusalText(measured, QLocale::c());
    QVERIFY2(QRegularExpression(expected).match(text).hasMatch(), qPrintable(text));
    QVERIFY(!text.contains(u'\n'));
}

// Rows: velocity factor, impedance, k1, k2; columns: value, lowest, highest.
// With one sweep the impedance row says what the line keeps.
void TestCableText::cells_data()
{
    QTest::addColumn<TCableMeasurement>("measured");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("rows"); // each row's cells joined by " | "
    QTest::addColumn<std::optional<TLineInUse>>("line");

    const std::optional<TLineInUse> none;
    const QStringList both{"0.841 | 0.823 | 0.844", "75.6 | 74.8 | 75.9", "0.1300 | — | —", "0.0002 | — | —"};
    QTest::newRow("both sweeps") << BothSweeps() << "C" << both << none;
    QTest::newRow("both sweeps, German") << BothSweeps() << "de_DE"
                                         << QStringList{"0,841 | 0,823 | 0,844", "75,6 | 74,8 | 75,9",
                                                        "0,1300 | — | —", "0,0002 | — | —"}
                                         << none;
    QTest::newRow("both sweeps, a line given") << BothSweeps() << "C" << both << std::optional(TwinLeadZ1);
    QTest::newRow("too short for its loss")
        << TooShortForLoss() << "C"
        << QStringList{"0.841 | 0.823 | 0.844", "75.6 | 74.8 | 75.9", "too short to measure its loss |  | ",
                       "too short to measure its loss |  | "}
        << none;
    const auto oneSweep = [](const char *impedance) {
        return QStringList{"0.841 | 0.839 | 0.841", QString::fromUtf8(impedance) + " |  | ",
                           "needs both sweeps |  | ", "needs both sweeps |  | "};
    };
    QTest::newRow("one sweep") << OneSweep() << "C" << oneSweep("needs both sweeps") << none;
    QTest::newRow("one sweep, the Z1 line of twin lead")
        << OneSweep() << "C" << oneSweep("not measured: the Z1 line keeps its own, 300 Ω (Twin lead (300 ohm))")
        << std::optional(TwinLeadZ1);
    QTest::newRow("one sweep, the Z0 line")
        << OneSweep() << "C" << oneSweep("not measured: the Z0 line keeps its own, 50 Ω (RG-58A (8259))")
        << std::optional(CoaxZ0);
    QTest::newRow("refused") << Refused(TCableRefusal::TooShortForOneSweep) << "C"
                             << QStringList(4, QStringLiteral(" |  | ")) << none;
}

void TestCableText::cells()
{
    QFETCH(TCableMeasurement, measured);
    QFETCH(QString, locale);
    QFETCH(QStringList, rows);
    QFETCH(std::optional<TLineInUse>, line);
    QStringList shown;
    for (const QStringList &row : CableCells(measured, line ? &*line : nullptr, QLocale(locale)))
        shown << row.join(QStringLiteral(" | "));
    QCOMPARE(shown, rows);
}

void TestCableText::frequencies_data()
{
    QTest::addColumn<TCableMeasurement>("measured");
    QTest::addColumn<QString>("expected");
    QTest::newRow("both sweeps") << BothSweeps() << "291 frequencies, 1.000 to 30.000 MHz";
    QTest::newRow("one sweep") << OneSweep() << "9 resonances, 3.117 to 28.250 MHz";
    QTest::newRow("one resonance") << OneSweep(1) << "1 resonance, at 25.200 MHz";
    QTest::newRow("refused") << Refused(TCableRefusal::TooShortForOneSweep) << "";
}

void TestCableText::frequencies()
{
    QFETCH(TCableMeasurement, measured);
    QFETCH(QString, expected);
    QCOMPARE(FrequenciesText(measured, QLocale::c()), expected);
}

// What each Use button gives, the numbers as the main window's boxes keep
// them: 75.64 ohms as 76, a velocity factor of 0.8412 as 0.84.
void TestCableText::useToolTips_data()
{
    QTest::addColumn<bool>("z0Line");
    QTest::addColumn<std::optional<TCableMeasurement>>("measured");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<std::optional<TLineInUse>>("line");
    const std::optional<TLineInUse> none;

    QTest::newRow("both sweeps, Z1")
        << false << std::optional(BothSweeps())
        << "The Z1 section takes the measured impedance, 76 Ω, velocity factor, 0.84, and loss, k1 0.1300 and "
           "k2 0.0002"
        << std::optional(TwinLeadZ1);
    QTest::newRow("too short for its loss, Z0")
        << true << std::optional(TooShortForLoss())
        << "The Z0 line takes the measured impedance, 76 Ω, and velocity factor, 0.84; this piece is too short "
           "to measure its loss"
        << none;
    QTest::newRow("one sweep, Z0") << true << std::optional(OneSweep())
                                   << "The Z0 line takes only the measured velocity factor, 0.84: one sweep gives "
                                      "no impedance or loss"
                                   << none;
    QTest::newRow("one sweep, Z0, its line known")
        << true << std::optional(OneSweep())
        << "The Z0 line takes only the measured velocity factor, 0.84: one sweep gives no impedance or loss, and "
           "the Z0 line keeps its own, 50 Ω (RG-58A (8259))"
        << std::optional(CoaxZ0);
    QTest::newRow("one sweep, Z1 of twin lead")
        << false << std::optional(OneSweep())
        << "The Z1 section takes only the measured velocity factor, 0.84: one sweep gives no impedance or loss, "
           "and the Z1 line keeps its own, 300 Ω (Twin lead (300 ohm))"
        << std::optional(TwinLeadZ1);
    const QString nothing = QStringLiteral("The Z1 section takes what is measured here, once a sweep gives a result");
    QTest::newRow("refused") << false << std::optional(Refused(TCableRefusal::NoPositiveLoss)) << nothing
                             << std::optional(TwinLeadZ1);
    QTest::newRow("no measurement") << false << std::optional<TCableMeasurement>() << nothing << none;
}

void TestCableText::useToolTips()
{
    QFETCH(bool, z0Line);
    QFETCH(std::optional<TCableMeasurement>, measured);
    QFETCH(QString, expected);
    QFETCH(std::optional<TLineInUse>, line);
    QCOMPARE(UseToolTip(z0Line, measured ? &*measured : nullptr, line ? &*line : nullptr, QLocale::c()), expected);
}

void TestCableText::sweep()
{
    TMeasurement measured;
    measured.Points = {{1.0, {}}, {15.5, {}}, {30.0, {}}};
    QCOMPARE(SweepText(QStringLiteral("open.s1p"), measured, QLocale::c()), "open.s1p: 3 points, 1.000 to 30.000 MHz");
    QCOMPARE(SweepText(QStringLiteral("empty.s1p"), TMeasurement{}, QLocale::c()), "empty.s1p: no points");
}

// A nominal entry's tooltip: the catalogue's impedance and velocity factor.
void TestCableText::nominalToolTips()
{
    QCOMPARE(NominalToolTip(CoaxTable[1], QLocale::c()), "75 Ω, velocity factor 0.75");     // RG-6
    QCOMPARE(NominalToolTip(CoaxTable[20], QLocale::c()), "50 Ω, velocity factor 0.66");    // RG-58A (8259)
    QCOMPARE(NominalToolTip(CoaxTable[20], QLocale(QStringLiteral("de_DE"))), "50 Ω, velocity factor 0,66");
    QCOMPARE(NominalToolTip(CoaxTable[0], QLocale::c()), "no impedance or velocity factor of its own");
}

QTEST_APPLESS_MAIN(TestCableText)
#include "tst_cabletext.moc"
