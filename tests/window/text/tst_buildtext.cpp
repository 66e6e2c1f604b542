// A design to build in words: where it came from, its lines and load, the
// cut list's cells, the cut's tolerance and the tolerance sentence, in the
// C locale and under a decimal comma.
#include "window/text/buildtext.h"

#include <QtTest>

#include <limits>

Q_DECLARE_METATYPE(TBuildDesign)
Q_DECLARE_METATYPE(TCutTolerance)

namespace {

const QLocale German(QLocale::German, QLocale::Germany);

// Catalogue rows: RG-6, RG-58A (8259), RG-59 (8241), RG-59B (8263),
// RG-133A (no loss figure) and Twin lead (300 ohm).
constexpr int Rg6 = 1, Rg58A = 20, Rg59 = 24, Rg59B = 26, Rg133A = 31, TwinLead = 42;

TLineChoice Row(int index)
{
    return *CatalogueLine(index);
}

// A design of the band design's 40 m preset (index 3), unless changed.
TBuildDesign Design()
{
    TBuildDesign design;
    design.Z0Line = Row(Rg58A);
    design.Z1Line = Row(TwinLead);
    design.L2Metres = 17.280;
    design.L1Metres = 2.063;
    design.Load.Typed = Complex(25, -3.5);
    design.Band = {7.0, 7.3};
    design.Origin.Source = TBuildSource::BandDesign;
    design.Origin.Solution = -1;
    design.Origin.Preset = 3;
    return design;
}

TCutTolerance Cut(TCutToleranceKind kind, double metres = 0)
{
    TCutTolerance cut;
    cut.Kind = kind;
    cut.Metres = metres;
    return cut;
}

} // namespace

class TestBuildText : public QObject {
    Q_OBJECT

private slots:
    void from_data();
    void from();
    void lines_data();
    void lines();
    void cutTolerance_data();
    void cutTolerance();
    void cutListCells();
    void tolerance_data();
    void tolerance();
    void drawingLength();
};

// The line at the top: the band design's row with its band and cable (and
// the row's other cables), the main window's solution among its rows, a
// band of the user's own, the details' and the main window's solutions.
void TestBuildText::from_data()
{
    QTest::addColumn<TBuildDesign>("design");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");

    QTest::newRow("a band row") << Design() << QLocale::c()
                                << "Band design, 40 m (7.000 to 7.300 MHz): Twin lead (300 ohm)";
    TBuildDesign several = Design();
    several.Z1Line = Row(Rg59);
    several.Origin.OtherLines = {Row(Rg59B), Row(Rg133A)};
    QTest::newRow("a row of three cables") << several << QLocale::c()
                                           << "Band design, 40 m (7.000 to 7.300 MHz): RG-59 (8241); the same lengths "
                                              "serve RG-59B (8263), RG-133A";
    TBuildDesign now = Design();
    now.Z1Line = Row(Rg6);
    now.Origin.Solution = 1;
    now.Origin.FreqMHz = 7.1;
    QTest::newRow("the main window's solution 2") << now << QLocale::c()
                                                  << "Band design, 40 m (7.000 to 7.300 MHz): solution 2 now, RG-6";
    TBuildDesign own = Design();
    own.Band = {7.05, 7.15};
    own.Origin.Preset.reset();
    QTest::newRow("a band of the user's own") << own << QLocale::c()
                                              << "Band design, 7.050 to 7.150 MHz: Twin lead (300 ohm)";
    QTest::newRow("decimal comma") << own << German << "Band design, 7,050 to 7,150 MHz: Twin lead (300 ohm)";
    TBuildDesign details = Design();
    details.Origin = {TBuildSource::Details, 1, 7.1, 3, {}};
    QTest::newRow("the details") << details << QLocale::c() << "Design details, solution 2, 7.100 MHz";
    TBuildDesign main = Design();
    main.Origin = {TBuildSource::MainWindow, 0, 3.7, std::nullopt, {}};
    QTest::newRow("the main window") << main << QLocale::c() << "Main window, solution 1, 3.700 MHz";
    QTest::newRow("the main window, decimal comma") << main << German << "Main window, solution 1, 3,700 MHz";
}

void TestBuildText::from()
{
    QFETCH(TBuildDesign, design);
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QCOMPARE(BuildFromText(design, locale), text);
}

// Both lines, the load typed or measured, and the lines' loss as worked with.
void TestBuildText::lines_data()
{
    QTest::addColumn<TBuildDesign>("design");
    QTest::addColumn<bool>("lossy");
    QTest::addColumn<QStringList>("lines");

    const QString z0 = "Z0 line (feed line and ℓ1): RG-58A (8259), 50 Ω, velocity factor 0.66";
    const QString z1 = "Z1 line (ℓ2): Twin lead (300 ohm), 300 Ω, velocity factor 0.82";
    const QString typed = "Load: 25.0 - j3.5 Ω, typed, held constant across the band";
    QTest::newRow("lossy, both figures known")
        << Design() << true
        << QStringList{z0, z1, typed, "Lossy lines, through each cable's loss figure."};
    QTest::newRow("lossless") << Design() << false << QStringList{z0, z1, typed, "Lossless lines."};
    TBuildDesign unknown = Design();
    unknown.Z1Line = Row(Rg133A);
    QTest::newRow("one figure unknown")
        << unknown << true
        << QStringList{z0, "Z1 line (ℓ2): RG-133A, 95 Ω, velocity factor 0.66", typed,
                       "Lossy lines, through the loss figure of RG-58A (8259); no loss figure for RG-133A: computed "
                       "lossless."};
    TBuildDesign own = Design();
    own.Z0Line = UserDefinedLine(52.5, 0.7);
    own.Z1Line = UserDefinedLine(52.5, 0.7);
    QTest::newRow("no figure at all, one name")
        << own << true
        << QStringList{"Z0 line (feed line and ℓ1): User defined, 52.5 Ω, velocity factor 0.70",
                       "Z1 line (ℓ2): User defined, 52.5 Ω, velocity factor 0.70", typed,
                       "Lossless lines: no loss figure for User defined."};
    TBuildDesign measured = Design();
    auto sweep = std::make_shared<TMeasurement>();
    sweep->Points = {{6.8, {0.1, 0}}, {7.0, {0.2, 0}}, {7.6, {0.1, 0.1}}};
    measured.Load.Measurement = sweep;
    measured.Load.MeasurementName = "dipole.s1p";
    QTest::newRow("measured")
        << measured << false
        << QStringList{z0, z1, "Load: measured, dipole.s1p (3 points, 6.800 to 7.600 MHz)", "Lossless lines."};
}

void TestBuildText::lines()
{
    QFETCH(TBuildDesign, design);
    QFETCH(bool, lossy);
    QFETCH(QStringList, lines);
    QCOMPARE(BuildLineTexts(design, lossy, QLocale::c()), lines);
}

// The last column of the cut list.
void TestBuildText::cutTolerance_data()
{
    QTest::addColumn<TCutTolerance>("cut");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");

    QTest::newRow("7 mm") << Cut(TCutToleranceKind::Within, 0.007) << QLocale::c() << "0.7";
    QTest::newRow("13.4 cm") << Cut(TCutToleranceKind::Within, 0.134) << QLocale::c() << "13.4";
    QTest::newRow("nothing at all") << Cut(TCutToleranceKind::Within, 0) << QLocale::c() << "0.0";
    QTest::newRow("decimal comma") << Cut(TCutToleranceKind::Within, 0.007) << German << "0,7";
    QTest::newRow("beyond the search") << Cut(TCutToleranceKind::Beyond) << QLocale::c() << "over 20 cm";
    QTest::newRow("the design over the limit")
        << Cut(TCutToleranceKind::DesignExceeds) << QLocale::c() << "none: the design exceeds the limit";
}

void TestBuildText::cutTolerance()
{
    QFETCH(TCutTolerance, cut);
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QCOMPARE(CutToleranceText(cut, locale), text);
}

// A row of the cut list; an electrical length that is not a number is left out.
void TestBuildText::cutListCells()
{
    QCOMPARE(CutListCells(Row(TwinLead), 17.280, 181.44, Cut(TCutToleranceKind::Beyond), QLocale::c()),
             (QStringList{"Twin lead (300 ohm)", "17.280", "56 ft 8 3/8 in", "181.4", "over 20 cm"}));
    QCOMPARE(CutListCells(Row(Rg58A), 2.063, std::numeric_limits<double>::quiet_NaN(),
                          Cut(TCutToleranceKind::Within, 0.012), German),
             (QStringList{"RG-58A (8259)", "2,063", "6 ft 9 1/4 in", "", "1,2"}));
}

// The sentence, with the worst case rounded up to a figure it stays under
// and the design's own worst rounded.
void TestBuildText::tolerance_data()
{
    QTest::addColumn<double>("cutMetres");
    QTest::addColumn<double>("vf");
    QTest::addColumn<double>("worst");
    QTest::addColumn<double>("designed");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");

    QTest::newRow("1 cm and 1 %") << 0.01 << 0.01 << 1.6034 << 1.5234 << QLocale::c()
                                  << "Cut to ±1.0 cm, with velocity factors within ±1 %, the worst SWR in the band "
                                     "stays under 1.61 (1.52 as designed).";
    QTest::newRow("exactly a hundredth: the next one")
        << 0.01 << 0.01 << 1.61 << 1.52 << QLocale::c()
        << "Cut to ±1.0 cm, with velocity factors within ±1 %, the worst SWR in the band stays under 1.62 (1.52 as "
           "designed).";
    QTest::newRow("a hundredth that rounds below itself")
        << 0.01 << 0.01 << 1.15 << 1.1 << QLocale::c()
        << "Cut to ±1.0 cm, with velocity factors within ±1 %, the worst SWR in the band stays under 1.16 (1.10 as "
           "designed).";
    QTest::newRow("half a percent, 2.5 cm")
        << 0.025 << 0.005 << 1.2 << 1.1 << QLocale::c()
        << "Cut to ±2.5 cm, with velocity factors within ±0.5 %, the worst SWR in the band stays under 1.21 (1.10 as "
           "designed).";
    QTest::newRow("no tolerance") << 0.0 << 0.0 << 1.1049 << 1.1049 << QLocale::c()
                                  << "Cut to ±0.0 cm, with velocity factors within ±0 %, the worst SWR in the band "
                                     "stays under 1.11 (1.10 as designed).";
    QTest::newRow("decimal comma") << 0.01 << 0.015 << 1.6034 << 1.5234 << German
                                   << "Cut to ±1,0 cm, with velocity factors within ±1,5 %, the worst SWR in the band "
                                      "stays under 1,61 (1,52 as designed).";
    QTest::newRow("no bound") << 0.2 << 0.05 << std::numeric_limits<double>::infinity() << 3.2 << QLocale::c()
                              << "Cut to ±20.0 cm, with velocity factors within ±5 %, the worst SWR in the band has "
                                 "no bound (3.20 as designed).";
}

void TestBuildText::tolerance()
{
    QFETCH(double, cutMetres);
    QFETCH(double, vf);
    QFETCH(double, worst);
    QFETCH(double, designed);
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QCOMPARE(ToleranceText({cutMetres, vf}, worst, designed, locale), text);
}

void TestBuildText::drawingLength()
{
    QCOMPARE(DrawingLengthText("\u2113" "2", 17.280, QLocale::c()), QStringLiteral("ℓ2 = 17.280 m\n56 ft 8 3/8 in"));
    QCOMPARE(DrawingLengthText("\u2113" "1", 2.063, German), QStringLiteral("ℓ1 = 2,063 m\n6 ft 9 1/4 in"));
}

QTEST_APPLESS_MAIN(TestBuildText)
#include "tst_buildtext.moc"
