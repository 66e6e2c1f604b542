// The real program as a process: it starts on whatever platform it is given,
// shows its results and ends cleanly when its window is closed; where no
// display can be opened it says so in one line and exits with status 1.
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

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

QTEST_GUILESS_MAIN(TestProcess)
#include "tst_process.moc"
