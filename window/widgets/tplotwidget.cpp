#include "window/widgets/tplotwidget.h"

#include "window/support/asker.h"
#include "window/support/errorguard.h"
#include "window/support/plotpicture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace {

PlotPicture::TPainter PainterOf(const TPlotWidget &plot)
{
    return [&plot](QPainter &painter, QSize size, const QPalette &colours) {
        plot.PaintPicture(painter, size, colours);
    };
}

} // namespace

TPlotWidget::TPlotWidget(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMouseTracking(true);

    auto *save = new QAction(tr("Save picture…"), this);
    save->setObjectName(QStringLiteral("actionSavePicture"));
    connect(save, &QAction::triggered, this, [this] { TErrorGuard::Dispatch([this] { SavePicture(); }); });
    auto *copy = new QAction(tr("Copy picture"), this);
    copy->setObjectName(QStringLiteral("actionCopyPicture"));
    connect(copy, &QAction::triggered, this, [this] { TErrorGuard::Dispatch([this] { CopyPicture(); }); });
    addAction(save);
    addAction(copy);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

QString TPlotWidget::ReadOut() const
{
    return pointer ? ReadOutAt(*pointer) : QString();
}

void TPlotWidget::PaintReadOut(QPainter &painter, const QRectF &area, Qt::Alignment corner) const
{
    const QString readOut = ReadOut();
    if (readOut.isEmpty())
        return;
    const QFontMetricsF metrics(font());
    const double line = metrics.height();
    const Qt::Alignment side = corner & Qt::AlignHorizontal_Mask;
    const QRectF text = metrics.boundingRect(QRectF(QPointF(), area.size()), side, readOut);
    const QSizeF boxSize = text.size() + QSizeF(line / 2, line / 3);
    const double x = side == Qt::AlignRight ? area.right() - boxSize.width() - line / 3 : area.left() + line / 3;
    const QRectF box(QPointF(x, area.top() + line / 3), boxSize);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen frame(palette().color(QPalette::Dark), 0);
    frame.setCosmetic(true);
    painter.setPen(frame);
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawRect(box);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(box.adjusted(line / 4, line / 6, -line / 4, 0), side | Qt::AlignTop, readOut);
    painter.restore();
}

void TPlotWidget::mouseMoveEvent(QMouseEvent *event)
{
    pointer = event->position();
    update();
    QWidget::mouseMoveEvent(event);
}

void TPlotWidget::leaveEvent(QEvent *event)
{
    pointer.reset();
    update();
    QWidget::leaveEvent(event);
}

void TPlotWidget::SavePicture()
{
    QString filter;
    QString path = Asker().SaveFileName(this, tr("Save picture"), QString(), PlotPicture::Filters(), &filter);
    if (path.isEmpty())
        return;
    // Some dialogs leave the suffix to the caller: the chosen filter gives it.
    if (QFileInfo(path).suffix().isEmpty())
        path += PlotPicture::SuffixFor(filter);
    if (const QString failure = PlotPicture::Save(*this, PainterOf(*this), path); !failure.isEmpty())
        Asker().Warning(this, failure);
}

void TPlotWidget::CopyPicture()
{
    QApplication::clipboard()->setImage(PlotPicture::Image(*this, PainterOf(*this)));
}
