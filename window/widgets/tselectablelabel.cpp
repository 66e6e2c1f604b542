#include "window/widgets/tselectablelabel.h"

#include <QEvent>
#include <QTextOption>
#include <QtMath>

TSelectableLabel::TSelectableLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    measure.setUndoRedoEnabled(false);
    measure.setDocumentMargin(0);
    QTextOption lines = measure.defaultTextOption();
    lines.setWrapMode(QTextOption::ManualWrap);
    measure.setDefaultTextOption(lines);
    measure.setDefaultFont(font());
}

bool TSelectableLabel::OwnHints() const
{
    const bool plain = textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(text()));
    return plain && !text().isEmpty() && frameWidth() == 0 && indent() <= 0 && !wordWrap() && !buddy();
}

QSize TSelectableLabel::sizeHint() const
{
    if (!OwnHints())
        return QLabel::sizeHint();
    if (stale || measured != text()) {
        measured = text();
        measure.setPlainText(measured);
        stale = false;
    }
    const QSizeF size = measure.size();
    const QMargins margins = contentsMargins();
    const int extra = 2 * margin();
    return QSize(qCeil(size.width()) + extra + margins.left() + margins.right(),
                 qCeil(size.height()) + extra + margins.top() + margins.bottom())
        .expandedTo(minimumSize());
}

// Lines that do not wrap are as wide at every width.
QSize TSelectableLabel::minimumSizeHint() const
{
    return OwnHints() ? sizeHint() : QLabel::minimumSizeHint();
}

void TSelectableLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange) {
        measure.setDefaultFont(font());
        stale = true;
    }
    QLabel::changeEvent(event);
}
