#include "tools/iconfiles.h"

#include <QBuffer>
#include <QDataStream>
#include <QSaveFile>

#include <cstdint>
#include <cstdio>
#include <optional>

namespace {

std::optional<QByteArray> Png(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG"))
        return std::nullopt;
    return png;
}

// The PNG of the icon drawn at size, provided it came out that size.
std::optional<QByteArray> DrawnPng(TDrawIcon draw, int size)
{
    const QImage image = draw(size);
    if (image.width() != size || image.height() != size) {
        std::fprintf(stderr, "drawart: the icon drawn at %d pixels is %dx%d\n", size,
                     image.width(), image.height());
        return std::nullopt;
    }
    auto png = Png(image);
    if (!png)
        std::fprintf(stderr, "drawart: cannot encode the %d-pixel icon as PNG\n", size);
    return png;
}

} // namespace

QByteArray IcoFile(TDrawIcon draw, std::span<const int> sizes)
{
    // Fields are little-endian. The file starts with a directory, ICONDIR
    // (reserved 0, type 1 for icons, image count) and one 16-byte
    // ICONDIRENTRY per image, and the images follow it.
    constexpr quint32 DirectorySize = 6;
    constexpr quint32 EntrySize = 16;
    if (sizes.empty() || sizes.size() > 0xffff)
        return {};

    QList<QByteArray> images;
    for (const int size : sizes) {
        if (size < 1 || size > 256) {
            std::fprintf(stderr, "drawart: a .ico cannot hold a %d-pixel image\n", size);
            return {};
        }
        const auto png = DrawnPng(draw, size);
        if (!png)
            return {};
        images.append(*png);
    }

    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(images.size());
    quint32 offset = DirectorySize + EntrySize * quint32(images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        // Width and height are one byte each; 0 stands for 256.
        const auto side = quint8(sizes[i] == 256 ? 0 : sizes[i]);
        out << side << side
            << quint8(0)   // no palette
            << quint8(0)   // reserved
            << quint16(1)  // colour planes
            << quint16(32) // bits per pixel: the PNGs carry alpha
            << quint32(images[i].size()) << offset;
        offset += quint32(images[i].size());
    }
    for (const QByteArray &png : images)
        out.writeRawData(png.constData(), int(png.size()));
    return file;
}

QByteArray IcnsFile(TDrawIcon draw)
{
    // Big-endian throughout: the four-letter magic 'icns' and the length of
    // the whole file, then per image its four-letter type, its length counting
    // these eight bytes, and its data. These types hold PNG data.
    struct TType {
        char code[5];
        int size;
    };
    constexpr TType Types[] = {
        {"icp4", 16}, {"icp5", 32}, {"icp6", 64}, {"ic07", 128}, {"ic08", 256}, {"ic09", 512},
    };
    constexpr quint32 HeaderSize = 8;

    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::BigEndian);
    for (const TType &type : Types) {
        const auto png = DrawnPng(draw, type.size);
        if (!png)
            return {};
        out.writeRawData(type.code, 4);
        out << quint32(HeaderSize + png->size());
        out.writeRawData(png->constData(), int(png->size()));
    }

    QByteArray file;
    QDataStream head(&file, QIODevice::WriteOnly);
    head.setByteOrder(QDataStream::BigEndian);
    head.writeRawData("icns", 4);
    head << quint32(HeaderSize + body.size());
    return file + body;
}

bool WriteIconFile(const QString &path, const QByteArray &bytes)
{
    if (bytes.isEmpty()) {
        std::fprintf(stderr, "drawart: %s not written\n", qPrintable(path));
        return false;
    }
    // All or nothing: a half-written icon would be committed unnoticed.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    std::fprintf(stderr, "drawart: cannot write %s: %s\n", qPrintable(path),
                 qPrintable(file.errorString()));
    return false;
}
