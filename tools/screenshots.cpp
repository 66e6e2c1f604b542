// Takes the README's pictures of the window, on Qt's offscreen platform so
// that they come out the same on any machine with the same fonts.
//
//   screenshots OUTPUT-DIR
//
// writes OUTPUT-DIR/window-light.png and window-dark.png at scale 1, and
// window-scale2.png, a part of the window at scale factor 2.
#include "window/forms/u_frmMain.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QProcess>

#include <cstdio>
#include <cstdlib>

namespace {

// A dark scheme as a desktop would give it: light text on dark grounds.
QPalette DarkScheme()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x30));
    dark.setColor(QPalette::WindowText, QColor(0xe6, 0xe6, 0xe6));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::AlternateBase, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::Text, QColor(0xf0, 0xf0, 0xf0));
    dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3d));
    dark.setColor(QPalette::ButtonText, QColor(0xe6, 0xe6, 0xe6));
    dark.setColor(QPalette::Highlight, QColor(0x3d, 0x7a, 0xc6));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Light, QColor(0x50, 0x50, 0x55));
    dark.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x48));
    dark.setColor(QPalette::Mid, QColor(0x30, 0x30, 0x33));
    dark.setColor(QPalette::Dark, QColor(0x20, 0x20, 0x22));
    dark.setColor(QPalette::Shadow, Qt::black);
    return dark;
}

bool Save(const QPixmap &picture, const QString &path)
{
    if (picture.save(path))
        return true;
    std::fprintf(stderr, "screenshots: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2 && argc != 3) {
        std::fputs("usage: screenshots OUTPUT-DIR\n", stderr);
        return EXIT_FAILURE;
    }
    const bool scaled = argc == 3; // the second run, at scale factor 2
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (scaled)
        qputenv("QT_SCALE_FACTOR", "2");
    else
        qunsetenv("QT_SCALE_FACTOR");
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    const QDir out(QString::fromLocal8Bit(argv[1]));

    TfrmMain window;
    window.show();
    QCoreApplication::processEvents();
    if (scaled) {
        // The Z1 group and the drawing below it, in device pixels.
        const QPixmap whole = window.grab();
        const qreal ratio = whole.devicePixelRatio();
        const QRect part(QPoint(150, 50) * ratio, QSize(300, 250) * ratio);
        return Save(whole.copy(part), out.filePath(QStringLiteral("window-scale2.png")))
                   ? EXIT_SUCCESS
                   : EXIT_FAILURE;
    }
    bool ok = Save(window.grab(), out.filePath(QStringLiteral("window-light.png")));
    QApplication::setPalette(DarkScheme());
    QCoreApplication::processEvents();
    ok = Save(window.grab(), out.filePath(QStringLiteral("window-dark.png"))) && ok;

    // The scaled picture needs a fresh process: the scale factor is read once.
    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QCoreApplication::applicationFilePath(), {out.path(), QStringLiteral("scaled")});
    ok = second.waitForFinished(60000) && second.exitCode() == 0 && ok;
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
