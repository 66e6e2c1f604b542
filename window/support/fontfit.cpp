#include "window/support/fontfit.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>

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

// Whether a label's size hint is the bounding box of its text as the fit
// measures it: plain text without a mnemonic, no frame, margin, indent or
// word wrap. (An empty label is not: QLabel gives it a width of its own.)
bool SizedAsMeasured(const QLabel &label)
{
    const QString &text = label.text();
    return !text.isEmpty() && !text.contains(u'&') && label.textFormat() != Qt::RichText
           && !(label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text))
           && label.frameWidth() == 0 && label.margin() == 0 && label.indent() <= 0
           && !label.wordWrap() && label.contentsMargins().isNull()
           && label.minimumSize().isNull();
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

private:
    const QFontMetrics metrics;
    QHash<QString, int> advances;
    QHash<QString, QSize> labelSizes;
};

// One size tried: the texts' sizes at it and, once a text has failed, how
// far the font would have to shrink for that text to fit.
class TFontFit::TTrial {
public:
    TTrial(const QFont &font, const QWidget &window)
        : sizes(font, window)
    {
    }

    TTextSizes sizes;
    double shrink = 1;

    // Fails the size: the text needs `needed` pixels where `available` are
    // left. Widths and heights scale about linearly with the size.
    bool Short(double available, double needed) { return ShortBy(available / needed); }
    // Fails the size where the text gives no estimate of its own.
    bool Short() { return ShortBy(1); }

    // A line edit's text has room when it needs no scrolling: QLineEdit keeps
    // two pixels a side and a pixel for the cursor.
    bool LineFits(const QString &text, const QRect &field)
    {
        if (const int advance = sizes.Advance(text); advance + 1 > field.width() - 4)
            return Short(field.width() - 5, advance);
        return HeightFits(field);
    }

    // A closed list draws its text one pixel in from each side of its edit field.
    bool ListEntryFits(const QString &text, const QRect &field)
    {
        if (const int advance = sizes.Advance(text); advance > field.width() - 2)
            return Short(field.width() - 2, advance);
        return HeightFits(field);
    }

    // A label's text at `area` is inside `room` and off `taken`.
    bool LabelFits(const QRect &area, const QRect &room, const QList<QRect> &taken)
    {
        if (area.right() > room.right())
            return Short(room.right() + 1 - area.left(), area.width());
        if (area.bottom() > room.bottom())
            return Short(room.bottom() + 1 - area.top(), area.height());
        if (!room.contains(area))
            return Short(); // it starts outside: no size helps
        for (const QRect &r : taken)
            if (r.intersects(area))
                // Clear of it to its left or above it, whichever needs less.
                return ShortBy(std::max(double(r.left() - area.left()) / area.width(),
                                        double(r.top() - area.top()) / area.height()));
        return true;
    }

private:
    bool ShortBy(double scale)
    {
        shrink = std::isfinite(scale) ? std::clamp(scale, 0.0, 1.0) : 1.0;
        return false;
    }

    bool HeightFits(const QRect &field)
    {
        return sizes.Height() <= field.height() || Short(field.height(), sizes.Height());
    }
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

void TFontFit::SetEditField(const QWidget *box, const QRect &field, const QStringList &texts)
{
    editFields.insert(box, {field, texts});
}

bool TFontFit::Fits(const QFont &font) const
{
    TTrial trial(font, window);
    return Fits(font, trial);
}

bool TFontFit::Fits(const QFont &font, TTrial &trial) const
{
    // Cheapest first: a size that fails usually fails on a label.
    return LabelsFit(font, trial) && GroupsFit(font, trial) && FieldsFit(trial);
}

bool TFontFit::LabelsFit(const QFont &font, TTrial &trial) const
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
        for (const QString &text : std::as_const(texts))
            if (!text.isEmpty()
                && !trial.LabelFits(QRect(label->pos(), trial.sizes.LabelSize(text)), room, taken))
                return false;
    }
    return true;
}

bool TFontFit::GroupsFit(const QFont &font, TTrial &trial) const
{
    for (const QGroupBox *group : window.findChildren<QGroupBox *>()) {
        if (const QRect caption = GroupCaption(*group, font); !group->rect().contains(caption))
            return trial.Short(group->width() - caption.left(), caption.width());
        const QRect client = GroupClientArea(*group, font);
        for (const QWidget *holder : group->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (group->layout()->indexOf(holder) < 0)
                continue;
            const QRect room(QPoint(0, 0), client.size());
            for (const QWidget *child : holder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (IsControl(child) && !room.contains(child->geometry()))
                    return trial.Short(); // the caption takes the room, not the control's text
        }
    }
    return true;
}

bool TFontFit::FieldsFit(TTrial &trial) const
{
    for (const TEditField &box : editFields)
        for (const QString &text : box.texts)
            if (!trial.LineFits(text, box.field))
                return false;
    for (const QComboBox *list : window.findChildren<QComboBox *>()) {
        const QRect field = ListField(*list);
        for (int i = 0; i < list->count(); ++i)
            if (!trial.ListEntryFits(list->itemText(i), field))
                return false;
        for (const QString &entry : alsoShows.value(list))
            if (!trial.ListEntryFits(entry, field))
                return false;
    }
    return true;
}

TFontFit::TFitted TFontFit::Fitted(const QFont &desktop) const
{
    TFitted fitted;
    const auto labelSizes = [this](TTrial &trial) {
        QHash<QLabel *, QSize> sizes;
        for (QLabel *label : window.findChildren<QLabel *>())
            if (label != drawing && SizedAsMeasured(*label))
                sizes.insert(label, trial.sizes.LabelSize(label->text()));
        return sizes;
    };
    const auto fitsAt = [&](const QFont &font, double *shrink) {
        ++fitted.tries;
        TTrial trial(font, window);
        if (!Fits(font, trial)) {
            if (shrink)
                *shrink = trial.shrink;
            return false;
        }
        fitted.font = font;
        fitted.labelSizes = labelSizes(trial);
        return true;
    };

    double shrink = 1;
    if (fitsAt(desktop, &shrink))
        return fitted;
    const double desktopPixels = desktop.pixelSize() > 0
                                     ? desktop.pixelSize()
                                     : desktop.pointSizeF() * window.logicalDpiY() / 72.0;
    // The largest size known to fail, and the largest to consider below it.
    int failing = int(std::ceil(desktopPixels));
    QFont font = desktop;
    int pixels = failing - 1;
    while (pixels >= MinimumPixelSize) {
        // Straight to where the failing text would fit, but at least a pixel down.
        pixels = std::clamp(int(std::floor(failing * shrink)), MinimumPixelSize, pixels);
        font.setPixelSize(pixels);
        if (!fitsAt(font, &shrink)) {
            failing = pixels--;
            continue;
        }
        // It fits: so may sizes above it, up to the one known to fail.
        for (++pixels; pixels < failing; ++pixels) {
            font.setPixelSize(pixels);
            if (!fitsAt(font, nullptr))
                break;
        }
        return fitted;
    }
    fitted.font = desktop;
    if (desktopPixels > MinimumPixelSize)
        fitted.font.setPixelSize(MinimumPixelSize);
    // Nothing fits: the labels take the size of their text all the same.
    TTrial trial(fitted.font, window);
    fitted.labelSizes = labelSizes(trial);
    return fitted;
}
