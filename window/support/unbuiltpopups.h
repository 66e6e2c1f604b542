#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QComboBox;
class QWidget;

// While it lives, the closed lists of a window being set up take a new font
// or style without building their pop-ups.
//
// QComboBox answers a change of font or style by building its pop-up (a
// window of its own with a list view and scroll bars) only to pass the change
// on to it; at start-up that is most of the memory the window's own work
// takes, for pop-ups the user may never open. A pop-up built later takes both
// from its list: it inherits the list's font as a window that propagates it,
// and chooses its item delegate by the list's style. So a list that has not
// been shown and has no pop-up loses nothing by not hearing of the change:
// the size hint it would forget it forgets again when first shown.
//
// Lists that are editable, already shown or already have a pop-up are left to
// hear every change as usual.
class TUnbuiltPopups : public QObject {
public:
    explicit TUnbuiltPopups(const QWidget &window);
    ~TUnbuiltPopups() override;

    // Whether `list` has built its pop-up.
    static bool HasPopup(const QComboBox &list);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QPointer<QComboBox>> lists;
};
