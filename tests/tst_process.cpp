// The real program as a process: it starts, shows its results, and ends
// cleanly when its window is closed.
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

QProcessEnvironment Environment(bool offscreen)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    if (offscreen) {
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QT_PLUGIN_PATH", PROBE_PLUGIN_PATH);
        env.insert("QT_QPA_GENERIC_PLUGINS", "windowprobe");
    }
    return env;
}

} // namespace

class TestProcess : public QObject {
    Q_OBJECT

private slots:
    void startsShowsResultsAndEndsCleanly();
    void saysSoWithoutADisplay();
};

void TestProcess::startsShowsResultsAndEndsCleanly()
{
    QProcess program;
    program.setProcessEnvironment(Environment(true));
    program.start(PROGRAM_PATH, {});
    QVERIFY(program.waitForFinished(60000));

    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QStringList err = QString::fromLocal8Bit(program.readAllStandardError()).split(u'\n');
    QCOMPARE(out, "shown frmMain: Label2=\"9.799m\" Label4=\"2.223m\"\n");
    for (const QString &line : err)
        QVERIFY2(PlatformNotice(line), qPrintable(line));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

void TestProcess::saysSoWithoutADisplay()
{
    QProcess program;
    program.setProcessEnvironment(Environment(false));
    program.start(PROGRAM_PATH, {});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    QCOMPARE(err.count(u'\n'), 1);
    QVERIFY(err.contains("no display"));
}

QTEST_GUILESS_MAIN(TestProcess)
#include "tst_process.moc"
