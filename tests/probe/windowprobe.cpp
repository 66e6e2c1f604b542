// A Qt generic plugin that watches an unmodified program from inside its own
// process: loaded with QT_QPA_GENERIC_PLUGINS=windowprobe (and QT_PLUGIN_PATH
// pointing at the folder above generic/), it waits until a top-level window
// has been shown and what the program queued behind showing it has run (a
// measurement named on its command line opens there), prints the texts of
// the result labels Label2 and Label4 to stdout, and closes the window as a
// user's close box would.
//
// That is enough to read the results, but the report comes from a zero timer,
// which runs before the window system's first expose of the window is
// handled: the window is closed before it has ever been painted, so the time
// to that report is no measure of start-up.
//
// With WINDOWPROBE_FRAME=1 it waits instead for the first top-level window's
// first frame: the moment every pixel of the window has been painted once and
// the backing store flushed to the window system. It then prints one line of
// what that frame shows and what it took,
//
//   frame <window>: Label2="<text>" Label4="<text>" lists=<n>,<n> font=<f>
//         painted=<widgets> wall_ns=<t> cpu_ns=<t> rss_kib=<n>
//
// (on one line), where lists counts the entries of each closed list, font is
// "own:" and the size when the window has a font of its own, or "inherited",
// wall_ns is CLOCK_MONOTONIC, cpu_ns the CPU time of all the process's threads
// and rss_kib its peak resident memory so far; then it closes the window.
#include <QApplication>
#include <QComboBox>
#include <QGenericPlugin>
#include <QLabel>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <sys/resource.h>

namespace {

long long Nanoseconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

class TWindowProbe : public QObject {
public:
    TWindowProbe()
        : frameMode(qEnvironmentVariableIntValue("WINDOWPROBE_FRAME") == 1)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (frameMode)
            return WatchFrame(watched, event);
        auto *window = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Show && window && window->isWindow() && !seen) {
            seen = true;
            // The first zero timer runs before any the program starts after
            // show() returns; the second, started from it, after them.
            QTimer::singleShot(0, window, [window] {
                QTimer::singleShot(0, window, [window] { Report(window); });
            });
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

    // A widget window renders a frame within the delivery of one event to it:
    // an expose (the first frame, and any after the window was uncovered) or
    // an update request (any later change) makes the repaint manager paint
    // every dirty widget into the backing store, each with a QEvent::Paint,
    // parent before children, and then flush the backing store to the window
    // system, all before that delivery returns. The paint of the top-level
    // widget alone is not the frame: its children are painted after it, and
    // the flush comes last. So such an event to the watched window is
    // delivered here, from within the filter, and the frame is known to be on
    // its way to the screen as soon as that delivery has returned (the
    // backing store itself tells nobody when it flushes). The paints seen
    // meanwhile tell which area of the window it covered; the first frame is
    // the one by which they have covered all of it. The delivery goes through
    // QCoreApplication::notify() as it would have anyway, with the event's
    // spontaneity untouched, and the filter then stops the event, so that the
    // window receives it once.
    bool WatchFrame(QObject *watched, QEvent *event)
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!window) {
            if (event->type() == QEvent::Show && widget && widget->isWindow())
                window = widget;
            return false;
        }
        if (delivering) {
            if (event->type() == QEvent::Paint && widget
                && (widget == window || window->isAncestorOf(widget)))
                NotePaint(widget, static_cast<QPaintEvent *>(event)->region());
            return false;
        }
        if (framed || !RendersFrame(watched, event))
            return false;

        delivering = true;
        QCoreApplication::instance()->notify(watched, event);
        delivering = false;
        if (QRegion(window->rect()).subtracted(painted).isEmpty()) {
            framed = true;
            ReportFrame();
        }
        return true;
    }

    bool RendersFrame(const QObject *watched, const QEvent *event) const
    {
        if (watched == window)
            return event->type() == QEvent::UpdateRequest;
        if (watched == window->windowHandle())
            return event->type() == QEvent::Expose || event->type() == QEvent::UpdateRequest
                   || event->type() == QEvent::Paint;
        return false;
    }

    void NotePaint(const QWidget *widget, const QRegion &region)
    {
        painted += region.translated(widget->mapTo(window, QPoint(0, 0)));
        ++paints;
    }

    void ReportFrame()
    {
        // Read before anything else, so that the probe's own report is not
        // counted.
        const long long wall = Nanoseconds(CLOCK_MONOTONIC);
        const long long cpu = Nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);

        QStringList lists;
        for (const QComboBox *list : window->findChildren<QComboBox *>())
            lists << QString::number(list->count());
        const QFont font = window->font();
        const QString size = font.pixelSize() > 0 ? QStringLiteral("%1px").arg(font.pixelSize())
                                                  : QStringLiteral("%1pt").arg(font.pointSizeF());
        std::printf("frame %s: Label2=\"%s\" Label4=\"%s\" lists=%s font=%s painted=%d "
                    "wall_ns=%lld cpu_ns=%lld rss_kib=%ld\n",
                    qPrintable(window->objectName()), qPrintable(Caption(window, "Label2")),
                    qPrintable(Caption(window, "Label4")), qPrintable(lists.join(u',')),
                    qPrintable(window->testAttribute(Qt::WA_SetFont) ? QStringLiteral("own:") + size
                                                                     : QStringLiteral("inherited")),
                    paints, wall, cpu, usage.ru_maxrss);
        std::fflush(stdout);
        QTimer::singleShot(0, window, &QWidget::close);
    }

    bool seen = false;

    const bool frameMode;
    QPointer<QWidget> window;
    bool delivering = false;
    bool framed = false;
    QRegion painted;
    int paints = 0;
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
