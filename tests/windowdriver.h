#pragma once

// Drives the real window the way a user does: picks from the drop-down lists,
// key clicks into the boxes, and answers the modal boxes through their seams.

#include "window/errorguard.h"
#include "window/tfloatspinedit.h"
#include "window/u_frmMain.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <memory>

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
class TModalAnswerer : public QObject {
public:
    explicit TModalAnswerer(QStringList &refusals, QStringList &errors)
        : refusals(refusals)
        , errors(errors)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (box && event->type() == QEvent::Show)
            QTimer::singleShot(0, box, [this, box] { Answer(box); });
        return false;
    }

private:
    void Answer(QMessageBox *box)
    {
        (box->text() == TfrmMain::RefusalText ? refusals : errors) << box->text();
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

class TWindowDriver {
public:
    // With realBoxes the program shows its own modal message boxes and they are
    // answered as they appear; otherwise the window's seams take the messages.
    explicit TWindowDriver(bool realBoxes = false)
    {
        if (realBoxes) {
            answerer = std::make_unique<TModalAnswerer>(refusals, errors);
        } else {
            window.SetMessageBox([this](QWidget *, const QString &text) { refusals << text; });
            TErrorGuard::SetErrorBox([this](const QString &text) {
                errors << text;
                return TErrorGuard::TErrorChoice::GoOn;
            });
        }
        window.show();
        shown = QTest::qWaitForWindowExposed(&window);
    }
    ~TWindowDriver() { TErrorGuard::SetErrorBox({}); }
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

    QStringList refusals;
    QStringList errors;
    std::unique_ptr<TModalAnswerer> answerer;
    TfrmMain window;
    bool shown = false;
};
