#include "window/forms/u_frmDetails.h"
#include "ui_u_frmDetails.h"

#include "window/support/errorguard.h"
#include "window/text/numbertext.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

// Points on each SWR curve: a step of f0/400 shows the curve smooth at any size.
constexpr int CurvePoints = 201;

} // namespace

// Every handler is entered through the error guard, as in the main window.
template <class Control, class Signal>
void TfrmDetails::Bind(Control *control, Signal signal, void (TfrmDetails::*handler)(QObject *))
{
    connect(control, signal, this, [this, control, handler] {
        TErrorGuard::Dispatch([&] { (this->*handler)(control); });
    });
}

TfrmDetails::TfrmDetails(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , ui(std::make_unique<Ui::TfrmDetails>())
{
    ui->setupUi(this);
    // Closing this window alone never ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    for (QTableWidget *table : {ui->tblLengths, ui->tblBands})
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    auto *copy = new QAction(this);
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    addAction(copy);
    ui->btnCopy->setToolTip(QStringLiteral("%1 (%2)").arg(
        ui->btnCopy->toolTip(), copy->shortcut().toString(QKeySequence::NativeText)));

    Bind(ui->btnCopy, &QPushButton::clicked, &TfrmDetails::btnCopyClick);
    Bind(copy, &QAction::triggered, &TfrmDetails::btnCopyClick);
    Bind(ui->btnClose, &QPushButton::clicked, &TfrmDetails::btnCloseClick);
}

TfrmDetails::~TfrmDetails() = default;

void TfrmDetails::Follow(const TDesignInputs &inputs)
{
    design = WorkOut(inputs);
    ui->lblInputs->setText(InputLines(inputs, locale()).join(u'\n'));
    ui->lblStatus->setText(design.Inputs.Failure);
    ui->lblStatus->setVisible(!design.Matched);
    ShowLengths();
    ShowSwr();
}

void TfrmDetails::ShowLengths()
{
    const std::optional<TSectionLength> shown = ShownNegativeL1(design);
    ui->lblShownL1->setVisible(shown.has_value());
    if (shown)
        ui->lblShownL1->setText(
            tr("The main window shows ℓ1 of solution 1 as %1 m; the length above is half a "
               "wavelength longer and gives the same match.")
                .arg(FixedText(shown->Metres, 3, locale())));

    for (int k = 0; k < 2; ++k) {
        const TDesignSolution &s = design.Solutions.Solution[std::size_t(k)];
        const QStringList l2 = design.Matched ? LengthTexts(s.L2, locale()) : QStringList();
        const QStringList l1 = design.Matched ? LengthTexts(s.L1, locale()) : QStringList();
        for (int unit = 0; unit < ui->tblLengths->columnCount(); ++unit) {
            SetCell(ui->tblLengths, 2 * k, unit, l2.value(unit));
            SetCell(ui->tblLengths, 2 * k + 1, unit, l1.value(unit));
        }
    }
}

void TfrmDetails::ShowSwr()
{
    const double f0 = design.Inputs.FreqMHz;
    QList<QList<QPointF>> curves;
    for (int k = 0; k < 2; ++k) {
        const std::size_t which = std::size_t(k);
        const TSwrBand &band = design.Bands[which];
        SetCell(ui->tblBands, k, 0,
                design.Matched ? BandEdgeText(band.LowerMHz, f0 * (1 - SwrSpan), locale()) : QString());
        SetCell(ui->tblBands, k, 1,
                design.Matched ? BandEdgeText(band.UpperMHz, f0 * (1 + SwrSpan), locale()) : QString());
        if (!design.Matched)
            continue;
        QList<QPointF> points;
        for (const TSwrPoint &p :
             SwrCurve(design.Inputs.Working, design.Solutions.Solution[which], f0, CurvePoints))
            points << QPointF(p.MHz, p.Swr);
        curves << points;
    }
    if (design.Matched)
        ui->plotSwr->SetCurves(f0 * (1 - SwrSpan), f0 * (1 + SwrSpan), f0, curves);
    else
        ui->plotSwr->Clear();
}

void TfrmDetails::SetCell(QTableWidget *table, int row, int column, const QString &text)
{
    QTableWidgetItem *item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(row, column, item);
    }
    item->setText(text);
}

void TfrmDetails::btnCopyClick(QObject *)
{
    QGuiApplication::clipboard()->setText(DesignSummary(design, locale()));
}

void TfrmDetails::btnCloseClick(QObject *)
{
    close();
}

void TfrmDetails::PlaceBeside(const QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    // This window has no frame until it is first shown: take the main window's.
    const QRect frame = window->frameGeometry(), inner = window->geometry();
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                           frame.right() - inner.right(), frame.bottom() - inner.bottom());
    const QSize wanted = size().expandedTo(minimumSizeHint()).grownBy(margins);
    const QRect place = BesideRect(frame, wanted, screen->availableGeometry());
    resize(place.size().shrunkBy(margins).expandedTo(minimumSizeHint()));
    move(place.topLeft()); // a window's position is that of its frame
}

QRect BesideRect(const QRect &anchor, const QSize &size, const QRect &screen)
{
    QSize fitted = size.boundedTo(screen.size());
    const int roomRight = screen.right() - anchor.right();
    const int roomLeft = anchor.left() - screen.left();
    int x;
    if (roomRight >= fitted.width())
        x = anchor.right() + 1;
    else if (roomLeft >= fitted.width())
        x = anchor.left() - fitted.width();
    else if (roomRight >= roomLeft)
        x = screen.right() + 1 - fitted.width();
    else
        x = screen.left();
    const int y = std::clamp(anchor.top(), screen.top(), screen.bottom() + 1 - fitted.height());
    return {QPoint(x, y), fitted};
}
