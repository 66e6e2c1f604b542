#pragma once

// Drives the real window the way a user does: picks from the drop-down lists,
// key clicks into the boxes, and answers the modal boxes through their seams.

#include "tapplication.h"
#include "tfloatspinedit.h"
#include "u_frmMain.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QtTest>

// Drops the offscreen platform's notices about what it cannot do (raise a
// popup, grab the keyboard), which would otherwise bury a test's own output.
// Call from initTestCase(), after QtTest has installed its own handler.
inline void QuietPlatformNotices()
{
    static QtMessageHandler next = nullptr;
    next = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context,
                                     const QString &message) {
        if (type == QtWarningMsg && message.startsWith(u"This plugin does not support"))
            return;
        next(type, context, message);
    });
}

class TWindowDriver {
public:
    TWindowDriver()
    {
        window.SetMessageBox([this](QWidget *, const QString &text) { refusals << text; });
        TApplication::SetErrorBox([this](const QString &text) {
            errors << text;
            return TApplication::TErrorChoice::GoOn;
        });
        window.show();
        shown = QTest::qWaitForWindowExposed(&window);
    }
    ~TWindowDriver() { TApplication::SetErrorBox({}); }
    TWindowDriver(const TWindowDriver &) = delete;
    TWindowDriver &operator=(const TWindowDriver &) = delete;

    template <class Widget>
    Widget *find(const char *name) const
    {
        auto *widget = window.findChild<Widget *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }
    TFloatSpinEdit *box(const char *name) const { return find<TFloatSpinEdit>(name); }
    QComboBox *list(const char *name) const { return find<QComboBox>(name); }
    QString caption(const char *name) const { return find<QLabel>(name)->text(); }

    // Replaces the whole text of a box by key clicks; Return ends the editing.
    void type(const char *name, const QString &text, bool finish = true)
    {
        TFloatSpinEdit *spin = box(name);
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, text);
        if (finish)
            QTest::keyClick(spin, Qt::Key_Return);
    }

    void press(const char *name, Qt::Key key, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(box(name), key);
    }

    // Opens the drop-down and clicks the entry.
    void pick(const char *name, int index)
    {
        QComboBox *combo = list(name);
        combo->showPopup();
        QAbstractItemView *view = combo->view();
        const QModelIndex item = combo->model()->index(index, 0);
        view->scrollTo(item);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
        if (view->isVisible())
            combo->hidePopup();
    }

    // One user action in words, so that tables and logs can hold them:
    // "pick cbZ1 24", "type fseRL 150", "type fseRL 1.5 unfinished",
    // "press fseRL PageDown 5".
    void run(const QString &action)
    {
        const QStringList word = action.split(u' ');
        const QByteArray target = word.value(1).toLatin1();
        if (word[0] == u"pick") {
            pick(target, word.value(2).toInt());
        } else if (word[0] == u"type") {
            type(target, word.value(2), word.value(3) != u"unfinished");
        } else if (word[0] == u"press") {
            static const QHash<QString, Qt::Key> keys{{"Up", Qt::Key_Up},
                                                      {"Down", Qt::Key_Down},
                                                      {"PageUp", Qt::Key_PageUp},
                                                      {"PageDown", Qt::Key_PageDown}};
            press(target, keys.value(word.value(2)), word.size() > 3 ? word[3].toInt() : 1);
        } else {
            qFatal("unknown action %s", qPrintable(action));
        }
    }

    TfrmMain window;
    QStringList refusals;
    QStringList errors;
    bool shown = false;
};
