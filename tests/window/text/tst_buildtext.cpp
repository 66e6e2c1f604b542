// A design to build in words: where it came from, its lines and load, the
// cut list's cells, the cut's tolerance and the tolerance sentence, in the
// C locale and under a decimal comma.
#include "window/text/buildtext.h"

#include <QtTest>

#include <limits>

// Checks the exact wording that the functions of buildtext.h give for a design to build. A slot
// whose name ends in _data fills a table of rows, and Qt Test then runs the slot of the same name
// once for each row, which fetches the columns by name and compares the finished text. The helpers
// in the unnamed namespace make plain inputs, and the rows change copies of them, so a row shows
// just what its case depends on. The structs are declared as metatypes because a test table can
// store only types that Qt's meta-type system knows. Locales are passed in explicitly, so the
// results don't depend on the machine's settings.
Q_DECLARE_METATYPE(TBuildDesign)
Q_DECLARE_METATYPE(TCutTolerance)
Q_DECLARE_METATYPE(TTrimFit)
Q_DECLARE_METATYPE(TTrimAdvice)

namespace {

// Stands for the locales with a decimal comma. The expected texts differ from the C locale's in
// that sign alone; the words stay English.
const QLocale German(QLocale::German, QLocale::Germany);

// Catalogue rows: RG-6, RG-58A (8259), RG-59 (8241), RG-59B (8263),
// RG-133A (no loss figure) and Twin lead (300 ohm).
constexpr int Rg6 = 1, Rg58A = 20, Rg59 = 24, Rg59B = 26, Rg133A = 31, TwinLead = 42;

// Copies a catalogue row, so a test can put it in a design freely. The result of the lookup is
// dereferenced unchecked, so the index has to be one the catalogue holds. The indexes are
// positions: rows inserted earlier in the catalogue shift them, and the cable names in the
// expected texts then stop matching.
TLineChoice Row(int index)
{
    return *CatalogueLine(index);
}

// A design of the band design's 40 m preset (index 3), unless changed.
TBuildDesign Design()
{
    // The common starting point for the from and lines tables. Many expected strings spell out its
    // figures, so a change here has to be carried into them.
    TBuildDesign design;
    design.Z0Line = Row(Rg58A);
    design.Z1Line = Row(TwinLead);
    design.L2Metres = 17.280;
    design.L1Metres = 2.063;
    design.Load.Typed = Complex(25, -3.5);
    design.Band = {7.0, 7.3};
    design.Origin.Source = TBuildSource::BandDesign;
    // Solution counts from zero, and -1 stands for no solution: the text then ends with the name
    // of the Z1 line instead of "solution 2 now".
    design.Origin.Solution = -1;
    design.Origin.Preset = 3;
    return design;
}

TCutTolerance Cut(TCutToleranceKind kind, double metres = 0)
{
    // The length matters to the kind Within alone; the texts expected for the other kinds hold no
    // measured figure, so their rows leave it at 0.
    TCutTolerance cut;
    cut.Kind = kind;
    cut.Metres = metres;
    return cut;
}

// As a standard error it marks a length that the sweep cannot tell, and as a worst SWR (written
// out in the tolerance table) one without a bound.
constexpr double Infinity = std::numeric_limits<double>::infinity();

// A fit of the trim: its lengths, their standard errors and the rms.
TTrimFit Fit(double l2, double l1, double error2, double error1, double rms = 0.0016)
{
    TTrimFit fit;
    fit.Refusal = TTrimRefusal::None;
    // The band of 7.0 to 7.3 MHz with a quarter of its width either side: 0.3 / 4 = 0.075, so 7.0
    // - 0.075 = 6.925 and 7.3 + 0.075 = 7.375.
    fit.Span = {6.925, 7.375};
    fit.Points = 201;
    fit.Fitted = {6.925, 7.375};
    // Index 0 is ℓ2 and index 1 is ℓ1, here and in the other pairs of lengths below. Swapping them
    // would put each figure on the wrong section.
    fit.Metres = {l2, l1};
    fit.StandardError = {error2, error1};
    fit.Rms = rms;
    return fit;
}

TTrimFit Refused(TTrimRefusal refusal, std::size_t points = 0)
{
    // Starts from a whole fit so that the span stays filled in, which the sentence about too few
    // points prints. The zero lengths and infinite errors are fillers that must not turn up in a
    // text.
    TTrimFit fit = Fit(0, 0, Infinity, Infinity, Infinity);
    fit.Refusal = refusal;
    fit.Points = points;
    return fit;
}

// A way to trim: the cuts in metres, the worst SWR before and after.
TTrimChoice Choice(double cut2, double cut1, double before, double after, double first2 = 0, double first1 = 0)
{
    TTrimChoice choice;
    // Cuts are given in metres and printed in centimetres: 0.038 becomes "3.8 cm". A cut of 0
    // means that the section is left alone.
    choice.CutMetres = {cut2, cut1};
    // A first step of 0 means the cut is made in one go; another value brings the line about two
    // steps with a sweep between.
    choice.FirstStepMetres = {first2, first1};
    choice.WorstBefore = before;
    choice.WorstAfter = after;
    return choice;
}

TTrimAdvice Advice(const TTrimChoice &asItIs)
{
    // No short lengths are set, so the advice expected is a single choice, without the "Either"
    // and "Or" lines.
    TTrimAdvice advice;
    advice.AsItIs = asItIs;
    return advice;
}

TTrimAdvice ShortAdvice(double short2, double short1, const TTrimChoice &asItIs, TTrimChoice lengthened)
{
    TTrimAdvice advice;
    advice.ShortMetres = {short2, short1};
    advice.AsItIs = asItIs;
    // The lengthening is the same as what is missing, so the "short" line and the "Or lengthen"
    // line name the same figures. The choice is taken by value because it is changed here.
    lengthened.LengthenMetres = {short2, short1};
    advice.Lengthened = lengthened;
    return advice;
}

} // namespace

// Qt Test finds the tests through the private slots, so a new test has to be declared among them
// to run. The link between a test and its table is the name alone: a _data slot whose name doesn't
// match feeds no test. The slots without a table hold their few cases in the body.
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
    void trimCells_data();
    void trimCells();
    void fitLines_data();
    void fitLines();
    void throughTheFeedLine();
    void adviceLines_data();
    void adviceLines();
};

// The line at the top: the band design's row with its band and cable (and
// the row's other cables), the main window's solution among its rows, a
// band of the user's own, the details' and the main window's solutions.
void TestBuildText::from_data()
{
    // The values streamed into a row have to follow the order and the types of these columns, and
    // the names have to be those used by QFETCH. A mismatch shows up when the test runs, not when
    // it is built.
    QTest::addColumn<TBuildDesign>("design");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");

    QTest::newRow("a band row") << Design() << QLocale::c()
                                << "Band design, 40 m (7.000 to 7.300 MHz): Twin lead (300 ohm)";
    TBuildDesign several = Design();
    several.Z1Line = Row(Rg59);
    // Further cables of the same row are listed after the main one, separated by commas, behind
    // "the same lengths serve".
    several.Origin.OtherLines = {Row(Rg59B), Row(Rg133A)};
    QTest::newRow("a row of three cables") << several << QLocale::c()
                                           << "Band design, 40 m (7.000 to 7.300 MHz): RG-59 (8241); the same lengths "
                                              "serve RG-59B (8263), RG-133A";
    TBuildDesign now = Design();
    now.Z1Line = Row(Rg6);
    // Counted from zero, so 1 is printed as solution 2. The frequency set next is not part of the
    // expected text, which gives the band instead.
    now.Origin.Solution = 1;
    now.Origin.FreqMHz = 7.1;
    QTest::newRow("the main window's solution 2") << now << QLocale::c()
                                                  << "Band design, 40 m (7.000 to 7.300 MHz): solution 2 now, RG-6";
    TBuildDesign own = Design();
    own.Band = {7.05, 7.15};
    // Without a preset the band has no name to show: the text gives the bare range, without "40 m"
    // and the brackets.
    own.Origin.Preset.reset();
    QTest::newRow("a band of the user's own") << own << QLocale::c()
                                              << "Band design, 7.050 to 7.150 MHz: Twin lead (300 ohm)";
    QTest::newRow("decimal comma") << own << German << "Band design, 7,050 to 7,150 MHz: Twin lead (300 ohm)";
    TBuildDesign details = Design();
    // Filled by position: source, solution, frequency, preset, and an empty list last. A field
    // added in the middle of the struct would shift these values. The preset is set here and still
    // not expected in the text, which names just the solution and its frequency for this source.
    details.Origin = {TBuildSource::Details, 1, 7.1, 3, {}};
    QTest::newRow("the details") << details << QLocale::c() << "Design details, solution 2, 7.100 MHz";
    TBuildDesign main = Design();
    // The first solution, index 0, is printed as 1. The design still carries its band and lines,
    // but the text for this source leaves them out.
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
    // The sign of the reactance is written as an operator before the j, so -3.5 reads "25.0 -
    // j3.5" and not "25.0 + j-3.5".
    const QString typed = "Load: 25.0 - j3.5 Ω, typed, held constant across the band";
    QTest::newRow("lossy, both figures known")
        << Design() << true
        << QStringList{z0, z1, typed, "Lossy lines, through each cable's loss figure."};
    QTest::newRow("lossless") << Design() << false << QStringList{z0, z1, typed, "Lossless lines."};
    // One line with a loss figure and one without: the sentence has to name both cables, since the
    // loss is worked with for the first and the second is computed lossless.
    TBuildDesign unknown = Design();
    unknown.Z1Line = Row(Rg133A);
    QTest::newRow("one figure unknown")
        << unknown << true
        << QStringList{z0, "Z1 line (ℓ2): RG-133A, 95 Ω, velocity factor 0.66", typed,
                       "Lossy lines, through the loss figure of RG-58A (8259); no loss figure for RG-133A: computed "
                       "lossless."};
    // Neither line has a loss figure, so the text says lossless although lossy is true. Both lines
    // share one name, which is expected once and not as "User defined and User defined". The
    // impedance keeps its half ohm, and 0.7 is filled up to 0.70.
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
    // The count and the range in the text come from these points: three of them, the first at 6.8
    // MHz and the last at 7.6 MHz. The typed load from the base design is still set, but the
    // measured one is what the text has to show.
    sweep->Points = {{6.8, {0.1, 0}}, {7.0, {0.2, 0}}, {7.6, {0.1, 0.1}}};
    measured.Load.Measurement = sweep;
    measured.Load.MeasurementName = "dipole.s1p";
    QTest::newRow("measured")
        << measured << false
        << QStringList{z0, z1, "Load: measured, dipole.s1p (3 points, 6.800 to 7.600 MHz)", "Lossless lines."};
    // Through a feed line, the file's points as it was read are named, as the
    // details name them, whatever the taking out left (a point at 7.2 MHz
    // gave no load at the feed point).
    TBuildDesign shack = measured;
    // A copy of its own, because the designs share the sweep through a pointer. Inserting into the
    // shared one would change the count in the row above from 3 to 4 points.
    auto asRead = std::make_shared<TMeasurement>(*sweep);
    // Goes in before the third point, which keeps the frequencies rising: 6.8, 7.0, 7.2, 7.6.
    asRead->Points.insert(asRead->Points.begin() + 2, TMeasuredPoint{7.2, {0.3, 0}});
    auto feedLine = std::make_shared<TFeedPoint>();
    feedLine->Method = TFeedMethod::Catalogue;
    feedLine->Line = *CatalogueLine(32); // RG-213 (8267)
    feedLine->Metres = 20;
    feedLine->Measured = asRead;
    // The load's own measurement still has three points, so the "4 points" expected below can come
    // only from the sweep kept with the feed line.
    shack.Load.FeedLine = feedLine;
    QTest::newRow("measured through a feed line")
        << shack << false
        << QStringList{z0, z1,
                       "Load: measured through 20.000 m of RG-213 (8267), taken out, dipole.s1p (4 points, 6.800 to "
                       "7.600 MHz)",
                       "Lossless lines."};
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

    // Metres in, centimetres out with one decimal: 0.007 m gives 0.7. The unit is not in the cell.
    QTest::newRow("7 mm") << Cut(TCutToleranceKind::Within, 0.007) << QLocale::c() << "0.7";
    QTest::newRow("13.4 cm") << Cut(TCutToleranceKind::Within, 0.134) << QLocale::c() << "13.4";
    // A tolerance of zero is still a figure and is printed as one; it is not the same case as a
    // design that exceeds the limit on its own.
    QTest::newRow("nothing at all") << Cut(TCutToleranceKind::Within, 0) << QLocale::c() << "0.0";
    QTest::newRow("decimal comma") << Cut(TCutToleranceKind::Within, 0.007) << German << "0,7";
    // The unit is written out here, as the cell holds words and not a bare figure.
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
    // 17.280 m is 680.31 in, which is 56 ft (672 in) and 8.31 in, or 8 3/8 in to the nearest
    // eighth. The electrical length of 181.44 is cut to one decimal.
    QCOMPARE(CutListCells(Row(TwinLead), 17.280, 181.44, Cut(TCutToleranceKind::Beyond), QLocale::c()),
             (QStringList{"Twin lead (300 ohm)", "17.280", "56 ft 8 3/8 in", "181.4", "over 20 cm"}));
    // The cell for the NaN stays in the row as an empty string, so the tolerance keeps its place
    // in the last column. 2.063 m is 81.22 in: 6 ft and 9.22 in, to the nearest eighth 9 1/4 in.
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

    // The two figures round differently: the bound goes up from 1.6034 to 1.61, so that "stays
    // under" holds, while 1.5234 goes to the nearest hundredth, 1.52.
    QTest::newRow("1 cm and 1 %") << 0.01 << 0.01 << 1.6034 << 1.5234 << QLocale::c()
                                  << "Cut to ±1.0 cm, with velocity factors within ±1 %, the worst SWR in the band "
                                     "stays under 1.61 (1.52 as designed).";
    // A worst case of 1.61 does not stay under 1.61, so a plain rounding up, which would leave it
    // as it is, is not enough.
    QTest::newRow("exactly a hundredth: the next one")
        << 0.01 << 0.01 << 1.61 << 1.52 << QLocale::c()
        << "Cut to ±1.0 cm, with velocity factors within ±1 %, the worst SWR in the band stays under 1.62 (1.52 as "
           "designed).";
    // The double nearest to 1.15 lies a hair below it. Rounding that up would give 1.15, the very
    // figure the worst case prints as, so the next hundredth is expected.
    QTest::newRow("a hundredth that rounds below itself")
        << 0.01 << 0.01 << 1.15 << 1.1 << QLocale::c()
        << "Cut to ±1.0 cm, with velocity factors within ±1 %, the worst SWR in the band stays under 1.16 (1.10 as "
           "designed).";
    // The percentage shows a decimal only where it has one (0.5 but 1), while the centimetres
    // always show one.
    QTest::newRow("half a percent, 2.5 cm")
        << 0.025 << 0.005 << 1.2 << 1.1 << QLocale::c()
        << "Cut to ±2.5 cm, with velocity factors within ±0.5 %, the worst SWR in the band stays under 1.21 (1.10 as "
           "designed).";
    // The same 1.1049 goes in twice and comes out as 1.11 for the bound and 1.10 for the design.
    QTest::newRow("no tolerance") << 0.0 << 0.0 << 1.1049 << 1.1049 << QLocale::c()
                                  << "Cut to ±0.0 cm, with velocity factors within ±0 %, the worst SWR in the band "
                                     "stays under 1.11 (1.10 as designed).";
    QTest::newRow("decimal comma") << 0.01 << 0.015 << 1.6034 << 1.5234 << German
                                   << "Cut to ±1,0 cm, with velocity factors within ±1,5 %, the worst SWR in the band "
                                      "stays under 1,61 (1,52 as designed).";
    // An infinite worst case changes the wording, so that no "inf" gets into the sentence; the
    // design's own figure is still given.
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
    // The braces build the tolerance from the cut first and the velocity factor second. Both are
    // plain doubles, so a swap would compile.
    QCOMPARE(ToleranceText({cutMetres, vf}, worst, designed, locale), text);
}

void TestBuildText::drawingLength()
{
    // The label and metres stand on one line and feet and inches on the next, split by a newline
    // within one string.
    QCOMPARE(DrawingLengthText("\u2113" "2", 17.280, QLocale::c()), QStringLiteral("ℓ2 = 17.280 m\n56 ft 8 3/8 in"));
    QCOMPARE(DrawingLengthText("\u2113" "1", 2.063, German), QStringLiteral("ℓ1 = 2,063 m\n6 ft 9 1/4 in"));
}

// A row of the trim's table: both lengths, the standard error in mm and
// the difference in cm with its sign; only the design where the fit found
// no lengths.
void TestBuildText::trimCells_data()
{
    QTest::addColumn<double>("designed");
    QTest::addColumn<TTrimFit>("fit");
    QTest::addColumn<int>("section");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("cells");

    // The errors are in metres and printed in millimetres: 0.00021 gives 0.2 and 0.00154 gives
    // 1.5.
    const TTrimFit fit = Fit(17.401, 6.3622, 0.00021, 0.00154);
    // The difference is as built minus as designed: 17.401 - 17.311 = 0.090 m, so "+9.0" means too
    // long and asks for a cut.
    QTest::newRow("l2 long") << 17.311 << fit << 0 << QLocale::c() << QStringList{"17.311", "17.401", "0.2", "+9.0"};
    QTest::newRow("l1 short") << 6.392 << fit << 1 << QLocale::c() << QStringList{"6.392", "6.362", "1.5", "-3.0"};
    QTest::newRow("decimal comma") << 6.392 << fit << 1 << German << QStringList{"6,392", "6,362", "1,5", "-3,0"};
    // The difference is 6.3622 - 6.36224 = -0.00004 m, or -0.004 cm, which rounds to nothing. It
    // has to read "0.0", without the sign a rounded negative number would otherwise keep as
    // "-0.0".
    QTest::newRow("as designed, a hair short") << 6.36224 << fit << 1 << QLocale::c()
                                               << QStringList{"6.362", "6.362", "1.5", "0.0"};
    // Only the error cell changes for an infinite error; the fitted length and the difference are
    // still shown.
    QTest::newRow("a length the sweep cannot tell")
        << 6.392 << Fit(17.401, 6.3622, 0.00021, Infinity) << 1 << QLocale::c()
        << QStringList{"6.392", "6.362", "unknown", "-3.0"};
    // The cells stay empty but are still there, so the row keeps its four columns. The zero
    // lengths in the refused fit would otherwise read as a section of 0.000 m.
    QTest::newRow("on the range's edge") << 6.392 << Refused(TTrimRefusal::OnEdge) << 1 << QLocale::c()
                                         << QStringList{"6.392", "", "", ""};
    QTest::newRow("too few points") << 17.311 << Refused(TTrimRefusal::TooFewPoints, 3) << 0 << QLocale::c()
                                    << QStringList{"17.311", "", "", ""};
}

void TestBuildText::trimCells()
{
    QFETCH(double, designed);
    QFETCH(TTrimFit, fit);
    QFETCH(int, section);
    QFETCH(QLocale, locale);
    QFETCH(QStringList, cells);
    // Section 0 picks ℓ2 and 1 picks ℓ1, the order of the pairs in the fit.
    QCOMPARE(TrimCells(designed, fit, std::size_t(section), locale), cells);
}

// What the fit says, a line each; a refusal in one line.
void TestBuildText::fitLines_data()
{
    QTest::addColumn<TTrimFit>("fit");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("lines");

    const QString fitted = "Fitted to 201 points of built.s1p from 6.925 to 7.375 MHz: rms |ΔΓ| 0.0016.";
    const QString misfit = "The measurement does not fit this design: check the load, the cables and the joints.";
    QTest::newRow("a fit") << Fit(17.401, 6.3622, 0.0002, 0.0015) << QLocale::c() << QStringList{fitted};
    QTest::newRow("decimal comma")
        << Fit(17.401, 6.3622, 0.0002, 0.0015) << German
        << QStringList{"Fitted to 201 points of built.s1p from 6,925 to 7,375 MHz: rms |ΔΓ| 0,0016."};
    // An rms of exactly 0.05 still counts as a fit, while 0.0612 in the next row brings the second
    // line.
    QTest::newRow("just fits") << Fit(17.401, 6.3622, 0.0002, 0.0015, 0.05) << QLocale::c()
                               << QStringList{"Fitted to 201 points of built.s1p from 6.925 to 7.375 MHz: rms |ΔΓ| "
                                              "0.0500."};
    QTest::newRow("does not fit")
        << Fit(17.401, 6.3622, 0.0002, 0.0015, 0.0612) << QLocale::c()
        << QStringList{"Fitted to 201 points of built.s1p from 6.925 to 7.375 MHz: rms |ΔΓ| 0.0612.", misfit};
    // Built from a full fit and not from Refused, because this refusal still reports its points
    // and rms. The warning comes from the refusal itself: 0.0213 is below the 0.05 that passes
    // above.
    TTrimFit edge = Fit(17.611, 6.3622, 0.0002, 0.0015, 0.0213);
    edge.Refusal = TTrimRefusal::OnEdge;
    QTest::newRow("on the range's edge")
        << edge << QLocale::c()
        << QStringList{"Fitted to 201 points of built.s1p from 6.925 to 7.375 MHz: rms |ΔΓ| 0.0213.", misfit};
    TTrimFit part = Fit(17.401, 6.3622, 0.0002, 0.0015);
    part.Points = 56;
    part.Fitted = {7.1, 7.25};
    // The gaps are parts of the band itself, so the first starts at 7.0 and not at the 6.925 where
    // the span begins. Two gaps are joined by "and" in one sentence.
    part.Missing = {{7.0, 7.1}, {7.25, 7.3}};
    QTest::newRow("part of the band")
        << part << QLocale::c()
        << QStringList{"Fitted to 56 points of built.s1p from 7.100 to 7.250 MHz: rms |ΔΓ| 0.0016.",
                       "built.s1p does not reach 7.000 to 7.100 MHz and 7.250 to 7.300 MHz of the band: the fit "
                       "uses the rest."};
    // The placeholder takes the count with its noun, so that the rows below check "no points",
    // "only 1 point" and the plural against one sentence.
    const QString few = "built.s1p has %1 from 6.925 to 7.375 MHz, the band and a quarter of its width either side, "
                        "where the load is known: the fit needs at least 5.";
    QTest::newRow("no points") << Refused(TTrimRefusal::TooFewPoints, 0) << QLocale::c()
                               << QStringList{few.arg("no points")};
    QTest::newRow("one point") << Refused(TTrimRefusal::TooFewPoints, 1) << QLocale::c()
                               << QStringList{few.arg("only 1 point")};
    // The highest count that is refused, as five points are enough.
    QTest::newRow("four points") << Refused(TTrimRefusal::TooFewPoints, 4) << QLocale::c()
                                 << QStringList{few.arg("only 4 points")};
    // No range and no count are given here: without a usable design there is nothing to count
    // points for.
    QTest::newRow("nothing to fit") << Refused(TTrimRefusal::NoDesign) << QLocale::c()
                                    << QStringList{"built.s1p cannot be fitted to this design: its reference "
                                                   "resistance, the band or the lines cannot be worked with."};
}

void TestBuildText::fitLines()
{
    QFETCH(TTrimFit, fit);
    QFETCH(QLocale, locale);
    QFETCH(QStringList, lines);
    // The null pointer means that the sweep was taken at the match itself, so no feed line is
    // named after the file.
    QCOMPARE(FitLines(fit, QStringLiteral("built.s1p"), nullptr, locale), lines);
}

// Measured from the shack through the feed line the load was measured
// through: the sweep had it taken out, and the texts say so.
void TestBuildText::throughTheFeedLine()
{
    TFeedPoint feedLine;
    feedLine.Method = TFeedMethod::Catalogue;
    feedLine.Line = *CatalogueLine(32); // RG-213 (8267)
    feedLine.Metres = 20;
    // The note on the feed line follows the file's name in brackets, ahead of the range; the rest
    // of the sentence is the same as without one.
    QCOMPARE(FitLines(Fit(17.401, 6.3622, 0.0002, 0.0015), QStringLiteral("built.s1p"), &feedLine, QLocale::c()),
             QStringList{"Fitted to 201 points of built.s1p (measured through 20.000 m of RG-213 (8267), taken out) "
                         "from 6.925 to 7.375 MHz: rms |ΔΓ| 0.0016."});
    // The feed line also changes where the sweep is to be taken: "from the shack", against "at its
    // input" for the null pointer below.
    QCOMPARE(NoBuiltSweepText(&feedLine, QLocale::c()),
             "Open a sweep of the built match, taken from the shack as the load was (through 20.000 m of RG-213 "
             "(8267), taken out), to find its lengths as built and what to cut.");
    QCOMPARE(NoBuiltSweepText(nullptr, QLocale::c()),
             "Open a sweep of the built match, taken at its input, to find its lengths as built and what to cut.");
}

// The advice: the cuts and what they do, each section not cut left, two
// steps for a long cut, and a short section's two choices.
void TestBuildText::adviceLines_data()
{
    QTest::addColumn<TTrimAdvice>("advice");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("both cut") << Advice(Choice(0.038, 0.006, 1.7149, 1.5312)) << QLocale::c()
                              << QStringList{"Cut 3.8 cm from ℓ2 and 0.6 cm from ℓ1: the worst SWR in the band goes "
                                               "from 1.71 to 1.53."};
    QTest::newRow("decimal comma") << Advice(Choice(0.038, 0.006, 1.7149, 1.5312)) << German
                                   << QStringList{"Cut 3,8 cm from ℓ2 and 0,6 cm from ℓ1: the worst SWR in the band "
                                                    "goes from 1,71 to 1,53."};
    // A section without a cut gets its "leave it" after the sentence on the SWR.
    QTest::newRow("l1 left") << Advice(Choice(0.038, 0, 1.7149, 1.5312)) << QLocale::c()
                             << QStringList{"Cut 3.8 cm from ℓ2: the worst SWR in the band goes from 1.71 to 1.53. "
                                            "ℓ1: leave it."};
    QTest::newRow("l2 left") << Advice(Choice(0, 0.006, 1.7149, 1.7012)) << QLocale::c()
                             << QStringList{"Cut 0.6 cm from ℓ1: the worst SWR in the band goes from 1.71 to 1.70. "
                                            "ℓ2: leave it."};
    // 1.5312 and 1.5298 differ but both print as 1.53, so the text says "stays at" and not "goes
    // from 1.53 to 1.53". In the row above, 1.71 and 1.70 still differ as printed.
    QTest::newRow("no change to see") << Advice(Choice(0.002, 0, 1.5312, 1.5298)) << QLocale::c()
                                      << QStringList{"Cut 0.2 cm from ℓ2: the worst SWR in the band stays at 1.53. "
                                                     "ℓ1: leave it."};
    QTest::newRow("nothing to cut") << Advice(Choice(0, 0, 1.5312, 1.5312)) << QLocale::c()
                                    << QStringList{"ℓ2: leave it. ℓ1: leave it. The worst SWR in the band is 1.53."};
    // Only ℓ1 has a first step, so only ℓ1 gets the second line, although ℓ2 is cut by 15.7 cm as
    // well. The 0.165 given is printed as 16.5 cm; the rest is left to the next sweep.
    QTest::newRow("a long cut in two steps")
        << Advice(Choice(0.157, 0.331, 1.4210, 1.1302, 0, 0.165)) << QLocale::c()
        << QStringList{"Cut 15.7 cm from ℓ2 and 33.1 cm from ℓ1: the worst SWR in the band goes from 1.42 to 1.13.",
                       "Cut ℓ1 in two steps, with a sweep between: 16.5 cm first, then what the new sweep advises."};
    QTest::newRow("l1 short")
        << ShortAdvice(0, 0.03, Choice(0.011, 0, 1.0897, 1.0832), Choice(0.038, 0, 1.0897, 1.0401)) << QLocale::c()
        << QStringList{"ℓ1 is 3.0 cm short.",
               "Either leave ℓ1 as it is and cut 1.1 cm from ℓ2: the worst SWR in the band goes from 1.09 to "
               "1.08.",
               "Or lengthen ℓ1 by 3.0 cm and cut 3.8 cm from ℓ2: the worst SWR in the band goes from 1.09 "
               "to 1.04."};
    // With a short section the other one is not mentioned when it needs no cut: there is no "ℓ1:
    // leave it" in either choice.
    QTest::newRow("l2 short, nothing else to cut")
        << ShortAdvice(0.02, 0, Choice(0, 0, 1.0765, 1.0765), Choice(0, 0, 1.0765, 1.0391)) << QLocale::c()
        << QStringList{"ℓ2 is 2.0 cm short.",
                       "Either leave ℓ2 as it is: the worst SWR in the band stays at 1.08.",
                       "Or lengthen ℓ2 by 2.0 cm: the worst SWR in the band goes from 1.08 to 1.04."};
    QTest::newRow("both short")
        << ShortAdvice(0.02, 0.03, Choice(0, 0, 1.0897, 1.0897), Choice(0, 0, 1.0897, 1.0441)) << QLocale::c()
        << QStringList{"Both sections are short: ℓ2 by 2.0 cm and ℓ1 by 3.0 cm.",
                       "Either leave ℓ2 and ℓ1 as they are: the worst SWR in the band stays at 1.09.",
                       "Or lengthen ℓ2 by 2.0 cm and ℓ1 by 3.0 cm: the worst SWR in the band goes from 1.09 to "
                       "1.04."};
    // The first steps differ, 12.5 cm against 15.0 cm, so each choice needs its own line that says
    // which one it belongs to.
    QTest::newRow("short, and a long cut either way")
        << ShortAdvice(0, 0.05, Choice(0.25, 0, 1.52, 1.31, 0.125), Choice(0.30, 0, 1.52, 1.12, 0.15)) << QLocale::c()
        << QStringList{"ℓ1 is 5.0 cm short.",
               "Either leave ℓ1 as it is and cut 25.0 cm from ℓ2: the worst SWR in the band goes from 1.52 "
               "to 1.31.",
               "Or lengthen ℓ1 by 5.0 cm and cut 30.0 cm from ℓ2: the worst SWR in the band goes from 1.52 "
               "to 1.12.",
               "With ℓ1 as it is, cut ℓ2 in two steps, with a sweep between: 12.5 cm first, then what the "
               "new sweep advises.",
               "With ℓ1 lengthened, cut ℓ2 in two steps, with a sweep between: 15.0 cm first, then what the "
               "new sweep advises."};
    // Here the cut and its first step agree in both choices, so one line starting "Either way"
    // replaces the two.
    QTest::newRow("short, and the same long cut either way")
        << ShortAdvice(0, 0.05, Choice(0.25, 0, 1.52, 1.31, 0.125), Choice(0.25, 0, 1.52, 1.12, 0.125)) << QLocale::c()
        << QStringList{"ℓ1 is 5.0 cm short.",
                       "Either leave ℓ1 as it is and cut 25.0 cm from ℓ2: the worst SWR in the band goes from 1.52 "
                       "to 1.31.",
                       "Or lengthen ℓ1 by 5.0 cm and cut 25.0 cm from ℓ2: the worst SWR in the band goes from 1.52 "
                       "to 1.12.",
                       "Either way, cut ℓ2 in two steps, with a sweep between: 12.5 cm first, then what the new "
                       "sweep advises."};
}

void TestBuildText::adviceLines()
{
    QFETCH(TTrimAdvice, advice);
    QFETCH(QLocale, locale);
    QFETCH(QStringList, lines);
    // The lists are compared whole, so a missing, extra or reordered line fails the row as surely
    // as a wrong word.
    QCOMPARE(TrimAdviceLines(advice, locale), lines);
}

QTEST_APPLESS_MAIN(TestBuildText)
#include "tst_buildtext.moc"
