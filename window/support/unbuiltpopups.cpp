#include "window/support/unbuiltpopups.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>

TUnbuiltPopups::TUnbuiltPopups(const QWidget &window)
{
    for (QComboBox *list : window.findChildren<QComboBox *>())
        if (!list->isEditable() && !list->isVisible() && !HasPopup(*list)) {
            list->installEventFilter(this);
            lists << list;
        }
}

TUnbuiltPopups::~TUnbuiltPopups()
{
    for (QComboBox *list : std::as_const(lists))
        if (list)
            list->removeEventFilter(this);
}

bool TUnbuiltPopups::HasPopup(const QComboBox &list)
{
    // The pop-up is a child window of the list, holding the view.
    return list.findChild<QAbstractItemView *>() != nullptr;
}

bool TUnbuiltPopups::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::FontChange && event->type() != QEvent::StyleChange)
        return false;
    const auto *list = qobject_cast<const QComboBox *>(watched);
    return list && !HasPopup(*list);
}
