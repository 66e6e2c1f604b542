#include "window/forms/u_frmBandDesign.h"
#include "ui_u_frmBandDesign.h"

#include "calc/band/bandpresets.h"
#include "window/files/touchstonefile.h"
#include "window/session/bandsession.h"
#include "window/session/buildsession.h"
#include "window/session/designsession.h"
#include "window/support/bind.h"
#include "window/support/errorguard.h"
#include "window/support/placement.h"
#include "window/text/numbertext.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHideEvent>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// A table's column captions as it shows them.
QStringList HeaderLabels(const QTableWidget *table)
{
    QStringList labels;
    for (int c = 0; c < table->columnCount(); ++c)
        labels << (table->horizontalHeaderItem(c) ? table->horizontalHeaderItem(c)->text() : QString());
    return labels;
}

// The goals in the order cbGoal lists them.
constexpr std::array<TBandGoal, 3> Goals{TBandGoal::LowestWorstSwr, TBandGoal::MostUnderLimit,
                                         TBandGoal::MostPower};

// The progress bar's steps.
constexpr int ProgressSteps = 1000;

// The table's rows shown at the least.
constexpr int MinimumRows = 5;

// cbBand's entries after the presets.
constexpr int CustomEntry = BandPresetCount;
constexpr int SeveralEntry = BandPresetCount + 1;

// The catalogue cable a row's "Use this Z1 cable" gives the main window: a
// searched row (not a "now" row, not the load with no match) whose first
// line is a catalogue row.
std::optional<int> CatalogueCable(const TBandRow &row)
{
    if (row.Solution >= 0 || row.NoMatch || row.Cable.Lines.empty() ||
        row.Cable.Lines.front().Source != TLineSource::Catalogue)
        return std::nullopt;
    return row.Cable.Lines.front().CatalogueIndex;
}

} // namespace

TfrmBandDesign::TfrmBandDesign(TBandSession *session, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , ui(std::make_unique<Ui::TfrmBandDesign>())
    , session(session)
{
    ui->setupUi(this);
    // Closing this window alone never ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    // The presets before "Custom", from the one table of the bands' edges,
    // and again in the list of several bands.
    for (int k = 0; k < BandPresetCount; ++k) {
        const QString name = QString::fromUtf8(BandPresets[std::size_t(k)].Name);
        ui->cbBand->insertItem(k, name);
        auto *item = new QListWidgetItem(name, ui->lstBands);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setToolTip(tr("%1: %2 to %3 MHz")
                             .arg(name, FixedText(BandPresets[std::size_t(k)].LowerMHz, 3, locale()),
                                  FixedText(BandPresets[std::size_t(k)].UpperMHz, 3, locale())));
    }
    // The numbers as wide as they need, the cables' names in the rest, on
    // as many lines as they need (and whole in their cells' tooltips).
    ui->tblBandDesigns->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->tblBandDesigns->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // A few rows however small the screen: the window scrolls instead.
    ui->tblBandDesigns->setMinimumHeight(ui->tblBandDesigns->horizontalHeader()->sizeHint().height() +
                                         MinimumRows * ui->tblBandDesigns->verticalHeader()->defaultSectionSize() +
                                         2 * ui->tblBandDesigns->frameWidth());
    // The bar keeps its room while hidden, so that the table does not jump.
    QSizePolicy barPolicy = ui->prgBand->sizePolicy();
    barPolicy.setRetainSizeWhenHidden(true);
    ui->prgBand->setSizePolicy(barPolicy);
    ui->prgBand->hide();
    ui->resultsSplitter->setStretchFactor(0, 1);
    ui->resultsSplitter->setStretchFactor(1, 1);

    // The settings as the window's definition presets them, and the band as
    // the session holds it.
    session->SetGoal(Goals[std::size_t(std::clamp(ui->cbGoal->currentIndex(), 0, int(Goals.size()) - 1))]);
    session->SetSwrLimit(ui->fseSwrLimit->value());
    session->SetLongest(ui->fseMaxLength->value());
    session->SetOnlyChosenCable(ui->chkChosenCable->isChecked());
    ShowBand();

    auto *copy = new QAction(this);
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    addAction(copy);
    ui->btnCopyBand->setToolTip(QStringLiteral("%1 (%2)").arg(
        ui->btnCopyBand->toolTip(), copy->shortcut().toString(QKeySequence::NativeText)));

    Bind(this, ui->cbBand, &QComboBox::currentIndexChanged, &TfrmBandDesign::cbBandChange);
    Bind(this, ui->lstBands, &QListWidget::itemChanged, &TfrmBandDesign::lstBandsChange);
    Bind(this, ui->fseBandFrom, &TFloatSpinEdit::valueChanged, &TfrmBandDesign::fseBandEdgeChange);
    Bind(this, ui->fseBandTo, &TFloatSpinEdit::valueChanged, &TfrmBandDesign::fseBandEdgeChange);
    Bind(this, ui->cbGoal, &QComboBox::currentIndexChanged, &TfrmBandDesign::cbGoalChange);
    Bind(this, ui->fseSwrLimit, &TFloatSpinEdit::valueChanged, &TfrmBandDesign::fseSwrLimitChange);
    Bind(this, ui->fseMaxLength, &TFloatSpinEdit::valueChanged, &TfrmBandDesign::fseMaxLengthChange);
    Bind(this, ui->chkChosenCable, &QCheckBox::toggled, &TfrmBandDesign::chkChosenCableClick);
    Bind(this, ui->chkLossy, &QCheckBox::toggled, &TfrmBandDesign::chkLossyClick);
    Bind(this, ui->tblBandDesigns, &QTableWidget::itemSelectionChanged, &TfrmBandDesign::tblBandDesignsSelect);
    Bind(this, ui->btnUseCable, &QPushButton::clicked, &TfrmBandDesign::btnUseCableClick);
    Bind(this, ui->btnBuild, &QPushButton::clicked, &TfrmBandDesign::btnBuildClick);
    Bind(this, ui->btnExportBand, &QPushButton::clicked, &TfrmBandDesign::btnExportBandClick);
    Bind(this, ui->btnCopyBand, &QPushButton::clicked, &TfrmBandDesign::btnCopyBandClick);
    Bind(this, copy, &QAction::triggered, &TfrmBandDesign::btnCopyBandClick);
    Bind(this, ui->btnClose, &QPushButton::clicked, &TfrmBandDesign::btnCloseClick);
    connect(session, &TBandSession::Changed, this, [this] { TErrorGuard::Dispatch([&] { ShowSession(); }); });
    connect(session, &TBandSession::ProgressChanged, this,
            [this] { TErrorGuard::Dispatch([&] { ShowProgress(); }); });
    ShowSession();
}

TfrmBandDesign::~TfrmBandDesign() = default;

bool TfrmBandDesign::Busy() const
{
    return session->Busy();
}

bool TfrmBandDesign::RefreshPending() const
{
    return session->RefreshPending();
}

// ---------------------------------------------------------------------------
// Following the session

void TfrmBandDesign::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (session->Following())
        return;
    // The first opening starts from the band of the main window's frequency,
    // beside the main window where the screen has room.
    if (session->ChooseFirstBand()) {
        ShowBand();
        if (const QWidget *anchor = parentWidget() ? parentWidget()->window() : nullptr)
            PlaceBeside(*this, *anchor);
    }
    session->SetFollowing(true);
}

// A closed window neither follows nor searches; it catches up when it opens.
void TfrmBandDesign::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The window system hides a minimised window, which is still open: it keeps up.
    if (!event->spontaneous())
        session->SetFollowing(false);
}

// ---------------------------------------------------------------------------
// The inputs

void TfrmBandDesign::ShowBand()
{
    const QSignalBlocker quiet(ui->cbBand), quietFrom(ui->fseBandFrom), quietTo(ui->fseBandTo),
        quietList(ui->lstBands);
    const bool several = session->SeveralBands();
    ui->cbBand->setCurrentIndex(several ? SeveralEntry : session->Preset().value_or(CustomEntry));
    ui->fseBandFrom->setValue(session->LowerMHz());
    ui->fseBandTo->setValue(session->UpperMHz());
    for (int k = 0; k < ui->lstBands->count(); ++k)
        ui->lstBands->item(k)->setCheckState(session->PresetTicked(k) ? Qt::Checked : Qt::Unchecked);
    // The list of bands takes the edges' place.
    for (QWidget *edge : {static_cast<QWidget *>(ui->lblBandFrom), static_cast<QWidget *>(ui->fseBandFrom),
                          static_cast<QWidget *>(ui->lblBandTo), static_cast<QWidget *>(ui->fseBandTo)})
        edge->setVisible(!several);
    ui->lstBands->setVisible(several);
}

// A preset fills in its edges; "Custom" keeps them, as a band of the user's
// own; "Several bands" shows the list, the preset the edges held ticked.
void TfrmBandDesign::cbBandChange(QObject *)
{
    const int index = ui->cbBand->currentIndex();
    if (index >= 0 && index < BandPresetCount)
        session->SetPreset(index);
    else if (index == SeveralEntry)
        session->SetSeveralBands(true);
    else
        session->SetBand(ui->fseBandFrom->value(), ui->fseBandTo->value());
    ShowBand();
}

void TfrmBandDesign::lstBandsChange(QObject *)
{
    for (int k = 0; k < ui->lstBands->count(); ++k)
        session->SetPresetTicked(k, ui->lstBands->item(k)->checkState() == Qt::Checked);
}

// Typing an edge makes the band the user's own; the box keeps what is typed.
void TfrmBandDesign::fseBandEdgeChange(QObject *)
{
    session->SetBand(ui->fseBandFrom->value(), ui->fseBandTo->value());
    const QSignalBlocker quiet(ui->cbBand);
    ui->cbBand->setCurrentIndex(BandPresetCount);
}

void TfrmBandDesign::cbGoalChange(QObject *)
{
    const int index = ui->cbGoal->currentIndex();
    if (index >= 0 && index < int(Goals.size()))
        session->SetGoal(Goals[std::size_t(index)]);
}

void TfrmBandDesign::fseSwrLimitChange(QObject *)
{
    session->SetSwrLimit(ui->fseSwrLimit->value());
}

void TfrmBandDesign::fseMaxLengthChange(QObject *)
{
    session->SetLongest(ui->fseMaxLength->value());
}

void TfrmBandDesign::chkChosenCableClick(QObject *)
{
    session->SetOnlyChosenCable(ui->chkChosenCable->isChecked());
}

// The design session's switch, which the details window shows too; its
// change comes back through the sessions.
void TfrmBandDesign::chkLossyClick(QObject *)
{
    session->DesignSession()->SetLossy(ui->chkLossy->isChecked());
}

// ---------------------------------------------------------------------------
// What the session shows

void TfrmBandDesign::ShowSession()
{
    const TBandSession &s = *session;
    const bool designed = s.DesignSession()->HasOutcome();
    {
        const QSignalBlocker quiet(ui->chkLossy);
        ui->chkLossy->setChecked(s.Inputs().Lossy);
    }
    if (designed)
        ui->lblLoad->setText(BandLoadText(s.Inputs(), locale()));
    QString problem;
    if (designed && s.BandLoad().Problem != TBandLoadProblem::None)
        problem = BandSetProblemText(s.BandLoad(), s.Bands(), locale());
    else if (s.HasBand())
        problem = SearchProblemText(s.SearchProblem());
    ui->lblStatus->setText(problem);
    ui->lblStatus->setVisible(!problem.isEmpty());
    const QString sameAsZ0 =
        s.HasBand() ? SameAsZ0Text(s.Candidates().SameAsZ0, s.Inputs().Z0Line.Line.Ohms, locale()) : QString();
    ui->lblSameAsZ0->setText(sameAsZ0);
    ui->lblSameAsZ0->setVisible(!sameAsZ0.isEmpty());
    ShowTable();
    ShowProgress();
}

void TfrmBandDesign::ShowProgress()
{
    const std::optional<double> progress = session->Progress();
    if (progress)
        ui->prgBand->setValue(int(std::lround(ProgressSteps * *progress)));
    ui->prgBand->setVisible(progress.has_value());
}

void TfrmBandDesign::ShowTable()
{
    const TBandSession &s = *session;
    const bool lossy = s.HasBand() && s.Inputs().Lossy;
    const std::vector<TBandRow> &rows = s.Rows();
    // The search's rows of an earlier run, while a new one goes, in the
    // palette's colour for what does not count now.
    const QBrush staleInk = palette().brush(QPalette::Disabled, QPalette::Text);

    QTableWidget *table = ui->tblBandDesigns;
    // With several bands a column for each band's own worst.
    QStringList bandNames;
    if (s.SeveralBands())
        for (const TChosenBand &band : s.Bands())
            bandNames << BandName(band, locale());
    const QStringList columns = BandColumns(lossy, s.Goal(), bandNames);
    const QSignalBlocker quiet(table);
    const QSignalBlocker quietSelection(table->selectionModel());
    if (spans)
        table->clearSpans();
    spans = false;
    // (The window's definition has as many columns as lossless lines need,
    // without their captions.)
    if (table->columnCount() != int(columns.size()) || !table->horizontalHeaderItem(0) ||
        HeaderLabels(table) != columns) {
        table->setColumnCount(int(columns.size()));
        table->setHorizontalHeaderLabels(columns);
        table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    table->setRowCount(int(rows.size()));
    int chosen = -1;
    for (int r = 0; r < int(rows.size()); ++r) {
        const TBandRow &row = rows[std::size_t(r)];
        const TBandRowView view = BandRowView(row, s.Design(), locale());
        const QStringList cells = BandRowCells(view, lossy, s.Goal(), locale(), std::size_t(bandNames.size()));
        // The load as it is follows every change, as the main window's solutions do.
        const bool stale = s.RowsStale() && std::size_t(r) >= s.NowRowCount() && !row.NoMatch;
        for (int c = 0; c < int(columns.size()); ++c) {
            QTableWidgetItem *item = table->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                table->setItem(r, c, item);
            }
            // Only what changed, so that the view does no more work than it must.
            const QString &text = cells.at(c);
            if (item->text() != text) {
                item->setText(text);
                if (c == 0)
                    item->setToolTip(text);
            }
            const bool failure = c == 2 && !view.Failure.isEmpty();
            const Qt::Alignment alignment =
                c < 2 || failure ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter;
            if (qvariant_cast<Qt::Alignment>(item->data(Qt::TextAlignmentRole)) != alignment)
                item->setTextAlignment(alignment);
            const QBrush ink = stale ? staleInk : QBrush();
            if (item->foreground() != ink)
                item->setForeground(ink);
        }
        if (!view.Failure.isEmpty()) {
            table->setSpan(r, 2, 1, int(columns.size()) - 2);
            spans = true;
        }
        const bool same = row.NoMatch         ? chosenNoMatch
                          : row.Solution >= 0 ? row.Solution == chosenSolution
                                              : chosenSolution < 0 && chosenLine && !row.Cable.Lines.empty() &&
                                                    row.Cable.Lines.front() == *chosenLine;
        if (same && chosen < 0)
            chosen = r;
    }
    // Where the row chosen is gone, the best of the band's.
    if (chosen < 0 && !rows.empty())
        chosen = rows.size() > s.NowRowCount() ? int(s.NowRowCount()) : 0;
    table->clearSelection();
    if (chosen >= 0)
        table->selectRow(chosen);
    FitNames();
    ui->lblLimit->setText(LimitLine());
    ShowSelected();
}

// No column narrower than the longest word of a cable's name, so that every
// name wraps whole, nor than its caption or six digits.
void TfrmBandDesign::FitNames()
{
    QTableWidget *table = ui->tblBandDesigns;
    QHeaderView *header = table->horizontalHeader();
    const QFontMetrics metrics(table->font());
    // The item's and the caption's margins, as the style lays them out.
    const int margin = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1) + 1;
    int least = metrics.horizontalAdvance(QStringLiteral("000000")) + margin;
    for (int r = 0; r < table->rowCount(); ++r)
        if (const QTableWidgetItem *item = table->item(r, 0))
            for (const QString &word : item->text().split(u' ', Qt::SkipEmptyParts))
                least = std::max(least, metrics.horizontalAdvance(word) + margin);
    // The caption bold, as the header shows it above a chosen row.
    QFont bold = header->font();
    bold.setBold(true);
    if (const QTableWidgetItem *caption = table->horizontalHeaderItem(0))
        least = std::max(least, QFontMetrics(bold).horizontalAdvance(caption->text()) +
                                    2 * table->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header));
    if (header->minimumSectionSize() != least)
        header->setMinimumSectionSize(least);
}

QString TfrmBandDesign::LimitLine() const
{
    if (!session->HasBand())
        return {};
    // The band's best row, as it was ranked.
    std::optional<TBandBest> best;
    if (session->Rows().size() > session->NowRowCount()) {
        const TBandRow &row = session->Rows()[session->NowRowCount()];
        if (!row.NoMatch)
            best = TBandBest{session->Goal(), RankedFigures(row.Score, row.Loss), session->SwrLimit()};
    }
    std::optional<TBandLimitBands> several;
    if (session->SeveralBands())
        several = TBandLimitBands{LimitBandName(), session->ReferenceMHz()};
    return LimitText(session->Limit(), best, session->Longest(), locale(), several);
}

QString TfrmBandDesign::LimitBandName() const
{
    const std::vector<TChosenBand> bands = session->Bands();
    return session->SeveralBands() && session->LimitBand() < bands.size()
               ? BandName(bands[session->LimitBand()], locale())
               : QString();
}

std::optional<std::size_t> TfrmBandDesign::SelectedRow() const
{
    const QModelIndexList selected = ui->tblBandDesigns->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return std::nullopt;
    const int r = selected.first().row();
    if (r < 0 || std::size_t(r) >= session->Rows().size())
        return std::nullopt;
    return std::size_t(r);
}

void TfrmBandDesign::tblBandDesignsSelect(QObject *)
{
    if (const std::optional<std::size_t> r = SelectedRow()) {
        const TBandRow &row = session->Rows()[*r];
        chosenSolution = row.Solution;
        chosenNoMatch = row.NoMatch;
        chosenLine.reset();
        if (row.Solution < 0 && !row.Cable.Lines.empty())
            chosenLine = row.Cable.Lines.front();
    }
    ShowSelected();
}

// The chosen row on the plot, over the band and a quarter of its width
// either side: its SWR, the main window's solution 1 beside it, and with
// loss the chosen row's SWR through the lines' loss.
void TfrmBandDesign::ShowSelected()
{
    const std::optional<std::size_t> r = SelectedRow();
    const TBandRow *row = r ? &session->Rows()[*r] : nullptr;
    ui->btnCopyBand->setEnabled(row != nullptr);
    // The load as it is has no sections to export or cable to use.
    ui->btnExportBand->setEnabled(session->HasBand() && row && row->Designed && !row->NoMatch);
    ui->btnUseCable->setEnabled(row && CatalogueCable(*row));
    // A row without lengths (a refusal, a load problem) has nothing to build.
    ui->btnBuild->setEnabled(session->HasBand() && row && row->Designed);

    TSwrPlot *plot = ui->plotBand;
    const std::optional<TBandRowCurves> curves = session->Curves(r.value_or(session->Rows().size()));
    if (!curves) {
        plot->Clear();
        return;
    }
    const auto points = [](const TBandCurve &curve) { return SwrPoints(curve.MHz, curve.Swr); };
    QList<QList<QPointF>> shown{points(curves->Row), points(curves->Now), points(curves->RowLossy)};
    while (!shown.isEmpty() && shown.back().isEmpty())
        shown.removeLast();
    plot->SetCurves(curves->Span.FromMHz, curves->Span.ToMHz, session->Inputs().FreqMHz, shown);
    plot->SetBands(ShadedBands(BandEdges(session->Bands())));
    QList<TSwrPlot::TSwrLine> lines{{session->SwrLimit(), SwrLimitName(), Qt::DashLine}};
    if (session->Limit().Case == TBodeFanoCase::Applies)
        lines.append({session->Limit().MinSwr, BodeFanoName(LimitBandName()), Qt::DotLine});
    plot->SetLines(lines);
    // The scale reaches over the chosen design's worst SWR in the band, with
    // loss too where it is drawn.
    std::optional<double> worst;
    if (row && row->Designed) {
        worst = row->Score.WorstSwr;
        if (row->Loss && !curves->RowLossy.MHz.empty())
            worst = std::max(*worst, row->Loss->WorstSwr);
    }
    plot->SetWorstSwr(worst);
}

// ---------------------------------------------------------------------------
// The actions

void TfrmBandDesign::btnUseCableClick(QObject *)
{
    const std::optional<std::size_t> r = SelectedRow();
    if (!r)
        return;
    if (const std::optional<int> cable = CatalogueCable(session->Rows()[*r]))
        emit UseZ1Cable(*cable);
}

void TfrmBandDesign::btnBuildClick(QObject *)
{
    if (const std::optional<std::size_t> r = SelectedRow())
        if (const std::optional<TBuildDesign> design = BandRowDesign(*session, *r))
            emit BuildDesign(*design);
}

TBandCopyContext TfrmBandDesign::CopyContext() const
{
    TBandCopyContext context;
    context.Inputs = &session->Inputs();
    context.LowerMHz = session->LowerMHz();
    context.UpperMHz = session->UpperMHz();
    if (const std::optional<int> preset = session->Preset())
        context.BandName = QString::fromUtf8(BandPresets[std::size_t(*preset)].Name);
    if (session->SeveralBands())
        context.Bands = session->Bands();
    context.Goal = session->Goal();
    context.SwrLimit = session->SwrLimit();
    context.LongestWavelengths = session->Longest();
    context.Lossy = session->Inputs().Lossy;
    context.Limit = LimitLine();
    return context;
}

void TfrmBandDesign::btnCopyBandClick(QObject *)
{
    if (const std::optional<std::size_t> r = SelectedRow())
        QGuiApplication::clipboard()->setText(
            BandCopyText(BandRowView(session->Rows()[*r], session->Design(), locale()), CopyContext(), locale()));
}

// The chosen design's input across the plotted span as a Touchstone 1.1
// file: at the measured points for a measured load, at evenly spaced
// frequencies for a typed one; through the lines' loss where lossy.
void TfrmBandDesign::btnExportBandClick(QObject *)
{
    const std::optional<std::size_t> r = SelectedRow();
    if (!r)
        return;
    const std::optional<TBandSession::TRowInput> input = session->MatchedInput(*r);
    if (!input)
        return;
    TBandCopyContext context = CopyContext();
    context.Lossy = input->Lossy;
    ExportMeasurement(this, tr("Export matched input"), tr("matched-input-band.s1p"), input->Input,
                      BandExportComments(BandRowView(session->Rows()[*r], session->Design(), locale()), context));
}

void TfrmBandDesign::btnCloseClick(QObject *)
{
    close();
}
