// The real program as a process: it starts on whatever platform it is given,
// shows its results and ends cleanly when its window is closed; where no
// display can be opened it says so in one line and exits with status 1. A
// measurement named on its command line becomes the load.
#include "tests/support/lineoracle.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>
#include <numbers>

namespace {

// What the platform itself may say on a bare machine; anything else on stderr
// (a warning of ours, a sanitizer report) is a fault.
bool PlatformNotice(const QString &line)
{
    static const QRegularExpression notice(QStringLiteral(
        "^(QStandardPaths: |This plugin does not support |qt\\.qpa\\.)"));
    return line.isEmpty() || notice.match(line).hasMatch();
}

// The test's own environment without any display, plus `extra`, with the
// window probe loaded to report the results and close the window.
QProcessEnvironment Environment(const QStringList &extra)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert("QT_PLUGIN_PATH", PROBE_PLUGIN_PATH);
    env.insert("QT_QPA_GENERIC_PLUGINS", "windowprobe");
    for (const QString &setting : extra)
        env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    return env;
}

} // namespace

class TestProcess : public QObject {
    Q_OBJECT

private slots:
    void starts_data();
    void starts();
    void opensTheMeasurementNamed();
};

void TestProcess::starts_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("shown");

    QTest::newRow("platform from the environment")
        << QStringList{"QT_QPA_PLATFORM=offscreen"} << QStringList{} << true;
    QTest::newRow("platform on the command line, no display variable")
        << QStringList{} << QStringList{"-platform", "offscreen"} << true;
#ifdef Q_OS_LINUX
    // Qt's default platform here is X11.
    QTest::newRow("no display at all") << QStringList{} << QStringList{} << false;
    QTest::newRow("a display that is gone") << QStringList{"DISPLAY=:9999"} << QStringList{} << false;
#endif
    QTest::newRow("a platform plugin that does not load")
        << QStringList{"QT_QPA_PLATFORM=nosuchplatform"} << QStringList{} << false;
}

void TestProcess::starts()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, arguments);
    QFETCH(bool, shown);

    QProcess program;
    program.setProcessEnvironment(Environment(environment));
    program.start(PROGRAM_PATH, arguments);
    QVERIFY(program.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);

    if (shown) {
        QCOMPARE(out, "shown frmMain: Label2=\"9.799m\" Label4=\"2.223m\"\n");
        for (const QString &line : err.split(u'\n'))
            QVERIFY2(PlatformNotice(line), qPrintable(line));
        QCOMPARE(program.exitCode(), 0);
    } else {
        QCOMPARE(out, "");
        QCOMPARE(err.count(u'\n'), 1);
        QVERIFY2(err.contains("no display could be opened") && err.contains("xvfb-run"),
                 qPrintable(err));
        QCOMPARE(program.exitCode(), 1);
    }
}

// `series-section vertical-v21.s1p`: the window comes up with its start-up
// cables, the frequency moves into the measurement (14.2 to 14.3 MHz) to its
// middle, and the lengths shown match the load measured there. The file says
// |S11| -5.11507836111635 dB at -93.93289627223054 degrees at 14.2 MHz and
// -20 dB at 45 degrees at 14.3 MHz; halfway, Gamma is the mean of the two.
// Through the shown lengths of RG-58A (50 ohm, VF 0.66) next to the load and
// RG-6 (75 ohm, VF 0.75) next to the feed line, the textbook line equation
// must bring that load to 50 ohm, within what three decimals of a metre allow.
void TestProcess::opensTheMeasurementNamed()
{
    QProcess program;
    program.setProcessEnvironment(Environment({"QT_QPA_PLATFORM=offscreen"}));
    program.start(PROGRAM_PATH, {QStringLiteral(TEST_DATA_DIR "/vertical-v21.s1p")});
    QVERIFY(program.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);

    static const QRegularExpression shown(
        QStringLiteral("^shown frmMain: Label2=\"(-?[0-9.]+)m\" Label4=\"(-?[0-9.]+)m\"\n$"));
    const QRegularExpressionMatch match = shown.match(out);
    QVERIFY2(match.hasMatch(), qPrintable(out));
    const double l2 = match.captured(1).toDouble(), l1 = match.captured(2).toDouble();
    QVERIFY2(l2 != 9.799, "the start-up design is still shown");

    using Oracle::Complex;
    const auto fromDb = [](double db, double degrees) {
        return std::polar(std::pow(10.0, db / 20), degrees * std::numbers::pi / 180);
    };
    const Complex gamma = (fromDb(-5.11507836111635, -93.93289627223054) + fromDb(-20, 45)) / 2.0;
    const Complex load = 50.0 * (1.0 + gamma) / (1.0 - gamma);
    // The load boxes hold the load to 0.1 ohm, and the design is worked out
    // from them.
    const Complex boxed(std::round(load.real() * 10) / 10, std::round(load.imag() * 10) / 10);
    const double mhz = 14.25;
    const Complex junction = Oracle::ThroughLine(boxed, 50, l1, 0.66, mhz);
    const Complex input = Oracle::ThroughLine(junction, 75, l2, 0.75, mhz);
    QVERIFY2(Oracle::ReflectionSize(input, 50) < 0.002,
             qPrintable(QStringLiteral("|Gamma| %1 with l2 %2 m, l1 %3 m")
                            .arg(Oracle::ReflectionSize(input, 50)).arg(l2).arg(l1)));
}

QTEST_GUILESS_MAIN(TestProcess)
#include "tst_process.moc"
