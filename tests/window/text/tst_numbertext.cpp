// Numbers as the window writes and reads them, in several locales.
#include "window/text/numbertext.h"

#include <QtTest>

class TestNumberText : public QObject {
    Q_OBJECT

private slots:
    void write_data();
    void write();
    void formats_data();
    void formats();
    void read_data();
    void read();
    void feetInches_data();
    void feetInches();
};

namespace {

const QLocale English(QLocale::English, QLocale::UnitedStates);
const QLocale German(QLocale::German, QLocale::Germany);
const QLocale Swedish(QLocale::Swedish, QLocale::Sweden);

} // namespace

// A length in metres with three decimals, and a box's value with its own
// number of decimals; decimals < 0 stands for a length.
void TestNumberText::write_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");

    constexpr int length = -1;
    QTest::newRow("length, point") << English << 9.79949 << length << "9.799m";
    QTest::newRow("length rounded up") << English << 2.22261 << length << "2.223m";
    QTest::newRow("three decimals kept") << English << 0.5 << length << "0.500m";
    QTest::newRow("negative length") << English << -11.1462 << length << "-11.146m";
    QTest::newRow("no group separator") << English << 1234.5678 << length << "1234.568m";
    QTest::newRow("length, comma") << German << 9.79949 << length << "9,799m";
    QTest::newRow("comma, no group separator") << German << 1234.5678 << length << "1234,568m";
    QTest::newRow("ASCII minus where the locale has its own")
        << Swedish << -11.1462 << length << "-11,146m";
    QTest::newRow("nothing negative rounds to -0.000") << English << -0.0004 << length << "0.000m";

    QTest::newRow("frequency box, comma") << German << 3.7 << 3 << "3,700";
    QTest::newRow("velocity factor, comma") << German << 0.75 << 2 << "0,75";
    QTest::newRow("whole ohms") << English << 75.0 << 0 << "75";
    QTest::newRow("reactance at its lower limit") << Swedish << -600.0 << 1 << "-600,0";
}

void TestNumberText::write()
{
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);

    QCOMPARE(decimals < 0 ? LengthText(value, locale) : FixedText(value, decimals, locale), text);
}

// The other numbers the windows and files show: limits in their shortest
// form, impedances, complex values, loads, SWRs and numbers for files, which
// keep a point whatever the user's locale.
void TestNumberText::formats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b"); // the imaginary part, or the decimals
    QTest::addColumn<QString>("text");

    QTest::newRow("shortest, a tenth") << "Shortest" << English << 0.1 << 0.0 << "0.1";
    QTest::newRow("shortest, whole") << "Shortest" << English << 600.0 << 0.0 << "600";
    QTest::newRow("shortest, negative") << "Shortest" << English << -300.25 << 0.0 << "-300.25";
    QTest::newRow("shortest, comma") << "Shortest" << German << 0.1 << 0.0 << "0,1";
    QTest::newRow("shortest, no group separator") << "Shortest" << English << 1234.5 << 0.0 << "1234.5";
    QTest::newRow("shortest, ASCII minus where the locale has its own")
        << "Shortest" << Swedish << -600.0 << 0.0 << "-600";

    QTest::newRow("ohms, whole") << "OhmsText" << English << 50.0 << 0.0 << "50";
    QTest::newRow("ohms, a half") << "OhmsText" << English << 52.5 << 0.0 << "52.5";
    QTest::newRow("ohms, three decimals") << "OhmsText" << English << 75.125 << 0.0 << "75.125";
    QTest::newRow("ohms, no more than three") << "OhmsText" << English << 100.0 / 3 << 0.0 << "33.333";
    QTest::newRow("ohms, comma") << "OhmsText" << German << 52.5 << 0.0 << "52,5";

    QTest::newRow("complex, positive imaginary") << "ComplexText" << English << 0.2 << 0.4 << "0.200 + j0.400";
    QTest::newRow("complex, negative imaginary") << "ComplexText" << English << 50.0 << -25.0
                                                 << "50.000 - j25.000";
    QTest::newRow("complex, comma") << "ComplexText" << German << 1.0 << -1.0 << "1,000 - j1,000";

    QTest::newRow("load") << "LoadText" << English << 100.0 << 0.0 << "100.0 + j0.0 Ω";
    QTest::newRow("load, rounded, negative") << "LoadText" << English << 25.04 << -39.96 << "25.0 - j40.0 Ω";
    QTest::newRow("load, comma") << "LoadText" << German << 612.34 << 45.26 << "612,3 + j45,3 Ω";
    QTest::newRow("load, a reactance that rounds to zero") << "LoadText" << English << 100.0 << -0.04
                                                           << "100.0 + j0.0 Ω";

    QTest::newRow("SWR") << "SwrText" << English << 2.618 << 0.0 << "2.62";
    QTest::newRow("SWR, comma") << "SwrText" << German << 1.5 << 0.0 << "1,50";
    QTest::newRow("SWR, infinite") << "SwrText" << English << qInf() << 0.0 << "∞";

    QTest::newRow("file number, three decimals") << "FileNumber" << German << 3.7 << 3.0 << "3.700";
    QTest::newRow("file number, no group separator") << "FileNumber" << English << 1234.5678 << 2.0 << "1234.57";
    QTest::newRow("file number, never -0") << "FileNumber" << Swedish << -0.0004 << 3.0 << "0.000";
    QTest::newRow("file number, ASCII minus") << "FileNumber" << Swedish << -11.1462 << 3.0 << "-11.146";
}

void TestNumberText::formats()
{
    QFETCH(QString, format);
    QFETCH(QLocale, locale);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(QString, text);

    // FileNumber takes no locale: the user's is the default one.
    QLocale::setDefault(locale);
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
    QString written;
    if (format == u"Shortest")
        written = Shortest(a, locale);
    else if (format == u"OhmsText")
        written = OhmsText(a, locale);
    else if (format == u"ComplexText")
        written = ComplexText({a, b}, 3, locale);
    else if (format == u"LoadText")
        written = LoadText(a, b, locale);
    else if (format == u"SwrText")
        written = SwrText(a, locale);
    else if (format == u"FileNumber")
        written = FileNumber(a, int(b));
    else
        QFAIL(qPrintable(format));
    QCOMPARE(written, text);
}

void TestNumberText::read_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("number");

    const QLocale point = QLocale::c();
    QTest::newRow("whole") << point << "150" << true << 150.0;
    QTest::newRow("point") << point << "3.7" << true << 3.7;
    QTest::newRow("blanks around") << point << " 3.7 " << true << 3.7;
    QTest::newRow("leading plus") << point << "+20" << true << 20.0;
    QTest::newRow("negative") << point << "-12.5" << true << -12.5;
    QTest::newRow("exponent") << point << "1.5e2" << true << 150.0;
    QTest::newRow("separator last, on the way to a fraction") << point << "5." << true << 5.0;
    QTest::newRow("separator first") << point << ".5" << true << 0.5;
    QTest::newRow("comma in a point locale") << point << "3,7" << true << 3.7;
    QTest::newRow("comma locale") << German << "3,7" << true << 3.7;
    QTest::newRow("point in a comma locale") << German << "3.7" << true << 3.7;
    QTest::newRow("a point is never a group separator") << German << "1.000" << true << 1.0;
    QTest::newRow("nor is a comma") << English << "1,000" << true << 1.0;
    QTest::newRow("bare separator") << point << "." << false << 0.0;
    QTest::newRow("sign alone") << point << "-" << false << 0.0;
    QTest::newRow("two signs") << point << "+-5" << false << 0.0;
    QTest::newRow("two separators") << German << "1.000,5" << false << 0.0;
    QTest::newRow("unfinished exponent") << point << "1e" << false << 0.0;
    QTest::newRow("beyond double") << point << "1e999" << false << 0.0;
    QTest::newRow("below double") << point << "1e-400" << false << 0.0;
    QTest::newRow("nan") << point << "nan" << false << 0.0;
    QTest::newRow("inf") << point << "inf" << false << 0.0;
    QTest::newRow("infinity") << point << "-infinity" << false << 0.0;
    QTest::newRow("hex") << point << "0x10" << false << 0.0;
    QTest::newRow("trailing letters") << point << "12ab" << false << 0.0;
    QTest::newRow("blank inside") << point << "1 000" << false << 0.0;
    QTest::newRow("empty") << point << "" << false << 0.0;
}

void TestNumberText::read()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(double, number);

    const std::optional<double> read = ReadNumber(text, locale);
    QCOMPARE(read.has_value(), isNumber);
    if (isNumber)
        QCOMPARE(*read, number);
}


// A length in feet and inches to the nearest eighth, the fraction reduced
// and whole feet carried; the lengths given in feet and inches of 0.3048 and
// 0.0254 m, or in metres.
void TestNumberText::feetInches_data()
{
    QTest::addColumn<double>("metres");
    QTest::addColumn<QString>("text");

    const auto length = [](double feet, double inches) { return feet * 0.3048 + inches * 0.0254; };
    QTest::newRow("56 ft 8 3/8 in") << length(56, 8.375) << "56 ft 8 3/8 in";
    QTest::newRow("17.280 m") << 17.280 << "56 ft 8 3/8 in";
    QTest::newRow("2.063 m") << 2.063 << "6 ft 9 1/4 in";
    QTest::newRow("11 15/16 in carried to the foot") << length(11, 11 + 15.0 / 16) << "12 ft 0 in";
    QTest::newRow("31/32 in short of a foot") << length(3, 11 + 31.0 / 32) << "4 ft 0 in";
    QTest::newRow("11 29/32 in rounds down") << length(11, 11 + 29.0 / 32) << "11 ft 11 7/8 in";
    QTest::newRow("a whole foot") << length(1, 0) << "1 ft 0 in";
    QTest::newRow("half an inch") << length(0, 0.5) << "0 ft 1/2 in";
    QTest::newRow("a sixteenth goes up") << length(6, 1.0 / 16) << "6 ft 1/8 in";
    QTest::newRow("six eighths reduced") << length(2, 3.75) << "2 ft 3 3/4 in";
    QTest::newRow("nothing") << 0.0 << "0 ft 0 in";
    QTest::newRow("negative") << -1.0 << "";
    QTest::newRow("not a number") << qQNaN() << "";
    QTest::newRow("infinite") << qInf() << "";
}

void TestNumberText::feetInches()
{
    QFETCH(double, metres);
    QFETCH(QString, text);
    QCOMPARE(FeetInchesText(metres), text);
}

QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
