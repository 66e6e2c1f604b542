// A Qt generic plugin that watches an unmodified program from inside its own
// process: loaded with QT_QPA_GENERIC_PLUGINS=windowprobe (and QT_PLUGIN_PATH
// pointing at the folder above generic/), it waits until a top-level window
// has been shown and the event queue has drained, prints the texts of the
// result labels Label2 and Label4 to stdout, and closes the window as a user's
// close box would.
#include <QApplication>
#include <QGenericPlugin>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class TWindowProbe : public QObject {
public:
    TWindowProbe() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Show && window && window->isWindow() && !seen) {
            seen = true;
            QTimer::singleShot(0, window, [window] { Report(window); });
        }
        return false;
    }

private:
    static QString Caption(const QWidget *window, const char *name)
    {
        const auto *label = window->findChild<QLabel *>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("(none)");
    }

    static void Report(QWidget *window)
    {
        std::printf("shown %s: Label2=\"%s\" Label4=\"%s\"\n",
                    qPrintable(window->objectName()), qPrintable(Caption(window, "Label2")),
                    qPrintable(Caption(window, "Label4")));
        std::fflush(stdout);
        window->close();
    }

    bool seen = false;
};

class TWindowProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "windowprobe.json")

public:
    QObject *create(const QString &, const QString &) override
    {
        // The application deletes the plugins' objects when it ends.
        return new TWindowProbe;
    }
};

} // namespace

#include "windowprobe.moc"
