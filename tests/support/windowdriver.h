#pragma once

// Drives the real window the way a user does: picks from the drop-down lists,
// key clicks into the boxes, and answers the modal boxes through the asker.

#include "tests/support/testasker.h"
#include "window/forms/u_frmMain.h"
#include "window/support/errorguard.h"
#include "window/widgets/tfloatspinedit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QStyleOption>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <memory>

// Where the running style writes a group's caption, in the group's coordinates.
inline QRect Caption(const QGroupBox &group)
{
    QStyleOptionGroupBox option;
    option.initFrom(&group);
    option.text = group.title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    return group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &group);
}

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

// Answers the program's real modal message boxes as they appear, as a user
// would: OK for a refusal, Continue for an error, and notes what each said.
// While `answering` is off it only notes them, and the keyboard answers.
class TModalAnswerer : public QObject {
public:
    explicit TModalAnswerer(QStringList &refusals, QStringList &errors)
        : refusals(refusals)
        , errors(errors)
    {
        qApp->installEventFilter(this);
    }

    bool answering = true;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (box && event->type() == QEvent::Show) {
            (box->text() == TfrmMain::RefusalText ? refusals : errors) << box->text();
            if (answering)
                QTimer::singleShot(0, box, [box] { Answer(box); });
        }
        return false;
    }

private:
    static void Answer(QMessageBox *box)
    {
        for (QAbstractButton *button : box->buttons())
            if (box->buttonRole(button) == QMessageBox::AcceptRole) {
                button->click();
                return;
            }
        qFatal("a message box without an accepting button: %s", qPrintable(box->text()));
    }

    QStringList &refusals;
    QStringList &errors;
};

// Types at a steady pace into whichever window has the keyboard, as a user at
// the keyboard does: when a modal box opens, the next keys go to the box.
// Returns once every key has been typed and no modal box is left open; a box
// still open a while after the last key is closed, and false returned.
inline bool TypeAtKeyboard(const QList<QKeyCombination> &keys, int paceMs = 15)
{
    QList<QKeyCombination> pending = keys;
    int waitedForBox = 0;
    bool gaveUp = false;
    QObject typist; // cancels the pending ticks when typing is over
    std::function<void()> tick = [&] {
        if (pending.isEmpty()) {
            // A box left open holds the event loop inside the key that
            // opened it; closing it lets the test go on to report.
            if (QWidget *box = QApplication::activeModalWidget(); box && ++waitedForBox > 100) {
                gaveUp = true;
                box->hide();
            } else if (box) {
                QTimer::singleShot(paceMs, &typist, tick);
            }
            return;
        }
        // The next key is due even while this one's handling waits in a modal
        // box (a timer does not fire again inside its own handler).
        QTimer::singleShot(paceMs, &typist, tick);
        if (QWindow *window = QGuiApplication::focusWindow()) {
            const QKeyCombination key = pending.takeFirst();
            QTest::keyClick(window, key.key(), key.keyboardModifiers());
        }
    };
    QTimer::singleShot(paceMs, &typist, tick);
    const bool done = QTest::qWaitFor(
        [&] { return pending.isEmpty() && !QApplication::activeModalWidget(); }, 10000);
    return done && !gaveUp;
}

inline QList<QKeyCombination> Keys(const QString &typed)
{
    QList<QKeyCombination> keys;
    for (const QChar c : typed)
        keys << QKeyCombination(Qt::Key(c.toUpper().unicode()));
    return keys;
}

class TWindowDriver {
public:
    // With realBoxes the program shows its own modal message boxes and they are
    // answered as they appear; otherwise the tests' asker takes the messages,
    // and `refusals` and `errors` are its messages and errors.
    explicit TWindowDriver(bool realBoxes = false, TDesignSession::TWorkOut workOut = {})
        : asker(realBoxes ? nullptr : std::make_unique<TTestAsker>())
        , refusals(asker ? asker->messages : ownRefusals)
        , errors(asker ? asker->errors : ownErrors)
        , window(nullptr, std::move(workOut))
    {
        if (realBoxes)
            answerer = std::make_unique<TModalAnswerer>(refusals, errors);
        window.show();
        shown = QTest::qWaitForWindowExposed(&window);
    }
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
        if (text.isEmpty())
            QTest::keyClick(spin, Qt::Key_Backspace);
        QTest::keyClicks(spin, text);
        if (finish)
            QTest::keyClick(spin, Qt::Key_Return);
    }

    void press(const char *name, Qt::Key key, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(box(name), key);
    }

    // Replaces the whole text of a box by typing at the keyboard, with the
    // program's own boxes left to the keys that follow.
    bool typeAtKeyboard(const char *name, const QString &text)
    {
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        TFloatSpinEdit *spin = box(name);
        spin->setFocus();
        spin->selectAll();
        if (answerer)
            answerer->answering = false;
        const bool typed = TypeAtKeyboard(Keys(text));
        if (answerer)
            answerer->answering = true;
        return typed;
    }

    // Opens the drop-down and clicks the entry.
    void pick(const char *name, int index)
    {
        QComboBox *combo = list(name);
        combo->showPopup();
        QAbstractItemView *view = combo->view();
        const QModelIndex item = combo->model()->index(index, 0);
        view->scrollTo(item);
        if (view->viewport()->rect().contains(view->visualRect(item))) {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
        } else {
            // A list taller than the screen can leave the entry out of
            // reach of the pointer: then the keyboard picks it.
            view->setCurrentIndex(item);
            QTest::keyClick(view, Qt::Key_Return);
        }
        if (view->isVisible())
            combo->hidePopup();
    }

    // One user action in words, so that tables and logs can hold them:
    // "pick cbZ1 24", "type fseRL 150", "type fseRL 1.5 unfinished",
    // "press fseRL PageDown 5", "keyboard fseRL 112".
    void run(const QString &action)
    {
        const QStringList word = action.split(u' ');
        const QByteArray target = word.value(1).toLatin1();
        if (word[0] == u"pick") {
            pick(target, word.value(2).toInt());
        } else if (word[0] == u"type") {
            type(target, word.value(2), word.value(3) != u"unfinished");
        } else if (word[0] == u"keyboard") {
            if (!typeAtKeyboard(target, word.value(2)))
                errors << QStringLiteral("(a box was left open by %1)").arg(action);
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

private:
    QStringList ownRefusals, ownErrors;

public:
    // Present unless the program's own boxes are used.
    std::unique_ptr<TTestAsker> asker;
    QStringList &refusals;
    QStringList &errors;
    std::unique_ptr<TModalAnswerer> answerer;
    TfrmMain window;
    bool shown = false;
};
