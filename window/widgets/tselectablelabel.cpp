#include "window/widgets/tselectablelabel.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QStyleOption>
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

bool TSelectableLabel::Own() const
{
    const bool plain = textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(text()));
    // Lines from the left edge, as a document of no width lays them out.
    const bool left = (alignment() & Qt::AlignHorizontal_Mask) == Qt::AlignLeft &&
                      layoutDirection() == Qt::LeftToRight && !text().isRightToLeft();
    return plain && left && !text().isEmpty() && frameWidth() == 0 && indent() <= 0 && !wordWrap() && !buddy();
}

void TSelectableLabel::Measure() const
{
    if (stale || measured != text()) {
        measured = text();
        measure.setPlainText(measured);
        stale = false;
    }
}

QSize TSelectableLabel::sizeHint() const
{
    if (!Own())
        return QLabel::sizeHint();
    Measure();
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
    return Own() ? sizeHint() : QLabel::minimumSizeHint();
}

void TSelectableLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange) {
        measure.setDefaultFont(font());
        stale = true;
    }
    QLabel::changeEvent(event);
}

// As QLabel paints the document of a selectable label: in the palette of the
// label's state, its text in the foreground role's colour, from the left of
// the contents less the margin, at the top, the middle or the foot of their
// height as the alignment says, clipped to them.
void TSelectableLabel::paintEvent(QPaintEvent *event)
{
    if (!Own() || hasSelectedText()) {
        QLabel::paintEvent(event);
        return;
    }
    Measure();
    QStyleOption option;
    option.initFrom(this);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = option.palette;
    if (foregroundRole() != QPalette::Text && isEnabled())
        context.palette.setColor(QPalette::Text, context.palette.color(foregroundRole()));
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const qreal height = measure.documentLayout()->documentSize().height();
    const Qt::Alignment align = alignment();
    qreal top = 0;
    if (align & Qt::AlignVCenter)
        top = qMax((area.height() - height) / 2, qreal(0));
    else if (align & Qt::AlignBottom)
        top = qMax(area.height() - height, qreal(0));
    const QRectF at = QRectF(area.x(), top + area.y(), area.width(), area.height()).toAlignedRect();
    QPainter painter(this);
    painter.translate(at.topLeft());
    painter.setClipRect(at.translated(-at.x(), -at.y()));
    measure.documentLayout()->draw(&painter, context);
}
