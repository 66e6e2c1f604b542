#include "app/tapplication.h"

#include <QIcon>
#include <QIconEngine>
#include <QList>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

// The program's icon, read from its PNGs only when a pixmap or size is first
// asked for. QIcon::addFile() decodes every image at once, about a tenth of
// the program's start-up, for a picture that many sessions never show: under
// Wayland the desktop takes the icon from the desktop entry, and the offscreen
// platform draws no frame. Until then nothing is read; from then on every
// request goes to an ordinary QIcon built from the same files.
class TLazyIconEngine : public QIconEngine {
public:
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // What pixmap() returns, without QIcon::actualSize() scaling the size
        // by the device pixel ratio a second time.
        return pixmap(size, mode, state).size();
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // Ratio 1: the size asked of an engine is already in device pixels.
        return Icon().pixmap(size, 1.0, mode, state);
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    void addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString &fileName, const QSize &size, QIcon::Mode mode,
                 QIcon::State state) override
    {
        Icon().addFile(fileName, size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    // Files are always given, and a QIcon with files is not null.
    bool isNull() override { return false; }
    QIconEngine *clone() const override { return new TLazyIconEngine(*this); }

private:
    QIcon &Icon()
    {
        if (!loaded) {
            for (const int size : {16, 24, 32, 48, 64, 256})
                icon.addFile(QStringLiteral(":/icons/series-section-%1.png").arg(size),
                             QSize(size, size));
            loaded = true;
        }
        return icon;
    }

    QIcon icon;
    bool loaded = false;
};

// Qt's messages while the application object is being built. They are passed
// on once it stands; if Qt gives up on the platform instead, they would only
// bury the one thing the user needs to know.
struct THeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

std::mutex heldLock;
QList<THeldMessage> held;
QtMessageHandler passOn = nullptr;

void HoldMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        // During construction that is the platform: no display to connect to,
        // or no platform plugin that loads.
        std::fputs("series-section: no display could be opened; run it in a desktop session, "
                   "or under xvfb-run\n",
                   stderr);
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    const std::lock_guard lock(heldLock);
    held.append({type, context.file, context.function, context.category, context.line, text});
}

int &HoldStartupMessages(int &argc)
{
    passOn = qInstallMessageHandler(HoldMessage);
    return argc;
}

void ReleaseStartupMessages()
{
    qInstallMessageHandler(passOn);
    QList<THeldMessage> messages;
    {
        const std::lock_guard lock(heldLock);
        messages.swap(held);
    }
    for (const THeldMessage &m : messages) {
        const QMessageLogContext context(m.file.constData(), m.line, m.function.constData(),
                                         m.category.constData());
        passOn(m.type, context, m.text);
    }
}

} // namespace

TApplication::TApplication(int &argc, char **argv)
    : QApplication(HoldStartupMessages(argc), argv)
{
    ReleaseStartupMessages();
    setApplicationName(QStringLiteral("series-section"));
    setApplicationVersion(QStringLiteral(SERIES_SECTION_VERSION));
    // The desktop entry's name without ".desktop": Wayland compositors take it
    // as the window's app id and look the entry (and its icon) up by it.
    setDesktopFileName(QStringLiteral("org.seriessection.SeriesSection"));
    setWindowIcon(QIcon(new TLazyIconEngine));
}
