#include "window/files/touchstonefile.h"

#include "window/support/asker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Read in pieces so that memory follows what the file really holds.
constexpr qint64 ChunkBytes = 1024 * 1024;

[[noreturn]] void Fail(const QString &message)
{
    throw EFileError(message.toStdString());
}

QString NameOf(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

} // namespace

TMeasurement OpenMeasurement(const QString &path)
{
    const QString name = NameOf(path);
    if (path.isEmpty())
        Fail(QStringLiteral("No file was named"));
    const QFileInfo info(path);
    if (!info.exists()) {
        const QFileInfo parent(info.absolutePath());
        if (parent.exists() && !parent.isDir())
            Fail(QStringLiteral("%1 cannot be opened: %2 is a file, not a folder")
                     .arg(name, parent.fileName()));
        Fail(QStringLiteral("%1 does not exist").arg(name));
    }
    // A folder, a FIFO or a device is refused before opening: reading a FIFO
    // or a terminal would wait for a writer that may never come.
    if (info.isDir())
        Fail(QStringLiteral("%1 is a folder, not a file").arg(name));
    if (!info.isFile())
        Fail(QStringLiteral("%1 is not a file").arg(name));

    QFile file(path);
#ifdef Q_OS_UNIX
    // The path may have become a FIFO since it was looked at: open without
    // waiting for a writer, and look again at what was opened.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        Fail(QStringLiteral("%1 cannot be opened: %2").arg(name, qt_error_string(errno)));
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        Fail(QStringLiteral("%1 is not a file").arg(name));
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        Fail(QStringLiteral("%1 cannot be opened: %2").arg(name, file.errorString()));
    }
#else
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("%1 cannot be opened: %2").arg(name, file.errorString()));
#endif
    if (file.isSequential())
        Fail(QStringLiteral("%1 is not a file").arg(name));

    // One byte more than allowed tells a file that is too large, whatever
    // size it claims.
    QByteArray bytes;
    while (bytes.size() <= MaxMeasurementBytes) {
        const qint64 want = std::min(ChunkBytes, MaxMeasurementBytes + 1 - bytes.size());
        const QByteArray chunk = file.read(want);
        if (chunk.isEmpty()) {
            if (file.error() != QFileDevice::NoError)
                Fail(QStringLiteral("%1 cannot be read: %2").arg(name, file.errorString()));
            break;
        }
        bytes += chunk;
    }
    if (bytes.size() > MaxMeasurementBytes)
        Fail(QStringLiteral("%1 is larger than %2 MiB, too large for a measurement")
                 .arg(name)
                 .arg(MaxMeasurementBytes / (1024 * 1024)));
    if (bytes.isEmpty())
        Fail(QStringLiteral("%1 is empty").arg(name));

    const std::string fileName = name.toStdString();
    try {
        return ParseTouchstone(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                               fileName, PortsFromFileName(fileName));
    } catch (const ETouchstoneError &e) {
        throw EFileError(e.what());
    }
}

void SaveText(const QString &path, const QByteArray &bytes)
{
    const QString name = NameOf(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        Fail(QStringLiteral("%1 cannot be written: %2").arg(name, file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        Fail(QStringLiteral("%1 cannot be written: %2").arg(name, reason));
    }
    if (!file.commit())
        Fail(QStringLiteral("%1 cannot be written: %2").arg(name, file.errorString()));
}

void ExportMeasurement(QWidget *parent, const QString &caption, const QString &suggestedName,
                       const TMeasurement &measurement, const QStringList &comments)
{
    const QString path = Asker().SaveFileName(parent, caption, suggestedName,
                                              QObject::tr("Touchstone files (*.s1p)"), nullptr);
    if (path.isEmpty())
        return;
    std::vector<std::string> lines;
    for (const QString &line : comments)
        lines.push_back(line.toStdString());
    try {
        SaveText(path, QByteArray::fromStdString(WriteTouchstone(measurement, lines)));
    } catch (const std::exception &error) {
        Asker().Warning(parent, QString::fromUtf8(error.what()));
    }
}

QString AskForTouchstoneFile(QWidget *parent, const QString &caption, QString &folder)
{
    const QString path = Asker().OpenFileName(parent, caption, folder,
                                              QCoreApplication::translate("TouchstoneFile",
                                                                          "Touchstone files (*.s1p *.ts);;All files (*)"));
    if (!path.isEmpty())
        folder = QFileInfo(path).absolutePath();
    return path;
}

std::shared_ptr<const TMeasurement> OpenMeasurementOrSay(QWidget *parent, const QString &path)
{
    try {
        return std::make_shared<const TMeasurement>(OpenMeasurement(path));
    } catch (const std::exception &error) {
        Asker().Message(parent, QString::fromUtf8(error.what()));
    }
    return nullptr;
}
