// The committed icon files for Windows (.ico) and macOS (.icns), read byte by
// byte by their published layout rather than through the code that wrote
// them: every size the systems look for is there, as a whole PNG of that
// size, and shows the same picture as the icon PNGs the desktop entry uses.
#include <QFile>
#include <QImage>
#include <QtTest>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

QString ResourcePath(const QString &name)
{
    return QStringLiteral(RESOURCES_DIR "/") + name;
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

quint32 Byte(const QByteArray &bytes, qsizetype at)
{
    return quint8(bytes[at]);
}

quint32 LittleEndian16(const QByteArray &b, qsizetype at)
{
    return Byte(b, at) | Byte(b, at + 1) << 8;
}

quint32 LittleEndian32(const QByteArray &b, qsizetype at)
{
    return LittleEndian16(b, at) | LittleEndian16(b, at + 2) << 16;
}

quint32 BigEndian32(const QByteArray &b, qsizetype at)
{
    return Byte(b, at) << 24 | Byte(b, at + 1) << 16 | Byte(b, at + 2) << 8 | Byte(b, at + 3);
}

// One image found in an icon file: the key it is filed under (its side for
// .ico, its four-letter type for .icns) and its bytes.
struct TImage {
    QByteArray key;
    QByteArray data;
};

// The images of a file, or what is wrong with its layout.
struct TContents {
    QString error;
    QList<TImage> images;
};

TContents Fail(const QString &error)
{
    return {error, {}};
}

// ICONDIR: reserved (0), type (1: icon), count, all 16-bit little-endian; then
// count ICONDIRENTRYs of 16 bytes: width and height bytes (0 meaning 256),
// colour count, reserved, planes, bits per pixel, then the image's length and
// offset from the start of the file as 32-bit little-endian.
TContents ReadIco(const QByteArray &file)
{
    if (file.size() < 6)
        return Fail(QStringLiteral("shorter than ICONDIR"));
    if (LittleEndian16(file, 0) != 0 || LittleEndian16(file, 2) != 1)
        return Fail(QStringLiteral("ICONDIR is not reserved 0, type 1"));
    const qint64 count = LittleEndian16(file, 4);
    const qint64 directoryEnd = 6 + 16 * count;
    if (file.size() < directoryEnd)
        return Fail(QStringLiteral("file ends inside the directory"));

    TContents contents;
    QList<std::pair<qint64, qint64>> ranges;
    for (qint64 i = 0; i < count; ++i) {
        const qint64 at = 6 + 16 * i;
        const quint32 width = Byte(file, at) ? Byte(file, at) : 256;
        const quint32 height = Byte(file, at + 1) ? Byte(file, at + 1) : 256;
        const qint64 length = LittleEndian32(file, at + 8);
        const qint64 offset = LittleEndian32(file, at + 12);
        if (width != height)
            return Fail(QStringLiteral("entry %1 is not square").arg(i));
        if (Byte(file, at + 3) != 0)
            return Fail(QStringLiteral("entry %1: reserved byte is not 0").arg(i));
        if (LittleEndian16(file, at + 4) > 1)
            return Fail(QStringLiteral("entry %1 has more than one colour plane").arg(i));
        if (offset < directoryEnd || length == 0 || offset + length > file.size())
            return Fail(QStringLiteral("entry %1's data lies outside the file").arg(i));
        ranges.append({offset, offset + length});
        contents.images.append({QByteArray::number(width), file.mid(offset, length)});
    }
    std::sort(ranges.begin(), ranges.end());
    for (qsizetype i = 1; i < ranges.size(); ++i)
        if (ranges[i].first < ranges[i - 1].second)
            return Fail(QStringLiteral("the data of two entries overlap"));
    return contents;
}

// The magic "icns" and the length of the whole file, 32-bit big-endian; then
// elements of a four-letter type and a 32-bit big-endian length that counts
// its own eight header bytes, up to the end of the file.
TContents ReadIcns(const QByteArray &file)
{
    if (file.size() < 8 || !file.startsWith("icns"))
        return Fail(QStringLiteral("no icns magic"));
    if (BigEndian32(file, 4) != quint64(file.size()))
        return Fail(QStringLiteral("header length %1, file size %2")
                        .arg(BigEndian32(file, 4))
                        .arg(file.size()));
    TContents contents;
    qint64 at = 8;
    while (at < file.size()) {
        if (file.size() - at < 8)
            return Fail(QStringLiteral("file ends inside an element header at %1").arg(at));
        const qint64 length = BigEndian32(file, at + 4);
        if (length < 8 || at + length > file.size())
            return Fail(QStringLiteral("element at %1 has length %2").arg(at).arg(length));
        contents.images.append({file.mid(at, 4), file.mid(at + 8, length - 8)});
        at += length;
    }
    return contents;
}

// The PNG signature, then the IHDR chunk first of all, whose data starts with
// the width and height as 32-bit big-endian. Returns the width and height, or
// nothing if that is not what the bytes start with.
std::optional<QSize> PngHeaderSize(const QByteArray &png)
{
    static const QByteArray Signature("\x89PNG\r\n\x1a\n", 8);
    if (png.size() < 24 || !png.startsWith(Signature) || BigEndian32(png, 8) != 13 ||
        png.mid(12, 4) != "IHDR")
        return std::nullopt;
    return QSize(int(BigEndian32(png, 16)), int(BigEndian32(png, 20)));
}

QList<TImage> Filed(const QList<TImage> &images, const QByteArray &key)
{
    QList<TImage> found;
    std::copy_if(images.begin(), images.end(), std::back_inserter(found),
                 [&key](const TImage &image) { return image.key == key; });
    return found;
}

// Checks that data is a complete PNG of size x size pixels, and, when there is
// an icon PNG of that size for the desktop, that it shows the same pixels.
void VerifyPng(const QByteArray &data, int size)
{
    const std::optional<QSize> header = PngHeaderSize(data);
    QVERIFY2(header, "not PNG data");
    QCOMPARE(*header, QSize(size, size));

    const QImage image = QImage::fromData(data, "PNG");
    QVERIFY2(!image.isNull(), "the PNG does not decode");
    QCOMPARE(image.size(), QSize(size, size));

    const QString desktopPng = ResourcePath(QStringLiteral("icons/series-section-%1.png").arg(size));
    if (QFile::exists(desktopPng)) {
        const QImage desktop(desktopPng);
        QVERIFY(!desktop.isNull());
        const auto argb = [](const QImage &i) { return i.convertToFormat(QImage::Format_ARGB32); };
        QVERIFY2(argb(image) == argb(desktop),
                 qPrintable(QStringLiteral("differs from %1; redraw with the draw-art target")
                                .arg(desktopPng)));
    }
}

} // namespace

class TestIconFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void icoLayout();
    void icoImage_data();
    void icoImage();

    void icnsLayout();
    void icnsImage_data();
    void icnsImage();

    void damagedFilesAreRefused_data();
    void damagedFilesAreRefused();

private:
    QByteArray ico;
    QByteArray icns;
};

void TestIconFiles::initTestCase()
{
    ico = ReadAll(ResourcePath(QStringLiteral("series-section.ico")));
    icns = ReadAll(ResourcePath(QStringLiteral("series-section.icns")));
    QVERIFY2(!ico.isEmpty(), "cannot read resources/series-section.ico");
    QVERIFY2(!icns.isEmpty(), "cannot read resources/series-section.icns");
}

void TestIconFiles::icoLayout()
{
    const TContents contents = ReadIco(ico);
    QVERIFY2(contents.error.isEmpty(), qPrintable(contents.error));
    QStringList keys;
    for (const TImage &image : contents.images)
        keys.append(QString::fromLatin1(image.key));
    keys.sort();
    // The sizes Windows picks from for the desktop, lists and title bars.
    QStringList expected{"16", "24", "32", "48", "64", "256"};
    expected.sort();
    QCOMPARE(keys, expected);
}

void TestIconFiles::icoImage_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {16, 24, 32, 48, 64, 256})
        QTest::addRow("%d px", size) << size;
}

void TestIconFiles::icoImage()
{
    QFETCH(int, size);
    const TContents contents = ReadIco(ico);
    QVERIFY2(contents.error.isEmpty(), qPrintable(contents.error));
    const QList<TImage> found = Filed(contents.images, QByteArray::number(size));
    QCOMPARE(found.size(), 1);
    VerifyPng(found.front().data, size);
}

void TestIconFiles::icnsLayout()
{
    const TContents contents = ReadIcns(icns);
    QVERIFY2(contents.error.isEmpty(), qPrintable(contents.error));
}

void TestIconFiles::icnsImage_data()
{
    // The PNG-holding types of the format and the side each one stands for.
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<int>("size");
    QTest::newRow("icp4") << QByteArray("icp4") << 16;
    QTest::newRow("icp5") << QByteArray("icp5") << 32;
    QTest::newRow("icp6") << QByteArray("icp6") << 64;
    QTest::newRow("ic07") << QByteArray("ic07") << 128;
    QTest::newRow("ic08") << QByteArray("ic08") << 256;
    QTest::newRow("ic09") << QByteArray("ic09") << 512;
}

void TestIconFiles::icnsImage()
{
    QFETCH(QByteArray, type);
    QFETCH(int, size);
    const TContents contents = ReadIcns(icns);
    QVERIFY2(contents.error.isEmpty(), qPrintable(contents.error));
    const QList<TImage> found = Filed(contents.images, type);
    QCOMPARE(found.size(), 1);
    VerifyPng(found.front().data, size);
}

// The readers above are what the other checks stand on; each of these faults
// has to be caught by them rather than read as a good file.
void TestIconFiles::damagedFilesAreRefused_data()
{
    QTest::addColumn<bool>("isIco");
    QTest::addColumn<int>("cut");      // bytes dropped from the end
    QTest::addColumn<int>("at");       // a byte to change, or -1
    QTest::addColumn<int>("newValue"); // what it becomes

    QTest::newRow("ico: not type 1 (a cursor file)") << true << 0 << 2 << 2;
    QTest::newRow("ico: directory longer than the file") << true << 0 << 5 << 0xff;
    QTest::newRow("ico: last image cut short") << true << 1 << -1 << 0;
    QTest::newRow("ico: first entry points into the directory") << true << 0 << 6 + 12 << 0;
    QTest::newRow("ico: first entry not square") << true << 0 << 6 + 1 << 17;
    QTest::newRow("icns: wrong magic") << false << 0 << 3 << int('S');
    QTest::newRow("icns: header length not the file's") << false << 0 << 7 << 0;
    QTest::newRow("icns: last byte missing") << false << 1 << -1 << 0;
    QTest::newRow("icns: first element longer than the file") << false << 0 << 8 + 4 << 0x7f;
}

void TestIconFiles::damagedFilesAreRefused()
{
    QFETCH(bool, isIco);
    QFETCH(int, cut);
    QFETCH(int, at);
    QFETCH(int, newValue);

    QByteArray file = isIco ? ico : icns;
    file.chop(cut);
    if (at >= 0) {
        QVERIFY(char(newValue) != file[at]);
        file[at] = char(newValue);
    }
    const TContents contents = isIco ? ReadIco(file) : ReadIcns(file);
    QVERIFY2(!contents.error.isEmpty(), "the damaged file was read as a good one");
}

QTEST_GUILESS_MAIN(TestIconFiles)
#include "tst_iconfiles.moc"
