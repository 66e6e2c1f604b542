#include "window/support/typethrough.h"

#include <QAbstractSpinBox>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <deque>

namespace {

struct TKeptKey {
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

// A key that changes the text of a line edit; Space counts as an answer to
// the box, as it does on a focused button.
bool EditsText(const QKeyEvent &event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete)
        return true;
    const QString text = event.text();
    return !text.isEmpty() && text != u" " && text.at(0).isPrint();
}

bool Answers(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

// The spin box that has, or contains, the keyboard focus.
QAbstractSpinBox *SpinBoxInFocus()
{
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto *box = qobject_cast<QAbstractSpinBox *>(w))
            return box;
    return nullptr;
}

// One application-wide filter: it answers the open box's keys, and holds back
// keys meant for the spin box until those kept before them are replayed.
class TKeyKeeper : public QObject {
public:
    struct TOpenBox {
        QMessageBox *box;
        QAbstractButton *goOn;
        QPointer<QAbstractSpinBox> typingIn; // null: the focus was not in a spin box
    };

    static TKeyKeeper &Instance()
    {
        static TKeyKeeper *keeper = [] {
            auto *k = new TKeyKeeper;
            k->setParent(qApp); // gone with the application
            qApp->installEventFilter(k);
            return k;
        }();
        return *keeper;
    }

    std::deque<TOpenBox> open;        // innermost last
    std::deque<TKeptKey> kept;
    QPointer<QAbstractSpinBox> target;  // where the kept keys go
    bool replaying = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return false;
        const auto &key = static_cast<const QKeyEvent &>(*event);

        if (!open.empty()) {
            const TOpenBox &box = open.back();
            if (widget == box.box || box.box->isAncestorOf(widget))
                return BoxKey(box, key);
        }
        // Keys typed after a kept one wait for their turn.
        if (!kept.empty() && !replaying && target && (widget == target || target->isAncestorOf(widget))) {
            if (key.type() == QEvent::KeyPress)
                kept.push_back({key.key(), key.modifiers(), key.text()});
            return true;
        }
        return false;
    }

private:
    bool BoxKey(const TOpenBox &box, const QKeyEvent &key)
    {
        if (key.type() != QEvent::KeyPress || (key.modifiers() & Qt::AltModifier))
            return false; // Alt with a mnemonic reaches its button
        if (box.typingIn) {
            if (Answers(key)) {
                box.goOn->click();
                return true;
            }
            if (EditsText(key)) {
                target = box.typingIn;
                kept.push_back({key.key(), key.modifiers(), key.text()});
                box.goOn->click();
                return true;
            }
        }
        // A message box takes a plain letter as a button's mnemonic; only the
        // go-on button may be chosen that way.
        if (!(key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            for (QAbstractButton *button : box.box->buttons())
                if (button != box.goOn && !button->shortcut().isEmpty()
                    && button->shortcut()[0].key() == key.key())
                    return true;
        return false;
    }
};

} // namespace

void TypeThrough::Exec(QMessageBox &box, QAbstractButton *goOn)
{
    TKeyKeeper &keeper = TKeyKeeper::Instance();
    // Return and Escape answer as going on; only a click or Alt with its
    // mnemonic reaches another button, which the keyboard focus never visits.
    box.setDefaultButton(qobject_cast<QPushButton *>(goOn));
    box.setEscapeButton(goOn);
    for (QAbstractButton *button : box.buttons())
        if (button != goOn)
            button->setFocusPolicy(Qt::NoFocus);

    QAbstractSpinBox *typingIn = keeper.replaying ? keeper.target.data() : SpinBoxInFocus();
    // Over the window typed in, which then has the keyboard again when the box
    // closes: a box opened while an earlier one is still handing back the
    // activation would otherwise find no active window to stand over.
    if (typingIn && !box.parentWidget())
        box.setParent(typingIn->window(), box.windowFlags());
    keeper.open.push_back({&box, goOn, typingIn});
    box.exec();
    keeper.open.pop_back();
    // The keyboard goes back to the window the box stood over, for the keys
    // that follow, even where no window manager hands it back.
    if (QWidget *over = box.parentWidget())
        over->activateWindow();
}

void TypeThrough::Replay()
{
    TKeyKeeper &keeper = TKeyKeeper::Instance();
    // A replayed key may open a box and keep more; they queue behind the rest.
    while (!keeper.kept.empty() && keeper.target) {
        const TKeptKey key = keeper.kept.front();
        keeper.kept.pop_front();
        QKeyEvent press(QEvent::KeyPress, key.key, key.modifiers, key.text);
        QKeyEvent release(QEvent::KeyRelease, key.key, key.modifiers, key.text);
        const bool nested = keeper.replaying;
        keeper.replaying = true;
        QApplication::sendEvent(keeper.target, &press);
        QApplication::sendEvent(keeper.target, &release);
        keeper.replaying = nested;
    }
    if (!keeper.target)
        keeper.kept.clear();
}
