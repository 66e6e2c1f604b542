#pragma once

// Opening a measured load from a Touchstone file, and saving text files.

#include "touchstone/touchstone.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

class QWidget;

// A file that cannot be opened, read or written, or whose content is refused.
// what() is one message for the user, naming the file by its name (UTF-8).
class EFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The largest measurement file read: a 100,001-point sweep takes some 6 MB.
inline constexpr qint64 MaxMeasurementBytes = qint64(64) * 1024 * 1024;

// Reads the one-port measurement at `path`: a regular file, not empty and at
// most MaxMeasurementBytes long (counted while reading, whatever its size
// claims). Throws EFileError, for a file refused by ParseTouchstone() too.
TMeasurement OpenMeasurement(const QString &path);

// Asks the user for a Touchstone file to open, in a dialog titled `caption`
// that starts in `folder`; the folder then becomes the file's, for the next
// time. Empty where the user chose none.
QString AskForTouchstoneFile(QWidget *parent, const QString &caption, QString &folder);

// The measurement at `path`; or none, the reader's one message (naming the
// file) said to the user.
std::shared_ptr<const TMeasurement> OpenMeasurementOrSay(QWidget *parent, const QString &path);

// Writes `bytes` to `path` through a temporary file that replaces the old one
// only once complete, so a failure leaves no partial file and an earlier file
// untouched. Throws EFileError.
void SaveText(const QString &path, const QByteArray &bytes);

// Asks the user where to save `measurement` (a dialog titled `caption`,
// offering `suggestedName`), and writes it there as a Touchstone 1.1 file
// headed by `comments`; a file that cannot be written is said in a warning.
void ExportMeasurement(QWidget *parent, const QString &caption, const QString &suggestedName,
                       const TMeasurement &measurement, const QStringList &comments);
