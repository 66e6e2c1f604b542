#include "tapplication.h"

#include <QIcon>
#include <QIconEngine>
#include <QMessageBox>
#include <QPushButton>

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

TApplication::TErrorChoice AskUser(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text);
    box.setInformativeText(QObject::tr("Continue to go on working, or end the program now."));
    QPushButton *goOn = box.addButton(QObject::tr("&Continue"), QMessageBox::AcceptRole);
    box.addButton(QObject::tr("&End program"), QMessageBox::DestructiveRole);
    box.setDefaultButton(goOn);
    box.exec();
    return box.clickedButton() == goOn ? TApplication::TErrorChoice::GoOn
                                       : TApplication::TErrorChoice::EndProgram;
}

TApplication::TErrorBox &ErrorBox()
{
    static TApplication::TErrorBox box = AskUser;
    return box;
}

} // namespace

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("series-section"));
    setApplicationVersion(QStringLiteral(SERIES_SECTION_VERSION));
    // The desktop entry's name without ".desktop": Wayland compositors take it
    // as the window's app id and look the entry (and its icon) up by it.
    setDesktopFileName(QStringLiteral("org.seriessection.SeriesSection"));
    setWindowIcon(QIcon(new TLazyIconEngine));
}

void TApplication::SetErrorBox(TErrorBox errorBox)
{
    ErrorBox() = errorBox ? std::move(errorBox) : TErrorBox(AskUser);
}

void TApplication::HandleError(std::exception_ptr error) noexcept
{
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = tr("Unknown error");
    }
    if (ErrorBox()(text) == TErrorChoice::EndProgram)
        QCoreApplication::exit(EXIT_FAILURE);
}
