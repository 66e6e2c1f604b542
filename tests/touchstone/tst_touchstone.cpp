// Reading one-port Touchstone files, and writing them back.
#include "tests/support/lineoracle.h"
#include "touchstone/touchstone.h"

#include <QFile>
#include <QtTest>
#include <array>
#include <clocale>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string_view View(const QByteArray &bytes)
{
    return {bytes.constData(), std::size_t(bytes.size())};
}

TMeasurement Parse(const QByteArray &bytes, const QString &fileName)
{
    const std::string name = fileName.toStdString();
    return ParseTouchstone(View(bytes), name, PortsFromFileName(name));
}

// The bytes of a file of tests/data, or none if it cannot be read.
QByteArray DataFile(const QString &name)
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A version 2 one-port file of one point at 7.1 MHz: the option line, the
// header lines and the data line as given.
QByteArray Version2(const QByteArray &options, const QByteArray &header, const QByteArray &data)
{
    return "[Version] 2.0\n" + options + "\n[Number of Ports] 1\n[Number of Frequencies] 1\n" +
           header + "[Network Data]\n" + data + "\n[End]\n";
}

// The load every row of knownImpedance describes: 25 - j40 ohms.
const std::complex<double> KnownLoad(25, -40);

// Its reflection coefficient, Gamma = (Z - R)/(Z + R), worked by hand:
// against 50 ohms (-25 - j40)/(75 - j40) = (-275 - j4000)/7225 = -11/289 - j160/289,
// |Gamma| = sqrt(25721)/289 = 0.554940066591565, angle -93.93289627223054 degrees
// (180 degrees less atan(160/11)), 20 log10 |Gamma| = -5.11507836111635 dB;
// against 75 ohms (-50 - j40)/(100 - j40) = (-3400 - j6000)/11600 = -17/58 - j15/29.
const std::complex<double> Gamma50(-11.0 / 289, -160.0 / 289);
const std::complex<double> Gamma75(-17.0 / 58, -15.0 / 29);

} // namespace

class TestTouchstone : public QObject {
    Q_OBJECT

private slots:
    void knownImpedance_data();
    void knownImpedance();
    void goodFiles_data();
    void goodFiles();
    void examplesOfTheStandard_data();
    void examplesOfTheStandard();
    void badFiles_data();
    void badFiles();
    void portsFromFileName_data();
    void portsFromFileName();


    void writerRoundTrip();
    void writerRefusesWhatCannotBeRead();
    void germanNumbers();
};

void TestTouchstone::knownImpedance_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<double>("ohms");
    QTest::addColumn<double>("gammaRe");
    QTest::addColumn<double>("gammaIm");

    // S as it is, in each format.
    QTest::newRow("S RI, 50") << QByteArray("# MHz S RI R 50\n7.1 -0.038062283737024236 -0.5536332179930796\n")
                              << 50.0 << Gamma50.real() << Gamma50.imag();
    QTest::newRow("S MA, 50") << QByteArray("# MHz S MA R 50\n7.1 0.554940066591565 -93.93289627223054\n")
                              << 50.0 << Gamma50.real() << Gamma50.imag();
    QTest::newRow("S DB, 50") << QByteArray("# MHz S DB R 50\n7.1 -5.11507836111635 -93.93289627223054\n")
                              << 50.0 << Gamma50.real() << Gamma50.imag();
    QTest::newRow("S RI, 75") << QByteArray("# MHz S RI R 75\n7.1 -0.29310344827586204 -0.5172413793103449\n")
                              << 75.0 << Gamma75.real() << Gamma75.imag();
    // Version 1: z = Z/R, y = R/Z. Against 50 ohms z = 0.5 - j0.8 (|z| =
    // sqrt(0.89), angle -atan(1.6) = -57.9946167919165 degrees) and
    // y = 50 (25 + j40)/2225 = 50/89 + j80/89; against 75 ohms
    // z = 1/3 - j8/15 and y = 75/89 + j120/89 (|y| = 1.58999682000954).
    QTest::newRow("Z RI normalised, 50") << QByteArray("# MHz Z RI R 50\n7.1 0.5 -0.8\n")
                                         << 50.0 << Gamma50.real() << Gamma50.imag();
    QTest::newRow("Z MA normalised, 50") << QByteArray("# MHz Z MA R 50\n7.1 0.9433981132056605 -57.9946167919165\n")
                                         << 50.0 << Gamma50.real() << Gamma50.imag();
    QTest::newRow("Y RI normalised, 50") << QByteArray("# MHz Y RI R 50\n7.1 0.5617977528089888 0.898876404494382\n")
                                         << 50.0 << Gamma50.real() << Gamma50.imag();
    QTest::newRow("Z RI normalised, 75") << QByteArray("# MHz Z RI R 75\n7.1 0.33333333333333333 -0.53333333333333333\n")
                                         << 75.0 << Gamma75.real() << Gamma75.imag();
    QTest::newRow("Y MA normalised, 75") << QByteArray("# MHz Y MA R 75\n7.1 1.58999682000954 57.9946167919165\n")
                                         << 75.0 << Gamma75.real() << Gamma75.imag();
    // Version 2: Z in ohms, Y = 1/Z = (25 + j40)/2225 = 1/89 + j8/445 siemens
    // (|Y| = 1/sqrt(2225), 20 log10 |Y| = -10 log10 2225 = -33.473300153169504 dB).
    QTest::newRow("v2 Z RI ohms, 50") << Version2("# MHz Z RI R 50", "", "7.1 25 -40")
                                      << 50.0 << Gamma50.real() << Gamma50.imag();
    QTest::newRow("v2 Y RI siemens, 50") << Version2("# MHz Y RI R 50", "", "7.1 0.011235955056179775 0.017977528089887642")
                                         << 50.0 << Gamma50.real() << Gamma50.imag();
    QTest::newRow("v2 Y DB siemens, 75") << Version2("# MHz Y DB R 75", "", "7.1 -33.473300153169504 57.99461679191651")
                                         << 75.0 << Gamma75.real() << Gamma75.imag();
    QTest::newRow("v2 Z ohms, [Reference] 75 over R 50")
        << Version2("# MHz Z RI R 50", "[Reference] 75\n", "7.1 25 -40") << 75.0 << Gamma75.real()
        << Gamma75.imag();
    QTest::newRow("v2 S MA, [Reference] on the next line")
        << Version2("# MHz S MA", "[Reference]\n 75\n", "7.1 0.594515160329885 -119.5387822595581")
        << 75.0 << Gamma75.real() << Gamma75.imag();
    QTest::newRow("v2.1 S RI, 50")
        << QByteArray(Version2("# MHz S RI R 50", "", "7.1 -0.038062283737024236 -0.5536332179930796")
                          .replace("2.0", "2.1"))
        << 50.0 << Gamma50.real() << Gamma50.imag();
}

void TestTouchstone::knownImpedance()
{
    QFETCH(QByteArray, bytes);
    QFETCH(double, ohms);
    QFETCH(double, gammaRe);
    QFETCH(double, gammaIm);

    const TMeasurement m = Parse(bytes, "load.s1p");
    QCOMPARE(m.ReferenceOhms, ohms);
    QCOMPARE(m.Points.size(), std::size_t(1));
    QCOMPARE(m.Points[0].MHz, 7.1);
    QVERIFY2(std::abs(m.Points[0].Gamma - std::complex<double>(gammaRe, gammaIm)) < 1e-12,
             qPrintable(QString("Gamma %1 %2").arg(m.Points[0].Gamma.real()).arg(m.Points[0].Gamma.imag())));
    const std::complex<double> z = Oracle::Impedance(m.Points[0].Gamma, m.ReferenceOhms);
    QVERIFY2(std::abs(z - KnownLoad) < 1e-9, qPrintable(QString("Z %1 %2").arg(z.real()).arg(z.imag())));
}

void TestTouchstone::goodFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<double>("ohms");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("firstMHz");
    QTest::addColumn<double>("lastMHz");
    QTest::addColumn<double>("gammaRe"); // of the first point
    QTest::addColumn<double>("gammaIm");

    const QString s1p = "sweep.s1p";
    // The frequency units, each for 7.1 and 7.2 MHz.
    QTest::newRow("Hz") << QByteArray("# Hz S RI R 50\n7100000 0.5 0\n7200000 0 0.5\n") << s1p << 50.0 << 2 << 7.1 << 7.2 << 0.5 << 0.0;
    QTest::newRow("kHz") << QByteArray("# kHz S RI R 50\n7100 0.5 0\n7200 0 0.5\n") << s1p << 50.0 << 2 << 7.1 << 7.2 << 0.5 << 0.0;
    QTest::newRow("MHz") << QByteArray("# MHz S RI R 50\n7.1 0.5 0\n7.2 0 0.5\n") << s1p << 50.0 << 2 << 7.1 << 7.2 << 0.5 << 0.0;
    QTest::newRow("GHz") << QByteArray("# GHz S RI R 50\n0.0071 0.5 0\n0.0072 0 0.5\n") << s1p << 50.0 << 2 << 7.1 << 7.2 << 0.5 << 0.0;
    // The defaults: GHz, S, MA, 50 ohms; 0.5 at 90 degrees is j0.5.
    QTest::newRow("defaults") << QByteArray("#\n0.0071 0.5 90\n") << s1p << 50.0 << 1 << 7.1 << 7.1 << 0.0 << 0.5;
    QTest::newRow("any order, any case") << QByteArray("# r 75 ri s mhz\n7.1 0.5 0\n") << s1p << 75.0 << 1 << 7.1 << 7.1 << 0.5 << 0.0;
    // R with no value after it, as simulators write it, keeps the default.
    QTest::newRow("R without value") << QByteArray("# MHz S RI R\n7.1 0.5 0\n") << s1p << 50.0 << 1 << 7.1 << 7.1 << 0.5 << 0.0;
    QTest::newRow("R without value, then a comment") << QByteArray("# R ! ohms\n0.0071 0.5 90\n") << s1p << 50.0 << 1 << 7.1 << 7.1 << 0.0 << 0.5;
    QTest::newRow("reference not whole") << QByteArray("# MHz S RI R 50.5\n7.1 0.5 0\n") << s1p << 50.5 << 1 << 7.1 << 7.1 << 0.5 << 0.0;
    QTest::newRow("later option lines ignored") << QByteArray("# MHz S RI R 50\n# GHz Z MA R 75\n7.1 0.5 0\n# Hz\n7.2 0 0\n") << s1p << 50.0 << 2 << 7.1 << 7.2 << 0.5 << 0.0;
    // 0 dB at 180 degrees is -1; -90 degrees points down.
    QTest::newRow("DB on the axis") << QByteArray("# MHz S DB R 50\n7.1 0 180\n") << s1p << 50.0 << 1 << 7.1 << 7.1 << -1.0 << 0.0;
    QTest::newRow("MA at -90") << QByteArray("# MHz S MA R 50\n7.1 0.5 -90\n") << s1p << 50.0 << 1 << 7.1 << 7.1 << 0.0 << -0.5;
    QTest::newRow("from 0 Hz") << QByteArray("# MHz S RI R 50\n0 0.5 0\n7.1 0 0\n") << s1p << 50.0 << 2 << 0.0 << 7.1 << 0.5 << 0.0;
    QTest::newRow("signs and exponents") << QByteArray("# MHz S RI R 50\n7.1E+00 +5.0e-1 -0E0\n.72e1 0. 5E-1\n") << s1p << 50.0 << 2 << 7.1 << 7.2 << 0.5 << 0.0;
    // A 1 GHz sweep in steps of 2 Hz stays apart (the tolerance is 1 Hz there).
    QTest::newRow("2 Hz apart at 1 GHz") << QByteArray("# GHz S RI R 50\n1 0.5 0\n1.000000002 0 0\n") << s1p << 50.0 << 2 << 1000.0 << 1000.000002 << 0.5 << 0.0;

    // Text as instruments write it.
    QTest::newRow("comments everywhere") << QByteArray("! head\n!more\n# MHz S RI R 50 ! options\n! between\n7.1 0.5 0 ! after data\n\n   \n7.2 0 0.5\n! tail") << s1p << 50.0 << 2 << 7.1 << 7.2 << 0.5 << 0.0;
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF# MHz S RI R 50\n7.1 0.5 0\n") << s1p << 50.0 << 1 << 7.1 << 7.1 << 0.5 << 0.0;
    QTest::newRow("UTF-8 in comments") << QByteArray("! Antenne \xC3\xA4u\xC3\x9F" "ere 90\xC2\xB0\n# MHz S RI R 50 ! \xE2\x84\xA6\n7.1 0.5 0\n") << s1p << 50.0 << 1 << 7.1 << 7.1 << 0.5 << 0.0;
    QTest::newRow("CRLF") << QByteArray("! a\r\n# MHz S RI R 50\r\n7.1 0.5 0\r\n7.2 0 0.5\r\n") << s1p << 50.0 << 2 << 7.1 << 7.2 << 0.5 << 0.0;
    QTest::newRow("CR") << QByteArray("! a\r# MHz S RI R 50\r7.1 0.5 0\r7.2 0 0.5\r") << s1p << 50.0 << 2 << 7.1 << 7.2 << 0.5 << 0.0;
    QTest::newRow("tabs") << QByteArray("#\tMHz\tS\tRI\tR\t50\n\t7.1\t0.5\t0\t\n") << s1p << 50.0 << 1 << 7.1 << 7.1 << 0.5 << 0.0;
    QTest::newRow("no .sNp name") << QByteArray("# MHz S RI R 50\n7.1 0.5 0\n") << QString("sweep.txt") << 50.0 << 1 << 7.1 << 7.1 << 0.5 << 0.0;

    // Version 2.
    QTest::newRow("v2 with what a one-port may hold")
        << QByteArray("! made by hand\n[version] 2.0\n# MHz S RI R 50\n[number   of ports] 1\n"
                      "[Matrix Format] Full\n[Mixed-Mode Order] S1\n[Number of Frequencies] 3\n"
                      "[Begin Information]\n[Device] anything 1 2 3\n7.0 9 9\n[End Information]\n"
                      "[Reference] 50 ! ohms\n[Network Data]\n7.1 0.5 0\n7.2\n  0 0.5\n7.3 0\n 0\n"
                      "[End]\n! done\n\n")
        << QString("sweep.ts") << 50.0 << 3 << 7.1 << 7.3 << 0.5 << 0.0;
    // [Number of Ports] counts, not the name.
    QTest::newRow("v2 named .s2p") << Version2("# MHz S RI R 50", "", "7.1 0.5 0") << QString("sweep.s2p") << 50.0 << 1 << 7.1 << 7.1 << 0.5 << 0.0;
    // [Network Data] and [End] may be left out, as version 2.0's own examples
    // leave out [End].
    QTest::newRow("v2 without [End]") << QByteArray("[Version] 2.0\n# MHz S RI R 50\n[Number of Ports] 1\n[Number of Frequencies] 2\n[Network Data]\n7.1 0.5 0\n7.2 0 0.5 ! last\n\n") << s1p << 50.0 << 2 << 7.1 << 7.2 << 0.5 << 0.0;
    QTest::newRow("v2 without [Network Data]") << QByteArray("[Version] 2.0\n# MHz S RI R 50\n[Number of Ports] 1\n[Number of Frequencies] 2\n! freq re im\n7.1 0.5 0\n7.2 0 0.5\n[End]\n") << s1p << 50.0 << 2 << 7.1 << 7.2 << 0.5 << 0.0;
    QTest::newRow("v2 without either, a frequency over lines")
        << QByteArray("[Version] 2.1\n# MHz S RI R\n[Number of Ports] 1\n[Number of Frequencies] 2\n[Reference]\n75\n.71e1\n0.5 0\n7.2 0\n0.5")
        << s1p << 75.0 << 2 << 7.1 << 7.2 << 0.5 << 0.0;
    QTest::newRow("v2 later option line ignored") << Version2("# MHz S RI R 50", "# GHz Z\n", "7.1 0.5 0") << s1p << 50.0 << 1 << 7.1 << 7.1 << 0.5 << 0.0;
}

void TestTouchstone::goodFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fileName);
    QFETCH(double, ohms);
    QFETCH(int, count);
    QFETCH(double, firstMHz);
    QFETCH(double, lastMHz);
    QFETCH(double, gammaRe);
    QFETCH(double, gammaIm);

    const TMeasurement m = Parse(bytes, fileName);
    QCOMPARE(m.ReferenceOhms, ohms);
    QCOMPARE(m.Points.size(), std::size_t(count));
    QVERIFY(std::abs(m.Points.front().MHz - firstMHz) <= 1e-12 * firstMHz);
    QVERIFY(std::abs(m.Points.back().MHz - lastMHz) <= 1e-12 * lastMHz);
    QVERIFY2(std::abs(m.Points.front().Gamma - std::complex<double>(gammaRe, gammaIm)) < 1e-15,
             qPrintable(QString("Gamma %1 %2").arg(m.Points[0].Gamma.real()).arg(m.Points[0].Gamma.imag())));
}

void TestTouchstone::examplesOfTheStandard_data()
{
    QTest::addColumn<QString>("name"); // in tests/data
    QTest::addColumn<double>("ohms");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("firstMHz");
    QTest::addColumn<double>("lastMHz");
    QTest::addColumn<double>("firstRe"); // Gamma of the first point
    QTest::addColumn<double>("firstIm");
    QTest::addColumn<double>("lastRe"); // and of the last
    QTest::addColumn<double>("lastIm");

    // Version 2 Z is in ohms, here against [Reference] 20 ohms:
    // Gamma = (Z - 20)/(Z + 20). At 100 MHz Z = 74.25 at -4 degrees
    // = 74.0691307318 - j5.1794181755, Gamma = (54.0691307318 - j5.1794181755)
    // / (94.0691307318 - j5.1794181755) = 0.57606599136 - j0.02334167960;
    // at 500 MHz Z = 0.75 at -89 degrees = 0.0130893048 - j0.7498857714,
    // Gamma = (-19.9869106952 - j0.7498857714)/(20.0130893048 - j0.7498857714)
    // = -0.99588972964 - j0.07478552095.
    const double re100 = 0.5760659913596095, im100 = -0.023341679597588635;
    const double re500 = -0.9958897296430562, im500 = -0.07478552094985058;
    QTest::newRow("v2.0 example 7, no [End]") << "touchstone20-example7.ts" << 20.0 << 5 << 100.0 << 500.0 << re100 << im100 << re500 << im500;
    QTest::newRow("the same, no [Network Data]") << "touchstone20-example7-no-network-data.ts" << 20.0 << 5 << 100.0 << 500.0 << re100 << im100 << re500 << im500;
    // S = 0.894 at -12.136 degrees = 0.894 cos 12.136 - j0.894 sin 12.136
    // = 0.87402029486 - j0.18794819545.
    const double reS = 0.874020294860635, imS = -0.18794819544685323;
    QTest::newRow("v1.1 example 1, R alone") << "touchstone11-example1-r-alone.s1p" << 50.0 << 1 << 2.0 << 2.0 << reS << imS << reS << imS;
    QTest::newRow("v2.0, R alone, no [Network Data] nor [End]") << "touchstone20-example7-layout-r-alone.ts" << 50.0 << 1 << 2.0 << 2.0 << reS << imS << reS << imS;
}

void TestTouchstone::examplesOfTheStandard()
{
    QFETCH(QString, name);
    QFETCH(double, ohms);
    QFETCH(int, count);
    QFETCH(double, firstMHz);
    QFETCH(double, lastMHz);
    QFETCH(double, firstRe);
    QFETCH(double, firstIm);
    QFETCH(double, lastRe);
    QFETCH(double, lastIm);

    const QByteArray bytes = DataFile(name);
    QVERIFY2(!bytes.isEmpty(), qPrintable(name));
    const TMeasurement m = Parse(bytes, name);
    QCOMPARE(m.ReferenceOhms, ohms);
    QCOMPARE(m.Points.size(), std::size_t(count));
    QCOMPARE(m.Points.front().MHz, firstMHz);
    QCOMPARE(m.Points.back().MHz, lastMHz);
    QVERIFY2(std::abs(m.Points.front().Gamma - std::complex<double>(firstRe, firstIm)) < 1e-12,
             qPrintable(QString("Gamma %1 %2").arg(m.Points.front().Gamma.real()).arg(m.Points.front().Gamma.imag())));
    QVERIFY2(std::abs(m.Points.back().Gamma - std::complex<double>(lastRe, lastIm)) < 1e-12,
             qPrintable(QString("Gamma %1 %2").arg(m.Points.back().Gamma.real()).arg(m.Points.back().Gamma.imag())));
}

void TestTouchstone::badFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("line"); // 0: the message names no line
    QTest::addColumn<QString>("part");

    const QString s1p = "load.s1p";
    const QString dat = "load.dat";
    const QByteArray ri = "# MHz S RI R 50\n";
    auto v2 = [](const QByteArray &rest) { return "[Version] 2.0\n# MHz S RI R 50\n" + rest; };

    // Text.
    QTest::newRow("empty") << QByteArray() << s1p << 0 << "holds no data";
    QTest::newRow("only comments") << QByteArray("! a\n\n  ! b\n") << s1p << 0 << "holds no data";
    QTest::newRow("control byte") << ri + "7.1 0.5\x01 0\n" << s1p << 2 << "control character (byte 0x01)";
    QTest::newRow("NUL in a comment") << QByteArray("! a\0b\n", 6) + ri + "7.1 0 0\n" << s1p << 1 << "control character (byte 0x00)";
    QTest::newRow("non-ASCII in data") << ri + "7.1 0.5 0\xC2\xB0\n" << s1p << 2 << "not plain ASCII";
    QTest::newRow("byte order mark inside") << ri + "\xEF\xBB\xBF" "7.1 0.5 0\n" << s1p << 2 << "not plain ASCII";
    QTest::newRow("word") << ri + "hello\n" << s1p << 2 << "\"hello\" is not a number";

    // Version 1 layout and port count.
    QTest::newRow("no option line") << QByteArray("7.1 0.5 0\n# MHz\n") << s1p << 1 << "before the option line";
    QTest::newRow("option line only") << ri << s1p << 0 << "holds no data after its option line";
    QTest::newRow("two values") << ri + "7.1 0.5\n" << s1p << 2 << "this one holds 2";
    QTest::newRow("four values, .s1p") << ri + "7.1 0.5 0 1\n" << s1p << 2 << "this one holds 4";
    QTest::newRow("five values") << ri + "7.1 0.5 0 1 1\n" << dat << 2 << "this one holds 5";
    QTest::newRow("short later line") << ri + "7.1 0.5 0\n7.2 0.5\n" << s1p << 3 << "this one holds 2";
    QTest::newRow("2-port by its data") << ri + "7.1 1 2 3 4 5 6 7 8\n7.2 1 2 3 4 5 6 7 8\n" << dat << 0 << "holds a 2-port network; a load is a one-port";
    QTest::newRow("3-port by its data") << ri + "7.1 1 2 3 4 5 6\n 1 2 3 4 5 6\n 1 2 3 4 5 6\n" << dat << 0 << "holds a 3-port network";
    QTest::newRow("4-port by its data") << ri + "7.1 1 2 3 4 5 6 7 8\n1 2 3 4 5 6 7 8\n1 2 3 4 5 6 7 8\n1 2 3 4 5 6 7 8\n" << dat << 0 << "holds a 4-port network";
    QTest::newRow("2-port by its name") << ri + "7.1 0.5 0\n" << QString("load.S2P") << 0 << "holds a 2-port network";
    QTest::newRow("keyword in version 1") << ri + "[Number of Ports] 1\n" << s1p << 2 << "belong in a version 2 file";
    QTest::newRow("keyword not closed in version 1") << ri + "[Number of Ports 1\n" << s1p << 2 << "keywords such as \"[Number of Ports 1\" belong in a version 2 file";
    QTest::newRow("[Version] late") << ri + "[Version] 2.0\n" << s1p << 2 << "[Version] must come before";

    // The option line.
    QTest::newRow("G parameters") << QByteArray("# MHz G RI R 50\n7.1 0 0\n") << s1p << 1 << "G parameters describe a 2-port";
    QTest::newRow("H parameters") << QByteArray("# MHz h RI R 50\n7.1 0 0\n") << s1p << 1 << "H parameters describe a 2-port";
    QTest::newRow("unknown unit") << QByteArray("# THz S RI R 50\n7.1 0 0\n") << s1p << 1 << "\"THz\" on the option line is none of";
    QTest::newRow("two units") << QByteArray("# MHz GHz\n7.1 0 0\n") << s1p << 1 << "frequency unit twice";
    QTest::newRow("R before a word") << QByteArray("# MHz S R RI\n7.1 0 0\n") << s1p << 1 << "R on the option line needs the reference resistance in ohms";
    QTest::newRow("R 0") << QByteArray("# MHz S RI R 0\n7.1 0 0\n") << s1p << 1 << "more than 0 ohms, not 0";
    QTest::newRow("R -50") << QByteArray("# MHz S RI R -50\n7.1 0 0\n") << s1p << 1 << "more than 0 ohms, not -50";
    QTest::newRow("R for two ports") << QByteArray("! x\n# MHz S RI R 50 75\n7.1 0 0\n") << s1p << 2 << "gives 2 reference resistances; a one-port has one";

    // Numbers.
    QTest::newRow("decimal comma") << ri + "7,1 0.5 0\n" << s1p << 2 << "\"7,1\" is not a number";
    QTest::newRow("Fortran exponent") << ri + "7.1D+00 0.5 0\n" << s1p << 2 << "\"7.1D+00\" is not a number";
    QTest::newRow("hexadecimal") << ri + "0x1p3 0.5 0\n" << s1p << 2 << "\"0x1p3\" is not a number";
    QTest::newRow("two signs") << ri + "+-7.1 0.5 0\n" << s1p << 2 << "\"+-7.1\" is not a number";
    QTest::newRow("nan") << ri + "7.1 nan 0\n" << s1p << 2 << "\"nan\" is not a finite number";
    QTest::newRow("inf") << ri + "7.1 0 -inf\n" << s1p << 2 << "\"-inf\" is not a finite number";
    QTest::newRow("beyond double") << ri + "7.1 1e999 0\n" << s1p << 2 << "\"1e999\" is out of range";
    QTest::newRow("exponent without digits") << ri + "7.1 1e 0\n" << s1p << 2 << "\"1e\" is not a number";
    QTest::newRow("point alone") << ri + "7.1 . 0\n" << s1p << 2 << "\".\" is not a number";
    QTest::newRow("exponent not whole") << ri + "7.1 1e5.5 0\n" << s1p << 2 << "\"1e5.5\" is not a number";
    QTest::newRow("long word cut short") << ri + QByteArray(100, '7') + "x 0 0\n" << s1p << 2 << "\"7777777777777777777777777777777777777777...\" is not a number";
    QTest::newRow("DB beyond double") << QByteArray("# MHz S DB R 50\n7.1 1e308 0\n") << s1p << 2 << "out of range";
    QTest::newRow("GHz beyond double") << QByteArray("# GHz S RI R 50\n1e306 0 0\n") << s1p << 2 << "the frequency 1e+306 is out of range";
    QTest::newRow("z = -1") << QByteArray("# MHz Z RI R 50\n7.1 -1 0\n") << s1p << 2 << "-1 times the reference";

    // Frequencies.
    QTest::newRow("negative frequency") << ri + "-7.1 0 0\n" << s1p << 2 << "the frequency -7.1 is negative";
    QTest::newRow("repeated") << ri + "7.1 0 0\n7.1 0 0\n" << s1p << 3 << "the frequency 7.1 MHz appears a second time";
    QTest::newRow("repeated within 1e-9") << ri + "7.1 0 0\n7.1000000001 0 0\n" << s1p << 3 << "appears a second time";
    QTest::newRow("half a Hz apart at 1 GHz") << QByteArray("# GHz S RI R 50\n1 0 0\n1.0000000005 0 0\n") << s1p << 3 << "appears a second time";
    QTest::newRow("decreasing") << ri + "7.1 0 0\n7.2 0 0\n7.15 0 0\n" << s1p << 4 << "the frequency 7.15 MHz does not increase on 7.2 MHz";

    // Version 2 structure.
    QTest::newRow("[Version] 3.0") << QByteArray("[Version] 3.0\n") << s1p << 1 << "not [Version] \"3.0\"";
    QTest::newRow("[Version] without number") << QByteArray("! x\n[Version]\n") << s1p << 2 << "[Version] needs a number";
    QTest::newRow("no option line") << QByteArray("[Version] 2.0\n[Number of Ports] 1\n") << s1p << 2 << "option line (the line beginning with #) must follow [Version]";
    QTest::newRow("[Version] twice") << v2("[Version] 2.0\n") << s1p << 3 << "[Version] appears a second time";
    QTest::newRow("2 ports") << v2("[Number of Ports] 2\n") << s1p << 0 << "holds a 2-port network; a load is a one-port";
    QTest::newRow("ports not a number") << v2("[Number of Ports] one\n") << s1p << 3 << "needs a whole number of ports";
    QTest::newRow("keyword before ports") << v2("[Number of Frequencies] 1\n") << s1p << 3 << "must come after [Number of Ports]";
    QTest::newRow("no [Number of Ports]") << v2("") << s1p << 0 << "has no [Number of Ports]";
    QTest::newRow("R for two ports, v2") << QByteArray("[Version] 2.0\n# MHz S RI R 50 50\n[Number of Ports] 1\n") << s1p << 2 << "gives 2 reference resistances";
    QTest::newRow("no [Number of Frequencies]") << v2("[Number of Ports] 1\n[Network Data]\n") << s1p << 4 << "[Number of Frequencies] must come before [Network Data]";
    QTest::newRow("frequencies 0") << v2("[Number of Ports] 1\n[Number of Frequencies] 0\n") << s1p << 4 << "a whole number above 0, not \"0\"";
    QTest::newRow("frequencies 2.5") << v2("[Number of Ports] 1\n[Number of Frequencies] 2.5\n") << s1p << 4 << "a whole number above 0";
    QTest::newRow("frequencies beyond 64 bits") << v2("[Number of Ports] 1\n[Number of Frequencies] 99999999999999999999\n") << s1p << 4 << "a whole number above 0";
    QTest::newRow("frequencies twice") << v2("[Number of Ports] 1\n[Number of Frequencies] 1\n[Number of Frequencies] 1\n") << s1p << 5 << "appears a second time";
    QTest::newRow("fewer frequencies") << v2("[Number of Ports] 1\n[Number of Frequencies] 3\n[Network Data]\n7.1 0 0\n7.2 0 0\n[End]\n") << s1p << 8 << "[Number of Frequencies] gives 3 but the data holds 2";
    QTest::newRow("a huge count claimed") << v2("[Number of Ports] 1\n[Number of Frequencies] 18446744073709551615\n[Network Data]\n7.1 0 0\n[End]\n") << s1p << 7 << "gives 18446744073709551615 but the data holds 1";
    QTest::newRow("more frequencies") << v2("[Number of Ports] 1\n[Number of Frequencies] 1\n[Network Data]\n7.1 0 0\n7.2 0 0\n[End]\n") << s1p << 7 << "more frequencies than the 1 of [Number of Frequencies]";
    QTest::newRow("data before [Number of Frequencies]") << v2("[Number of Ports] 1\n7.1 0 0\n") << s1p << 4 << "data comes before [Number of Frequencies]";
    QTest::newRow("data before [Number of Ports]") << v2("7.1 0 0\n") << s1p << 3 << "data comes before [Network Data]";
    QTest::newRow("a word where data may start") << v2("[Number of Ports] 1\n[Number of Frequencies] 1\nS11 7.1 0 0\n") << s1p << 5 << "data comes before [Network Data]";
    QTest::newRow("data without [Network Data], then a keyword") << v2("[Number of Ports] 1\n[Number of Frequencies] 2\n7.1 0 0\n[Reference] 50\n7.2 0 0\n") << s1p << 6 << "\"[Reference]\" cannot stand inside the network data";
    QTest::newRow("data without [Network Data], then [Network Data]") << v2("[Number of Ports] 1\n[Number of Frequencies] 1\n7.1 0 0\n[Network Data]\n") << s1p << 6 << "\"[Network Data]\" cannot stand inside the network data";
    QTest::newRow("data without [Network Data], too many") << v2("[Number of Ports] 1\n[Number of Frequencies] 1\n7.1 0 0\n7.2 0 0\n") << s1p << 6 << "more frequencies than the 1 of [Number of Frequencies]";
    QTest::newRow("incomplete at [End]") << v2("[Number of Ports] 1\n[Number of Frequencies] 1\n[Network Data]\n7.1\n0.5\n[End]\n") << s1p << 6 << "the data of the last frequency is incomplete";
    QTest::newRow("two frequencies on a line") << v2("[Number of Ports] 1\n[Number of Frequencies] 2\n[Network Data]\n7.1 0 0 7.2 0 0\n[End]\n") << s1p << 6 << "goes on after a frequency's data is complete";
    // Without [End], only the promised count of complete frequencies shows
    // that the file was not cut short.
    QTest::newRow("no [End], short") << v2("[Number of Ports] 1\n[Number of Frequencies] 3\n[Network Data]\n7.1 0 0\n7.2 0 0\n") << s1p << 0 << "ends after 2 of the 3 frequencies of [Number of Frequencies], without [End]";
    QTest::newRow("no [Network Data] nor [End], short") << v2("[Number of Ports] 1\n[Number of Frequencies] 2\n7.1 0 0\n") << s1p << 0 << "ends after 1 of the 2 frequencies of [Number of Frequencies], without [End]";
    QTest::newRow("no [End], no data") << v2("[Number of Ports] 1\n[Number of Frequencies] 1\n[Network Data]\n! none\n") << s1p << 0 << "ends after 0 of the 1 frequencies";
    QTest::newRow("no [End], last frequency incomplete") << v2("[Number of Ports] 1\n[Number of Frequencies] 2\n[Network Data]\n7.1 0 0\n7.2 0.5\n") << s1p << 7 << "the data of the last frequency is incomplete and the file ends without [End]";
    QTest::newRow("no [End], count reached, last incomplete") << v2("[Number of Ports] 1\n[Number of Frequencies] 1\n7.1\n0.5 0\n7.2\n") << s1p << 7 << "the data of the last frequency is incomplete and the file ends without [End]";
    QTest::newRow("no [Network Data] nor [End], frequency alone") << v2("[Number of Ports] 1\n[Number of Frequencies] 1\n! f re im\n7.1\n") << s1p << 6 << "the data of the last frequency is incomplete and the file ends without [End]";
    QTest::newRow("data after [End]") << v2("[Number of Ports] 1\n[Number of Frequencies] 1\n[Network Data]\n7.1 0 0\n[End]\n7.2 0 0\n") << s1p << 8 << "nothing but comments may follow [End]";
    QTest::newRow("[End] early") << v2("[Number of Ports] 1\n[Number of Frequencies] 1\n[End]\n") << s1p << 5 << "[End] comes before [Network Data]";
    QTest::newRow("no [Network Data]") << v2("[Number of Ports] 1\n[Number of Frequencies] 1\n") << s1p << 0 << "has no [Network Data]";
    QTest::newRow("keyword in the data") << v2("[Number of Ports] 1\n[Number of Frequencies] 1\n[Network Data]\n7.1 0 0\n[Reference] 50\n") << s1p << 7 << "\"[Reference]\" cannot stand inside the network data";
    QTest::newRow("unknown keyword") << v2("[Number of Ports] 1\n[Colour] red\n") << s1p << 4 << "\"[Colour]\" is not a Touchstone keyword";
    QTest::newRow("keyword not closed") << v2("[Number of Ports 1\n") << s1p << 3 << "does not close it with ]";
    QTest::newRow("[Network Data] with text") << v2("[Number of Ports] 1\n[Number of Frequencies] 1\n[Network Data] now\n") << s1p << 5 << "takes nothing after it";
    QTest::newRow("[End] with text") << v2("[Number of Ports] 1\n[Number of Frequencies] 1\n[Network Data]\n7.1 0 0\n[End] here\n") << s1p << 7 << "[End] takes nothing after it";
    QTest::newRow("[Two-Port Data Order]") << v2("[Number of Ports] 1\n[Two-Port Data Order] 12_21\n") << s1p << 4 << "belongs only in a 2-port file";
    QTest::newRow("[Number of Noise Frequencies]") << v2("[Number of Ports] 1\n[Number of Noise Frequencies] 2\n") << s1p << 4 << "noise parameters belong only in a 2-port file";
    QTest::newRow("[Noise Data]") << v2("[Number of Ports] 1\n[Number of Frequencies] 1\n[Network Data]\n7.1 0 0\n[Noise Data]\n") << s1p << 7 << "noise parameters belong only in a 2-port file";
    QTest::newRow("[Reference] without value") << v2("[Number of Ports] 1\n[Reference]\n[Number of Frequencies] 1\n") << s1p << 5 << "[Reference] needs the reference resistance";
    QTest::newRow("[Reference] at the end") << v2("[Number of Ports] 1\n[Reference]\n") << s1p << 0 << "ends before the value of [Reference]";
    QTest::newRow("[Reference] for two ports") << v2("[Number of Ports] 1\n[Reference] 50 75\n") << s1p << 4 << "[Reference] gives 2 reference resistances";
    QTest::newRow("[Reference] 0") << v2("[Number of Ports] 1\n[Reference]\n0\n") << s1p << 5 << "more than 0 ohms, not 0";
    QTest::newRow("[Matrix Format] unknown") << v2("[Number of Ports] 1\n[Matrix Format] Diagonal\n") << s1p << 4 << "Full, Lower or Upper, not \"Diagonal\"";
    QTest::newRow("information not closed") << v2("[Number of Ports] 1\n[Begin Information]\n[End]\n") << s1p << 4 << "[Begin Information] is not closed by [End Information]";
    QTest::newRow("[End Information] alone") << v2("[Number of Ports] 1\n[End Information]\n") << s1p << 4 << "[End Information] comes without [Begin Information]";
    QTest::newRow("2-port example of Touchstone 2.1") << DataFile("touchstone21-example13.ts") << QString("touchstone21-example13.ts") << 5 << "H parameters describe a 2-port";
    QTest::newRow("Z ohms = -R") << Version2("# MHz Z RI R 50", "", "7.1 -50 0") << s1p << 6 << "-1 times the reference";
}

void TestTouchstone::badFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fileName);
    QFETCH(int, line);
    QFETCH(QString, part);

    try {
        Parse(bytes, fileName);
        QFAIL("the file was read");
    } catch (const ETouchstoneError &e) {
        const QString message = QString::fromUtf8(e.what());
        const QString start = line > 0 ? QString("%1, line %2: ").arg(fileName).arg(line)
                                       : fileName + ' ';
        QVERIFY2(message.startsWith(start), qPrintable(message));
        QVERIFY2(line > 0 || !message.contains(", line"), qPrintable(message));
        QVERIFY2(message.contains(part), qPrintable(message));
        QVERIFY2(!message.contains('\n'), qPrintable(message));
    }
}

void TestTouchstone::portsFromFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("ports"); // 0: none

    QTest::newRow("s1p") << "antenna.s1p" << 1;
    QTest::newRow("upper case") << "ANTENNA.S1P" << 1;
    QTest::newRow("s2p") << "amp.s2p" << 2;
    QTest::newRow("s12p") << "switch.s12p" << 12;
    QTest::newRow("in a folder") << "C:\\VNA\\x.s1p\\load.s3p" << 3;
    QTest::newRow("folder with a dot") << "dir.s1p/load" << 0;
    QTest::newRow("ts") << "load.ts" << 0;
    QTest::newRow("sp") << "load.sp" << 0;
    QTest::newRow("s0p") << "load.s0p" << 0;
    QTest::newRow("sign") << "load.s-1p" << 0;
    QTest::newRow("beyond int") << "load.s99999999999p" << 0;
    QTest::newRow("no ending") << "s1p" << 0;
}

void TestTouchstone::portsFromFileName()
{
    QFETCH(QString, name);
    QFETCH(int, ports);
    const auto found = PortsFromFileName(name.toStdString());
    QCOMPARE(found.value_or(0), ports);
}

void TestTouchstone::writerRoundTrip()
{
    TMeasurement m;
    m.ReferenceOhms = 75;
    m.Points = {{0.1, {-0.038062283737024236, -0.5536332179930796}},
                {1.0 / 3, {1e-300, -0.0}},
                {7.1, {0.9999999999999999, 1.0 / 7}},
                {1e6 + 0.5, {-1, 0}}};
    const std::string text = WriteTouchstone(m, {"Measured by hand", "", "two\nlines\r and \x01 more"});
    QVERIFY(text.starts_with("! Measured by hand\n!\n! two lines  and   more\n# MHz S RI R 75\n"));
    QVERIFY(text.find("\n7.0999999999999996 0.99999999999999989 0.14285714285714285\n") != std::string::npos);

    const TMeasurement back = ParseTouchstone(text, "written.s1p", 1);
    QCOMPARE(back.ReferenceOhms, m.ReferenceOhms);
    QCOMPARE(back.Points.size(), m.Points.size());
    for (std::size_t i = 0; i < m.Points.size(); ++i) {
        QVERIFY(std::abs(back.Points[i].MHz - m.Points[i].MHz) <= 1e-9 * m.Points[i].MHz);
        QVERIFY(std::abs(back.Points[i].Gamma - m.Points[i].Gamma) <= 1e-9);
    }
}

void TestTouchstone::writerRefusesWhatCannotBeRead()
{
    TMeasurement m;
    m.ReferenceOhms = 0;
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, WriteTouchstone(m, {}));
    m.ReferenceOhms = 50;
    m.Points = {{7.1, {std::nan(""), 0}}};
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, WriteTouchstone(m, {}));
}

// Under a German LC_NUMERIC, strtod and printf take and write a decimal comma;
// the reader and the writer must not.
void TestTouchstone::germanNumbers()
{
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        QSKIP("the locale de_DE.UTF-8 is not installed");
    struct TRestore {
        std::string Locale;
        ~TRestore() { std::setlocale(LC_NUMERIC, Locale.c_str()); }
    } restore{before};

    // The locale really is in effect.
    std::array<char, 16> printed{};
    std::snprintf(printed.data(), printed.size(), "%.1f", 0.5);
    QCOMPARE(QByteArray(printed.data()), QByteArray("0,5"));

    const TMeasurement m = ParseTouchstone("# MHz S RI R 50.5\n7.1 0.5 -0.25\n", "load.s1p", 1);
    QCOMPARE(m.ReferenceOhms, 50.5);
    QCOMPARE(m.Points.at(0).MHz, 7.1);
    QCOMPARE(m.Points.at(0).Gamma, std::complex<double>(0.5, -0.25));
    QCOMPARE(WriteTouchstone(m, {}), std::string("# MHz S RI R 50.5\n7.0999999999999996 0.5 -0.25\n"));
    QVERIFY_THROWS_EXCEPTION(ETouchstoneError,
                             ParseTouchstone("# MHz S RI R 50\n7,1 0,5 0\n", "load.s1p", 1));
}

QTEST_APPLESS_MAIN(TestTouchstone)
#include "tst_touchstone.moc"
