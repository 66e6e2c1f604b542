// The icon packed into the files Windows and macOS take application icons
// from: a .ico for the executable's resources and a .icns for the bundle.
// Both hold PNG images, which every Windows since Vista and every macOS since
// 10.7 reads, so no older bitmap encoding has to be written.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <span>

// Draws the icon as a square image of the given side in pixels.
using TDrawIcon = QImage (*)(int size);

// A Windows icon file with one PNG image per size, in the order given.
// Returns an empty array if a size is outside 1..256 or an image cannot be
// encoded.
QByteArray IcoFile(TDrawIcon draw, std::span<const int> sizes);

// A macOS icon file with the PNG types for 16, 32, 64, 128, 256 and 512
// pixels. Returns an empty array if an image cannot be encoded.
QByteArray IcnsFile(TDrawIcon draw);

// Writes bytes to path; says why on stderr and returns false if it cannot,
// or if bytes is empty (an icon file that could not be made).
bool WriteIconFile(const QString &path, const QByteArray &bytes);
