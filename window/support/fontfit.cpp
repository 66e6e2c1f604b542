#include "window/support/fontfit.h"

#include "window/widgets/tfloatspinedit.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

namespace {

// The client area of a group box laid out at `font`, in the group's
// coordinates, as QGroupBox works it out from the style.
QRect GroupClientArea(const QGroupBox &group, const QFont &font)
{
    QStyleOptionGroupBox option;
    option.initFrom(&group);
    option.fontMetrics = QFontMetrics(font, &group);
    option.text = group.title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = group.alignment();
    option.subControls = QStyle::SC_GroupBoxFrame;
    if (!group.title().isEmpty())
        option.subControls |= QStyle::SC_GroupBoxLabel;
    if (group.isFlat())
        option.features |= QStyleOptionFrame::Flat;
    return group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents,
                                         &group);
}

QRect GroupCaption(const QGroupBox &group, const QFont &font)
{
    QStyleOptionGroupBox option;
    option.initFrom(&group);
    option.fontMetrics = QFontMetrics(font, &group);
    option.text = group.title();
    option.textAlignment = group.alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    return group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel,
                                         &group);
}

// The group box whose client area `widget` is, if it is one: the single
// widget of the group's layout.
const QGroupBox *GroupOfClient(const QWidget &widget)
{
    const auto *group = qobject_cast<const QGroupBox *>(widget.parentWidget());
    if (!group || !group->layout() || group->layout()->indexOf(&widget) < 0)
        return nullptr;
    return group;
}

// Where a parent's children may stand at `font`, in the parent's coordinates.
QRect Room(const QWidget &parent, const QFont &font)
{
    if (const QGroupBox *group = GroupOfClient(parent))
        return QRect(QPoint(0, 0), GroupClientArea(*group, font).size());
    return parent.contentsRect();
}

QRect ListField(const QComboBox &list)
{
    QStyleOptionComboBox option;
    option.initFrom(&list);
    option.editable = list.isEditable();
    option.frame = list.hasFrame();
    option.subControls = QStyle::SC_All;
    return list.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                        &list);
}

bool IsControl(const QWidget *widget)
{
    return !qobject_cast<const QLabel *>(widget);
}

} // namespace

// The sizes of texts at one font, each text laid out once: the two lists hold
// the same cable names, and labels and limits repeat ("Impedance", "ohm",
// the limits of Z0 and Z1). Laying out a text is most of what a fit costs.
class TFontFit::TTextSizes {
public:
    TTextSizes(const QFont &font, const QWidget &window)
        : metrics(font, &window)
    {
    }

    int Height() const { return metrics.height(); }

    // The advance of a line of text.
    int Advance(const QString &text)
    {
        auto known = advances.constFind(text);
        if (known == advances.cend())
            known = advances.insert(text, metrics.horizontalAdvance(text));
        return *known;
    }

    // The size of the text as a label without word wrap lays it out.
    QSize LabelSize(const QString &text)
    {
        auto known = labelSizes.constFind(text);
        if (known == labelSizes.cend())
            known = labelSizes.insert(
                text, metrics.boundingRect(0, 0, 2000, 2000, Qt::AlignLeft, text).size());
        return *known;
    }

    // A line edit's text has room when it needs no scrolling: QLineEdit keeps
    // two pixels a side and a pixel for the cursor.
    bool LineFits(const QString &text, const QRect &field)
    {
        return Advance(text) + 1 <= field.width() - 4 && Height() <= field.height();
    }

    // A closed list draws its text one pixel in from each side of its edit field.
    bool ListEntryFits(const QString &text, const QRect &field)
    {
        return Advance(text) <= field.width() - 2 && Height() <= field.height();
    }

private:
    const QFontMetrics metrics;
    QHash<QString, int> advances;
    QHash<QString, QSize> labelSizes;
};

TFontFit::TFontFit(const QWidget &window, const QWidget *drawing)
    : window(window)
    , drawing(drawing)
{
}

void TFontFit::AlsoShows(const QWidget *control, const QStringList &texts)
{
    alsoShows[control] += texts;
}

void TFontFit::SetInk(const QList<QRect> &newInk)
{
    ink = newInk;
}

bool TFontFit::Fits(const QFont &font) const
{
    // Cheapest first: a size that fails usually fails on a label.
    TTextSizes sizes(font, window);
    return LabelsFit(font, sizes) && GroupsFit(font) && FieldsFit(sizes);
}

bool TFontFit::LabelsFit(const QFont &font, TTextSizes &sizes) const
{
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        if (label == drawing)
            continue;
        const QWidget &parent = *label->parentWidget();
        const QRect room = Room(parent, font);

        // What stands beside the label: the other controls of its parent, the
        // drawing's ink, and the window's own controls that lie over the parent.
        QList<QRect> taken;
        for (const QWidget *sibling : parent.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (sibling != drawing && IsControl(sibling) && !sibling->isWindow())
                taken << sibling->geometry();
        if (drawing && drawing->parentWidget() == &parent)
            for (const QRect &r : ink)
                taken << r.translated(drawing->pos());
        if (&parent != &window) {
            const QRect parentOnWindow(parent.mapTo(&window, QPoint(0, 0)), parent.size());
            for (const QWidget *over : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (IsControl(over) && !over->isWindow() && over != &parent
                    && !over->isAncestorOf(&parent) && over->geometry().intersects(parentOnWindow))
                    taken << over->geometry().translated(-parentOnWindow.topLeft());
        }

        QStringList texts = alsoShows.value(label);
        texts << label->text();
        for (const QString &text : std::as_const(texts)) {
            if (text.isEmpty())
                continue;
            const QRect area(label->pos(), sizes.LabelSize(text));
            if (!room.contains(area))
                return false;
            for (const QRect &r : std::as_const(taken))
                if (r.intersects(area))
                    return false;
        }
    }
    return true;
}

bool TFontFit::GroupsFit(const QFont &font) const
{
    for (const QGroupBox *group : window.findChildren<QGroupBox *>()) {
        if (!group->rect().contains(GroupCaption(*group, font)))
            return false;
        const QRect client = GroupClientArea(*group, font);
        for (const QWidget *holder : group->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (group->layout()->indexOf(holder) < 0)
                continue;
            const QRect room(QPoint(0, 0), client.size());
            for (const QWidget *child : holder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (IsControl(child) && !room.contains(child->geometry()))
                    return false;
        }
    }
    return true;
}

bool TFontFit::FieldsFit(TTextSizes &sizes) const
{
    for (const TFloatSpinEdit *box : window.findChildren<TFloatSpinEdit *>()) {
        const QRect field = box->EditField();
        for (const double limit : {box->minimum(), box->maximum()})
            if (!sizes.LineFits(box->textFromValue(limit), field))
                return false;
    }
    for (const QComboBox *list : window.findChildren<QComboBox *>()) {
        const QRect field = ListField(*list);
        for (int i = 0; i < list->count(); ++i)
            if (!sizes.ListEntryFits(list->itemText(i), field))
                return false;
        for (const QString &entry : alsoShows.value(list))
            if (!sizes.ListEntryFits(entry, field))
                return false;
    }
    return true;
}

QFont TFontFit::Fitted(const QFont &desktop) const
{
    if (Fits(desktop))
        return desktop;
    const double desktopPixels = desktop.pixelSize() > 0
                                     ? desktop.pixelSize()
                                     : desktop.pointSizeF() * window.logicalDpiY() / 72.0;
    QFont font = desktop;
    for (int pixels = int(std::ceil(desktopPixels)) - 1; pixels >= MinimumPixelSize; --pixels) {
        font.setPixelSize(pixels);
        if (Fits(font))
            return font;
    }
    if (desktopPixels <= MinimumPixelSize)
        return desktop;
    font.setPixelSize(MinimumPixelSize);
    return font;
}
