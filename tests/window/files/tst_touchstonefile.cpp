// Opening measurement files and saving text files, with what the file system
// can put in the way. CI runs as root, so nothing here relies on permissions.
#include "window/files/touchstonefile.h"

#include <QtTest>
#include <QTemporaryDir>
#include <complex>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <sys/types.h>
#endif

namespace {

QString Data(const QString &name)
{
    return QStringLiteral(TEST_DATA_DIR "/") + name;
}

QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot be read)");
}

void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The message of the EFileError that OpenMeasurement() throws, or "read".
QString OpenError(const QString &path)
{
    try {
        OpenMeasurement(path);
    } catch (const EFileError &e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("read");
}

} // namespace

class TestTouchstoneFile : public QObject {
    Q_OBJECT

private slots:
    void init();

    void opens_data();
    void opens();
    void refuses_data();
    void refuses();
    void refusesAFifo();
    void readsWhatIsThereNotTheClaimedSize();
    void sizeLimit();

    void savesAndReadsBack();
    void replacesAnEarlierFile();
    void failedSaveLeavesNoTrace();

private:
    std::unique_ptr<QTemporaryDir> Dir;
    QString Path(const QString &name) const { return Dir->filePath(name); }
};

void TestTouchstoneFile::init()
{
    Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(Dir->isValid());
}

void TestTouchstoneFile::opens_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("ohms");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("firstMHz");
    QTest::addColumn<double>("gammaRe");
    QTest::addColumn<double>("gammaIm");

    // 25 - j40 ohms against 50 ohms is -11/289 - j160/289, against 75 ohms
    // -17/58 - j15/29 (tst_touchstone works them out).
    QTest::newRow("version 1, Hz, CRLF") << "dipole.s1p" << 50.0 << 3 << 7.0 << -11.0 / 289 << -160.0 / 289;
    QTest::newRow("version 2, Z in ohms") << "loop-v2.ts" << 75.0 << 3 << 3.5 << -17.0 / 58 << -15.0 / 29;
    QTest::newRow("version 2.1, DB") << "vertical-v21.s1p" << 50.0 << 2 << 14.2 << -11.0 / 289 << -160.0 / 289;
}

void TestTouchstoneFile::opens()
{
    QFETCH(QString, name);
    QFETCH(double, ohms);
    QFETCH(int, count);
    QFETCH(double, firstMHz);
    QFETCH(double, gammaRe);
    QFETCH(double, gammaIm);

    const TMeasurement m = OpenMeasurement(Data(name));
    QCOMPARE(m.ReferenceOhms, ohms);
    QCOMPARE(m.Points.size(), std::size_t(count));
    QVERIFY(std::abs(m.Points[0].MHz - firstMHz) <= 1e-12 * firstMHz);
    QVERIFY(std::abs(m.Points[0].Gamma - std::complex<double>(gammaRe, gammaIm)) < 1e-12);
}

void TestTouchstoneFile::refuses_data()
{
    QTest::addColumn<QString>("setUp"); // what to make in the temporary folder
    QTest::addColumn<QString>("path");  // relative to it, or a test file
    QTest::addColumn<QString>("message");

    QTest::newRow("missing") << "" << "gone.s1p" << "gone.s1p does not exist";
    QTest::newRow("missing folder") << "" << "no/such/load.s1p" << "load.s1p does not exist";
    QTest::newRow("parent is a file") << "file notes.txt" << "notes.txt/load.s1p"
                                      << "load.s1p cannot be opened: notes.txt is a file, not a folder";
    QTest::newRow("folder") << "folder sweeps.s1p" << "sweeps.s1p" << "sweeps.s1p is a folder, not a file";
    QTest::newRow("empty") << "file empty.s1p" << "empty.s1p" << "empty.s1p is empty";
    QTest::newRow("decreasing frequencies") << "" << Data("falling.s1p")
        << "falling.s1p, line 4: the frequency 7.15 MHz does not increase on 7.2 MHz; frequencies must rise from line to line";
    QTest::newRow("2-port data in an .s1p") << "" << Data("amplifier.s1p")
        << "amplifier.s1p, line 3: a one-port data line holds 3 values (a frequency and one complex value), this one holds 9";
}

void TestTouchstoneFile::refuses()
{
    QFETCH(QString, setUp);
    QFETCH(QString, path);
    QFETCH(QString, message);

    if (setUp.startsWith("file "))
        Write(Path(setUp.mid(5)), {});
    else if (setUp.startsWith("folder "))
        QVERIFY(QDir(Dir->path()).mkdir(setUp.mid(7)));
    const QString full = QFileInfo(path).isAbsolute() ? path : Path(path);
    QCOMPARE(OpenError(full), message);
}

// A FIFO would block the reading until some writer came.
void TestTouchstoneFile::refusesAFifo()
{
#ifdef Q_OS_UNIX
    const QString fifo = Path("analyser.s1p");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QCOMPARE(OpenError(fifo), QStringLiteral("analyser.s1p is not a file"));
#else
    QSKIP("FIFOs are a Unix thing");
#endif
}

// Linux's /proc files claim a size of 0 and hold text all the same.
void TestTouchstoneFile::readsWhatIsThereNotTheClaimedSize()
{
#ifdef Q_OS_LINUX
    const QString status = QStringLiteral("/proc/self/status");
    QCOMPARE(QFileInfo(status).size(), 0);
    QCOMPARE(OpenError(status),
             QStringLiteral("status, line 1: data comes before the option line (the line beginning with #)"));
#else
    QSKIP("needs Linux's /proc");
#endif
}

// A file of exactly the limit is read (and refused for what it holds: zeros);
// one byte more is refused for its size. Both are sparse, so quick to make.
void TestTouchstoneFile::sizeLimit()
{
    const QString atLimit = Path("limit.s1p");
    const QString beyond = Path("beyond.s1p");
    for (const auto &[path, size] : {std::pair{atLimit, MaxMeasurementBytes},
                                     std::pair{beyond, MaxMeasurementBytes + 1}}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(size));
    }
    QCOMPARE(OpenError(atLimit), QStringLiteral(
        "limit.s1p, line 1: the file holds a control character (byte 0x00); a Touchstone file is plain text"));
    QCOMPARE(OpenError(beyond),
             QStringLiteral("beyond.s1p is larger than 64 MiB, too large for a measurement"));
}

void TestTouchstoneFile::savesAndReadsBack()
{
    TMeasurement m;
    m.ReferenceOhms = 50;
    m.Points = {{7.0, {-11.0 / 289, -160.0 / 289}}, {7.1, {0.25, 1.0 / 12}}};
    const QString path = Path("saved.s1p");
    SaveText(path, QByteArray::fromStdString(WriteTouchstone(m, {"Saved by the test"})));
    const TMeasurement back = OpenMeasurement(path);
    QCOMPARE(back.Points.size(), m.Points.size());
    for (std::size_t i = 0; i < m.Points.size(); ++i) {
        QVERIFY(std::abs(back.Points[i].MHz - m.Points[i].MHz) <= 1e-9);
        QVERIFY(std::abs(back.Points[i].Gamma - m.Points[i].Gamma) <= 1e-9);
    }
}

void TestTouchstoneFile::replacesAnEarlierFile()
{
    const QString path = Path("notes.txt");
    Write(path, "the earlier text, longer than the new one\n");
    SaveText(path, "new\n");
    QCOMPARE(Contents(path), QByteArray("new\n"));
}

// Saving where no file can be: the earlier file or folder stays as it was and
// nothing else appears.
void TestTouchstoneFile::failedSaveLeavesNoTrace()
{
    const QString parent = Path("notes.txt");
    Write(parent, "keep\n");
    QVERIFY(QDir(Dir->path()).mkdir("sweeps"));
    const QStringList before = QDir(Dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    for (const QString &path : {Path("notes.txt/load.s1p"), Path("sweeps"), Path("no/such/load.s1p")}) {
        try {
            SaveText(path, "data\n");
            QFAIL(qPrintable(path + " was written"));
        } catch (const EFileError &e) {
            const QString message = QString::fromUtf8(e.what());
            QVERIFY2(message.startsWith(QFileInfo(path).fileName() + " cannot be written: "),
                     qPrintable(message));
        }
    }
    QCOMPARE(Contents(parent), QByteArray("keep\n"));
    QVERIFY(QFileInfo(Path("sweeps")).isDir());
    QCOMPARE(QDir(Dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    QVERIFY(QDir(Path("sweeps")).isEmpty());
}

QTEST_GUILESS_MAIN(TestTouchstoneFile)
#include "tst_touchstonefile.moc"
