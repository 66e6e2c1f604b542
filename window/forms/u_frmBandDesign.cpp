#include "window/forms/u_frmBandDesign.h"
#include "ui_u_frmBandDesign.h"

#include "calc/banddesign.h"
#include "calc/bandviews.h"
#include "calc/coax.h"
#include "calc/coaxloss.h"
#include "window/files/touchstonefile.h"
#include "window/session/designsession.h"
#include "window/support/bind.h"
#include "window/support/errorguard.h"
#include "window/support/placement.h"
#include "window/text/designtext.h"

#include <QAction>
#include <QClipboard>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHideEvent>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

// The frequencies the boxes and the plot keep to.
constexpr double LowestMHz = 1, HighestMHz = 30;
// New inputs are taken up at most this often: the screen shows no more, and
// the main window's captions, painted first, never wait for this window.
constexpr int RefreshMs = 16;
// The progress bar's appearance and its steps.
constexpr int ProgressDelayMs = 200;
constexpr int ProgressTickMs = 50;
constexpr int ProgressSteps = 1000;

// Runs on the search's own threads only. Qt's LowPriority maps to nothing
// under Linux's default scheduler (its threads all have priority 0), so
// there each search thread also takes a nice value of its own (the nice
// value is a thread's on Linux, see setpriority(2)): the GUI thread then
// wins the processor whenever it wants it.
void LowerThisThread()
{
#ifdef Q_OS_LINUX
    static thread_local bool lowered = false;
    if (!lowered) {
        lowered = true;
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
    }
#endif
}

bool SameLoss(const TCableLoss &a, const TCableLoss &b)
{
    return a.Known == b.Known && a.K1 == b.K1 && a.K2 == b.K2 && a.ReadsLowBelow5MHz == b.ReadsLowBelow5MHz;
}

bool SameCable(const TBandCable &a, const TBandCable &b)
{
    return a.Z1 == b.Z1 && a.VF1 == b.VF1 && a.CatalogueIndices == b.CatalogueIndices && a.UserDefined == b.UserDefined;
}

bool SameCandidates(const TBandCandidates &a, const TBandCandidates &b)
{
    if (a.Groups.size() != b.Groups.size() || a.SameAsZ0 != b.SameAsZ0 ||
        a.UserDefinedSameAsZ0 != b.UserDefinedSameAsZ0)
        return false;
    for (std::size_t g = 0; g < a.Groups.size(); ++g) {
        const TBandCableGroup &x = a.Groups[g], &y = b.Groups[g];
        if (x.Z1 != y.Z1 || x.Cables.size() != y.Cables.size())
            return false;
        for (std::size_t c = 0; c < x.Cables.size(); ++c)
            if (!SameCable(x.Cables[c], y.Cables[c]))
                return false;
    }
    return true;
}

// The catalogue row of a cable's name; none for "User defined" or a name the
// catalogue does not have (a measured cable).
int CatalogueIndexOf(const std::string &name)
{
    for (int index = 1; index < CoaxCount; ++index)
        if (name == CoaxTable[static_cast<std::size_t>(index)].Name)
            return index;
    return -1;
}

} // namespace

// What a run searches, fixed when it starts; its tasks hold it, never the window.
struct TBandSearchInputs {
    // Where the samples come from, to tell whether new inputs change them.
    std::shared_ptr<const TMeasurement> Measurement;
    Complex Typed;
    double LowerMHz = 0, UpperMHz = 0;
    TBandSamples Samples;
    TBandSearchSettings Settings;
    TBandCandidates Candidates;
    TLine Z0Line;              // with its loss figure, for the losses
    TCableLoss UserLoss;       // the user-defined cable's figure
    QString UserName;          // and its name

    bool SameSearch(const TBandSearchInputs &o) const
    {
        const TBandSearchSettings &s = Settings, &t = o.Settings;
        return Measurement == o.Measurement && Typed == o.Typed && LowerMHz == o.LowerMHz && UpperMHz == o.UpperMHz &&
               s.Z0 == t.Z0 && s.VF0 == t.VF0 && s.Goal == t.Goal && s.SwrLimit == t.SwrLimit &&
               s.LongestWavelengths == t.LongestWavelengths && SameCandidates(Candidates, o.Candidates) &&
               Z0Line.Ohms == o.Z0Line.Ohms && Z0Line.VelocityFactor == o.Z0Line.VelocityFactor &&
               SameLoss(Z0Line.Loss, o.Z0Line.Loss) && SameLoss(UserLoss, o.UserLoss) && UserName == o.UserName;
    }
};

// Shared by a run's tasks and the window: the flag that ends the run, and
// each impedance's share of its search done.
struct TBandSearchFlags {
    explicit TBandSearchFlags(std::size_t groups)
        : Progress(groups)
    {
    }
    std::atomic<bool> Cancel{false};
    std::vector<std::atomic<double>> Progress;
};

// What a run found: the rows best first, split where the cables' loss
// figures differ, and each split row's losses (none where a line has no
// figure).
struct TBandSearchOutcome {
    TBandDesignResult Result;
    std::vector<TBandDesignRow> Split;
    std::vector<std::optional<TBandLoss>> SplitLoss;
};

struct TBandSearch {
    std::shared_ptr<const TBandSearchInputs> Inputs;
    std::shared_ptr<TBandSearchFlags> Flags;
    std::shared_ptr<const TBandSearchOutcome> Outcome; // once done
};

using TOutcomePointer = std::shared_ptr<const TBandSearchOutcome>;

TfrmBandDesign::TfrmBandDesign(TDesignSession *session, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , ui(std::make_unique<Ui::TfrmBandDesign>())
    , session(session)
{
    ui->setupUi(this);
    // Closing this window alone never ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    // The presets before "Custom", from the one table of the bands' edges.
    for (int k = 0; k < BandPresetCount; ++k)
        ui->cbBand->insertItem(k, QString::fromUtf8(BandPresets[std::size_t(k)].Name));
    {
        const QSignalBlocker quiet(ui->cbBand);
        ui->cbBand->setCurrentIndex(1);
    }
    // The numbers as wide as they need, the cables' names in the rest (each
    // name whole in its cell's tooltip).
    ui->tblBandDesigns->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->tblBandDesigns->horizontalHeader()->setMinimumSectionSize(fontMetrics().horizontalAdvance(u'0') * 6);
    // The bar keeps its room while hidden, so that the table does not jump.
    QSizePolicy barPolicy = ui->prgBand->sizePolicy();
    barPolicy.setRetainSizeWhenHidden(true);
    ui->prgBand->setSizePolicy(barPolicy);
    ui->prgBand->hide();
    ui->resultsSplitter->setStretchFactor(0, 1);
    ui->resultsSplitter->setStretchFactor(1, 1);

    pool.setThreadPriority(QThread::LowPriority);
    refreshTimer.setSingleShot(true);
    refreshTimer.setInterval(RefreshMs);
    progressDelay.setSingleShot(true);
    progressDelay.setInterval(ProgressDelayMs);
    progressTick.setInterval(ProgressTickMs);
    connect(&refreshTimer, &QTimer::timeout, this, [this] { TErrorGuard::Dispatch([&] { Refresh(); }); });
    connect(&progressDelay, &QTimer::timeout, this, [this] { TErrorGuard::Dispatch([&] { ShowProgress(); }); });
    connect(&progressTick, &QTimer::timeout, this, [this] { TErrorGuard::Dispatch([&] { ShowProgress(); }); });

    auto *copy = new QAction(this);
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    addAction(copy);
    ui->btnCopyBand->setToolTip(QStringLiteral("%1 (%2)").arg(
        ui->btnCopyBand->toolTip(), copy->shortcut().toString(QKeySequence::NativeText)));

    Bind(this, ui->cbBand, &QComboBox::currentIndexChanged, &TfrmBandDesign::cbBandChange);
    Bind(this, ui->fseBandFrom, &TFloatSpinEdit::valueChanged, &TfrmBandDesign::fseBandEdgeChange);
    Bind(this, ui->fseBandTo, &TFloatSpinEdit::valueChanged, &TfrmBandDesign::fseBandEdgeChange);
    Bind(this, ui->cbGoal, &QComboBox::currentIndexChanged, &TfrmBandDesign::InputChange);
    Bind(this, ui->fseSwrLimit, &TFloatSpinEdit::valueChanged, &TfrmBandDesign::InputChange);
    Bind(this, ui->fseMaxLength, &TFloatSpinEdit::valueChanged, &TfrmBandDesign::InputChange);
    Bind(this, ui->chkChosenCable, &QCheckBox::toggled, &TfrmBandDesign::InputChange);
    Bind(this, ui->chkLossy, &QCheckBox::toggled, &TfrmBandDesign::chkLossyClick);
    Bind(this, ui->tblBandDesigns, &QTableWidget::itemSelectionChanged, &TfrmBandDesign::tblBandDesignsSelect);
    Bind(this, ui->btnUseCable, &QPushButton::clicked, &TfrmBandDesign::btnUseCableClick);
    Bind(this, ui->btnExportBand, &QPushButton::clicked, &TfrmBandDesign::btnExportBandClick);
    Bind(this, ui->btnCopyBand, &QPushButton::clicked, &TfrmBandDesign::btnCopyBandClick);
    Bind(this, copy, &QAction::triggered, &TfrmBandDesign::btnCopyBandClick);
    Bind(this, ui->btnClose, &QPushButton::clicked, &TfrmBandDesign::btnCloseClick);
    ShowNothing(QString());
}

// A run still going is told to stop and waited for: its tasks hold only
// their inputs and flag, and stop within a fraction of a millisecond.
TfrmBandDesign::~TfrmBandDesign()
{
    refreshTimer.stop();
    CancelSearch();
    pool.waitForDone();
}

bool TfrmBandDesign::Busy() const
{
    return refreshTimer.isActive() || (search && !search->Outcome);
}

// ---------------------------------------------------------------------------
// Following the session

void TfrmBandDesign::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (following)
        return;
    if (!bandChosen) {
        ChooseFirstBand();
        PlaceBesideParent();
    }
    following = connect(session, &TDesignSession::Changed, this, [this] { ScheduleRefresh(); });
    Refresh();
}

// Beside the main window where the screen has room, as the details are.
void TfrmBandDesign::PlaceBesideParent()
{
    if (const QWidget *anchor = parentWidget() ? parentWidget()->window() : nullptr)
        PlaceBeside(*this, *anchor);
}

// A closed window neither follows nor searches; it catches up when it opens.
void TfrmBandDesign::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The window system hides a minimised window, which is still open: it keeps up.
    if (event->spontaneous())
        return;
    disconnect(following);
    following = {};
    refreshTimer.stop();
    if (search && !search->Outcome)
        CancelSearch();
}

void TfrmBandDesign::ChooseFirstBand()
{
    bandChosen = true;
    const double mhz = session->HasOutcome() ? session->Outcome().Inputs.FreqMHz : session->Frequency();
    if (const std::optional<int> preset = PresetHolding(mhz)) {
        const QSignalBlocker quiet(ui->cbBand);
        ui->cbBand->setCurrentIndex(*preset);
        SetBandEdges(BandPresets[std::size_t(*preset)].LowerMHz, BandPresets[std::size_t(*preset)].UpperMHz);
    } else {
        const TFrequencyRange band = BandAround(mhz, LowestMHz, HighestMHz);
        const QSignalBlocker quiet(ui->cbBand);
        ui->cbBand->setCurrentIndex(BandPresetCount);
        SetBandEdges(band.FromMHz, band.ToMHz);
    }
}

// As the program sets them: no change is raised.
void TfrmBandDesign::SetBandEdges(double lowerMHz, double upperMHz)
{
    const QSignalBlocker quietFrom(ui->fseBandFrom), quietTo(ui->fseBandTo);
    ui->fseBandFrom->setValue(lowerMHz);
    ui->fseBandTo->setValue(upperMHz);
}

// ---------------------------------------------------------------------------
// The inputs

void TfrmBandDesign::cbBandChange(QObject *)
{
    const int index = ui->cbBand->currentIndex();
    if (index >= 0 && index < BandPresetCount) {
        const TBandPreset &band = BandPresets[std::size_t(index)];
        SetBandEdges(band.LowerMHz, band.UpperMHz);
    }
    ScheduleRefresh();
}

void TfrmBandDesign::fseBandEdgeChange(QObject *)
{
    const QSignalBlocker quiet(ui->cbBand);
    ui->cbBand->setCurrentIndex(BandPresetCount);
    ScheduleRefresh();
}

void TfrmBandDesign::InputChange(QObject *)
{
    ScheduleRefresh();
}

// The session's switch, which the details window shows too; its change
// comes back through the session.
void TfrmBandDesign::chkLossyClick(QObject *)
{
    session->SetLossy(ui->chkLossy->isChecked());
    ScheduleRefresh();
}

// Once within RefreshMs of the first of a run of changes, whatever follows
// it in that time.
void TfrmBandDesign::ScheduleRefresh()
{
    if (isVisible() && !refreshTimer.isActive())
        refreshTimer.start();
}

// ---------------------------------------------------------------------------
// Working out what to show

void TfrmBandDesign::ShowNothing(const QString &problem)
{
    CancelSearch();
    hasBand = false;
    nowRows.clear();
    ui->lblStatus->setText(problem);
    ui->lblStatus->setVisible(!problem.isEmpty());
    ui->lblSameAsZ0->clear();
    ui->lblSameAsZ0->hide();
    ui->lblLimit->clear();
    ShowTable();
}

void TfrmBandDesign::Refresh()
{
    refreshTimer.stop();
    if (!session->HasOutcome()) {
        ShowNothing(QString());
        return;
    }
    shownInputs = session->Outcome().Inputs;
    const TDesignInputs &in = shownInputs;
    {
        const QSignalBlocker quiet(ui->chkLossy);
        ui->chkLossy->setChecked(in.Lossy);
    }
    ui->lblLoad->setText(BandLoadText(in, locale()));

    const double lower = ui->fseBandFrom->value(), upper = ui->fseBandTo->value();
    TBandLoadOutcome band = in.Measurement ? ResolveBandLoad(*in.Measurement, lower, upper)
                                           : ResolveBandLoad(Complex(in.Working.RL, in.Working.XL), lower, upper);
    if (band.Problem != TBandLoadProblem::None) {
        ShowNothing(BandProblemText(band, lower, upper, locale()));
        return;
    }
    // The limit depends on the measurement and the band alone.
    if (!limitKnown || !hasBand || lower != shownLower || upper != shownUpper || limitMeasurement != in.Measurement) {
        shownLimit = in.Measurement ? BodeFanoLimit(*in.Measurement, lower, upper) : BodeFanoLimitTyped(lower, upper);
        limitMeasurement = in.Measurement;
        limitKnown = true;
    }
    hasBand = true;
    shownLower = lower;
    shownUpper = upper;

    std::shared_ptr<const TBandSearchInputs> inputs = SearchInputs(in, std::move(band.Samples));
    nowRows = NowRows(inputs->Samples);
    const TBandSearchProblem problem = CheckBandSearch(inputs->Samples, inputs->Settings, inputs->Candidates);
    const QString problemText = SearchProblemText(problem);
    ui->lblStatus->setText(problemText);
    ui->lblStatus->setVisible(!problemText.isEmpty());
    const TBandCandidates &candidates = inputs->Candidates;
    const QString sameAsZ0 =
        SameAsZ0Text(candidates.SameAsZ0, candidates.UserDefinedSameAsZ0 ? inputs->UserName : QString(),
                     inputs->Settings.Z0, locale());
    ui->lblSameAsZ0->setText(sameAsZ0);
    ui->lblSameAsZ0->setVisible(!sameAsZ0.isEmpty());
    if (problem != TBandSearchProblem::None)
        CancelSearch();
    else if (!search || !search->Inputs->SameSearch(*inputs))
        StartSearch(std::move(inputs));
    ShowTable();
}

std::shared_ptr<const TBandSearchInputs> TfrmBandDesign::SearchInputs(const TDesignInputs &in,
                                                                     TBandSamples samples) const
{
    auto inputs = std::make_shared<TBandSearchInputs>();
    const TWorkingValues &w = in.Working;
    inputs->Measurement = in.Measurement;
    if (!in.Measurement)
        inputs->Typed = Complex(w.RL, w.XL);
    inputs->LowerMHz = samples.LowerMHz;
    inputs->UpperMHz = samples.UpperMHz;
    inputs->Samples = std::move(samples);
    TBandSearchSettings &settings = inputs->Settings;
    settings.Z0 = w.Z0;
    settings.VF0 = w.VF0;
    settings.Goal = ui->cbGoal->currentIndex() == 1 ? TBandGoal::MostUnderLimit : TBandGoal::LowestWorstSwr;
    settings.SwrLimit = ui->fseSwrLimit->value();
    settings.LongestWavelengths = ui->fseMaxLength->value();
    // The main window's Z1 cable: a catalogue row, or the boxes' own values
    // ("User defined", or a measured cable) as a row of its own.
    const int chosen = CatalogueIndexOf(in.Z1Cable);
    std::optional<TBandCable> user;
    if (chosen < 0)
        user = UserDefinedCable(w.Z1, w.VF1);
    inputs->UserName = QString::fromStdString(in.Z1Cable);
    inputs->UserLoss = in.Z1Loss;
    if (!ui->chkChosenCable->isChecked())
        inputs->Candidates = CatalogueCandidates(w.Z0, user);
    else
        inputs->Candidates = SingleCandidate(w.Z0, user ? *user : *CatalogueCable(chosen));
    inputs->Z0Line = {w.Z0, w.VF0, in.Z0Loss};
    return inputs;
}

// The main window's two solutions on the same band, or why there are none.
std::vector<TfrmBandDesign::TShownRow> TfrmBandDesign::NowRows(const TBandSamples &samples) const
{
    const TDesignOutcome &outcome = session->Outcome();
    const TDesignInputs &in = shownInputs;
    const TWorkingValues &w = in.Working;
    std::vector<TShownRow> now;
    for (std::size_t k = 0; k < outcome.Solutions.size(); ++k) {
        TShownRow row;
        row.Solution = int(k);
        TBandRowView &view = row.View;
        view.Cables = QString::fromStdString(in.Z1Cable);
        view.Design = NowDesignName(k);
        view.Z1 = w.Z1;
        view.VF1 = w.VF1;
        if (!outcome.Solved) {
            view.Failure = FailureText(outcome, locale());
        } else {
            const TDesignSolution &solution = outcome.Solutions[k];
            view.L2 = solution.L2;
            view.L1 = solution.L1;
            view.Score = BandScoreOfSolution(samples, w, solution, ui->fseSwrLimit->value());
            if (in.Lossy && in.Z0Loss.Known && in.Z1Loss.Known)
                view.Loss = BandLossOf(samples, {{w.Z0, w.VF0, in.Z0Loss}, {w.Z1, w.VF1, in.Z1Loss}},
                                       solution.L2.Metres, solution.L1.Metres);
        }
        now.push_back(row);
    }
    return now;
}

// ---------------------------------------------------------------------------
// The search

void TfrmBandDesign::StartSearch(std::shared_ptr<const TBandSearchInputs> inputs)
{
    CancelSearch();
    const std::size_t groups = inputs->Candidates.Groups.size();
    auto flags = std::make_shared<TBandSearchFlags>(groups);
    search = std::make_shared<TBandSearch>(TBandSearch{inputs, flags, nullptr});

    std::vector<std::size_t> indices(groups);
    std::iota(indices.begin(), indices.end(), std::size_t(0));
    // Each task holds the run's inputs and flag, never the window.
    const auto searchGroup = [inputs, flags](std::size_t g) -> std::optional<TBandGroupDesign> {
        LowerThisThread();
        std::atomic<double> &progress = flags->Progress[g];
        return SearchBandGroup(inputs->Samples, inputs->Settings, inputs->Candidates.Groups[g].Z1, flags->Cancel,
                               [&progress](double fraction) { progress.store(fraction, std::memory_order_relaxed); });
    };
    const auto assemble = [inputs, flags](QFuture<std::optional<TBandGroupDesign>> found) -> TOutcomePointer {
        LowerThisThread();
        const QList<std::optional<TBandGroupDesign>> designs = found.results();
        if (flags->Cancel.load() || std::size_t(designs.size()) != inputs->Candidates.Groups.size())
            return nullptr;
        std::vector<TBandGroupDesign> each;
        for (const std::optional<TBandGroupDesign> &design : designs) {
            if (!design)
                return nullptr;
            each.push_back(*design);
        }
        auto outcome = std::make_shared<TBandSearchOutcome>();
        outcome->Result = AssembleBandDesign(inputs->Samples, inputs->Settings, inputs->Candidates, each);
        outcome->Split = SplitByLoss(outcome->Result.Rows);
        // Each cable's own loss figure, the Z0 line's for the other section.
        for (const TBandDesignRow &row : outcome->Split) {
            if (flags->Cancel.load(std::memory_order_relaxed))
                return nullptr;
            const TCableLoss *figure =
                row.Cable.UserDefined ? &inputs->UserLoss : CoaxLossAt(row.Cable.CatalogueIndices.front());
            std::optional<TBandLoss> loss;
            if (figure && figure->Known && inputs->Z0Line.Loss.Known)
                loss = BandLossOf(inputs->Samples, {inputs->Z0Line, {row.Cable.Z1, row.Cable.VF1, *figure}},
                                  row.L2.Metres, row.L1.Metres);
            outcome->SplitLoss.push_back(loss);
        }
        return outcome;
    };
    QFuture<TOutcomePointer> future =
        QtConcurrent::mapped(&pool, std::move(indices), searchGroup).then(&pool, assemble);

    auto *watching = new QFutureWatcher<TOutcomePointer>(this);
    watcher = watching;
    connect(watching, &QFutureWatcherBase::finished, this,
            [this, watching] { TErrorGuard::Dispatch([&] { SearchFinished(watching); }); });
    watching->setFuture(future);
    progressDelay.start();
}

// The run stops; whatever it finds is never shown.
void TfrmBandDesign::CancelSearch()
{
    if (search)
        search->Flags->Cancel = true;
    search.reset();
    if (watcher) {
        watcher->disconnect(this);
        watcher->cancel();
        watcher->deleteLater();
        watcher = nullptr;
    }
    progressDelay.stop();
    progressTick.stop();
    ui->prgBand->hide();
}

void TfrmBandDesign::SearchFinished(QFutureWatcherBase *finished)
{
    if (finished != watcher || !search)
        return;
    const QFuture<TOutcomePointer> future = static_cast<QFutureWatcher<TOutcomePointer> *>(finished)->future();
    if (future.isCanceled() || future.resultCount() < 1 || !future.result())
        return;
    search->Outcome = future.result();
    progressDelay.stop();
    progressTick.stop();
    ui->prgBand->hide();
    ShowTable();
}

void TfrmBandDesign::ShowProgress()
{
    if (!search || search->Outcome) {
        progressTick.stop();
        ui->prgBand->hide();
        return;
    }
    const std::vector<std::atomic<double>> &each = search->Flags->Progress;
    double done = 0;
    for (const std::atomic<double> &fraction : each)
        done += fraction.load(std::memory_order_relaxed);
    const double share = each.empty() ? 1 : done / double(each.size());
    ui->prgBand->setValue(int(std::lround(ProgressSteps * std::clamp(share, 0.0, 1.0))));
    ui->prgBand->show();
    if (!progressTick.isActive())
        progressTick.start();
}

// ---------------------------------------------------------------------------
// The table, the limit and the plot

void TfrmBandDesign::ShowTable()
{
    const bool lossy = hasBand && shownInputs.Lossy;
    rows = nowRows;
    if (hasBand && search && search->Outcome) {
        const TBandSearchOutcome &found = *search->Outcome;
        const std::vector<TBandDesignRow> &designs = lossy ? found.Split : found.Result.Rows;
        for (std::size_t r = 0; r < designs.size(); ++r) {
            const TBandDesignRow &design = designs[r];
            TShownRow row;
            row.Cable = design.Cable;
            TBandRowView &view = row.View;
            view.Cables = CableNames(design.Cable, search->Inputs->UserName);
            view.Design = BandDesignName();
            view.Z1 = design.Cable.Z1;
            view.VF1 = design.Cable.VF1;
            view.L2 = design.L2;
            view.L1 = design.L1;
            view.Score = design.Score;
            if (lossy && r < found.SplitLoss.size())
                view.Loss = found.SplitLoss[r];
            rows.push_back(row);
        }
    }

    QTableWidget *table = ui->tblBandDesigns;
    const QStringList columns = BandColumns(lossy);
    {
        const QSignalBlocker quiet(table);
        const QSignalBlocker quietSelection(table->selectionModel());
        if (spans)
            table->clearSpans();
        spans = false;
        if (table->columnCount() != int(columns.size())) {
            table->setColumnCount(int(columns.size()));
            table->setHorizontalHeaderLabels(columns);
            table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        }
        table->setRowCount(int(rows.size()));
        int chosen = -1;
        for (int r = 0; r < int(rows.size()); ++r) {
            const TShownRow &row = rows[std::size_t(r)];
            const QStringList cells = BandRowCells(row.View, lossy, locale());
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
                const bool failure = c == 2 && !row.View.Failure.isEmpty();
                const Qt::Alignment alignment = c < 2 || failure ? Qt::AlignLeft | Qt::AlignVCenter
                                                                 : Qt::AlignRight | Qt::AlignVCenter;
                if (qvariant_cast<Qt::Alignment>(item->data(Qt::TextAlignmentRole)) != alignment)
                    item->setTextAlignment(alignment);
            }
            if (!row.View.Failure.isEmpty()) {
                table->setSpan(r, 2, 1, int(columns.size()) - 2);
                spans = true;
            }
            const bool same = row.Solution >= 0
                                  ? row.Solution == chosenSolution
                                  : chosenSolution < 0 && row.Cable &&
                                        (chosenUserCable ? row.Cable->UserDefined
                                                         : !row.Cable->UserDefined &&
                                                               row.Cable->CatalogueIndices.front() == chosenCable);
            if (same && chosen < 0)
                chosen = r;
        }
        // Where the row chosen is gone, the best of the band's.
        if (chosen < 0 && !rows.empty())
            chosen = rows.size() > nowRows.size() ? int(nowRows.size()) : 0;
        table->clearSelection();
        if (chosen >= 0)
            table->selectRow(chosen);
    }
    ui->lblLimit->setText(LimitLine());
    ShowSelected();
}

QString TfrmBandDesign::LimitLine() const
{
    if (!hasBand)
        return {};
    std::optional<double> best;
    if (rows.size() > nowRows.size())
        best = rows[nowRows.size()].View.Score.WorstSwr;
    return LimitText(shownLimit, best, ui->fseMaxLength->value(), locale());
}

const TfrmBandDesign::TShownRow *TfrmBandDesign::SelectedRow() const
{
    const QModelIndexList selected = ui->tblBandDesigns->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return nullptr;
    const int r = selected.first().row();
    return r >= 0 && r < int(rows.size()) ? &rows[std::size_t(r)] : nullptr;
}

void TfrmBandDesign::tblBandDesignsSelect(QObject *)
{
    if (const TShownRow *row = SelectedRow()) {
        chosenSolution = row->Solution;
        chosenUserCable = row->Cable && row->Cable->UserDefined;
        chosenCable = row->Cable && !row->Cable->UserDefined ? row->Cable->CatalogueIndices.front() : 0;
    }
    ShowSelected();
}

// The lines of a row's design: the Z0 line and the row's Z1 cable, lossless
// or each with its loss figure.
TDesignLines TfrmBandDesign::RowLines(const TShownRow &row, bool lossy) const
{
    const TWorkingValues &w = shownInputs.Working;
    TDesignLines lines{{w.Z0, w.VF0, {}}, {row.View.Z1, row.View.VF1, {}}};
    if (lossy) {
        lines.Z0.Loss = shownInputs.Z0Loss;
        if (row.Solution >= 0)
            lines.Z1.Loss = shownInputs.Z1Loss;
        else if (row.Cable && row.Cable->UserDefined)
            lines.Z1.Loss = search ? search->Inputs->UserLoss : TCableLoss{};
        else if (const TCableLoss *figure = row.Cable ? CoaxLossAt(row.Cable->CatalogueIndices.front()) : nullptr)
            lines.Z1.Loss = *figure;
    }
    return lines;
}

// The chosen row on the plot, over the band and a quarter of its width
// either side: its SWR, the main window's solution 1 beside it, and with
// loss the chosen row's SWR through the lines' loss.
void TfrmBandDesign::ShowSelected()
{
    const TShownRow *row = SelectedRow();
    const bool design = row && row->View.Failure.isEmpty();
    ui->btnCopyBand->setEnabled(row != nullptr);
    ui->btnExportBand->setEnabled(hasBand && design);
    ui->btnUseCable->setEnabled(row && row->Cable && !row->Cable->UserDefined && !row->Cable->CatalogueIndices.empty());

    TSwrPlot *plot = ui->plotBand;
    const TDesignInputs &in = shownInputs;
    const std::optional<TFrequencyRange> span =
        hasBand ? BandSpan(shownLower, shownUpper, LowestMHz, HighestMHz, in.Measurement.get()) : std::nullopt;
    if (!span) {
        plot->Clear();
        plot->ClearBand();
        plot->SetLines({});
        return;
    }
    const std::vector<double> frequencies =
        CurveFrequencies(*span, BandTuning::EvenSamples, in.Measurement.get(), in.FreqMHz);
    const TCurveLoad load{in.Measurement.get(), Complex(in.Working.RL, in.Working.XL)};
    const auto points = [](const TBandCurve &curve) {
        QList<QPointF> list;
        list.reserve(qsizetype(curve.MHz.size()));
        for (std::size_t i = 0; i < curve.MHz.size(); ++i)
            list << QPointF(curve.MHz[i], curve.Swr[i]);
        return list;
    };
    QList<QList<QPointF>> curves{{}, {}, {}};
    if (design) {
        curves[0] =
            points(BandCurve(RowLines(*row, false), row->View.L2.Metres, row->View.L1.Metres, load, frequencies));
        if (in.Lossy && row->View.Loss)
            curves[2] = points(
                BandCurve(RowLines(*row, true), row->View.L2.Metres, row->View.L1.Metres, load, frequencies));
    }
    if (!nowRows.empty() && nowRows.front().View.Failure.isEmpty()) {
        const TShownRow &now = nowRows.front();
        curves[1] = points(BandCurve(RowLines(now, false), now.View.L2.Metres, now.View.L1.Metres, load, frequencies));
    }
    while (!curves.isEmpty() && curves.back().isEmpty())
        curves.removeLast();
    plot->SetCurves(span->FromMHz, span->ToMHz, in.FreqMHz, curves);
    plot->SetBand(shownLower, shownUpper);
    QList<TSwrPlot::TSwrLine> lines{{ui->fseSwrLimit->value(), SwrLimitName(), Qt::DashLine}};
    if (shownLimit.Case == TBodeFanoCase::Applies)
        lines.append({shownLimit.MinSwr, BodeFanoName(), Qt::DotLine});
    plot->SetLines(lines);
}

// ---------------------------------------------------------------------------
// The actions

void TfrmBandDesign::btnUseCableClick(QObject *)
{
    const TShownRow *row = SelectedRow();
    if (row && row->Cable && !row->Cable->UserDefined && !row->Cable->CatalogueIndices.empty())
        emit UseZ1Cable(row->Cable->CatalogueIndices.front());
}

TBandCopyContext TfrmBandDesign::CopyContext() const
{
    TBandCopyContext context;
    context.Inputs = &shownInputs;
    context.LowerMHz = shownLower;
    context.UpperMHz = shownUpper;
    const int preset = ui->cbBand->currentIndex();
    if (preset >= 0 && preset < BandPresetCount)
        context.BandName = ui->cbBand->currentText();
    context.Goal = ui->cbGoal->currentIndex() == 1 ? TBandGoal::MostUnderLimit : TBandGoal::LowestWorstSwr;
    context.SwrLimit = ui->fseSwrLimit->value();
    context.LongestWavelengths = ui->fseMaxLength->value();
    context.Lossy = shownInputs.Lossy;
    context.Limit = ui->lblLimit->text();
    return context;
}

void TfrmBandDesign::btnCopyBandClick(QObject *)
{
    if (const TShownRow *row = SelectedRow())
        QGuiApplication::clipboard()->setText(BandCopyText(row->View, CopyContext(), locale()));
}

// The chosen design's input across the plotted span as a Touchstone 1.1
// file: at the measured points for a measured load, at evenly spaced
// frequencies for a typed one; through the lines' loss where lossy.
void TfrmBandDesign::btnExportBandClick(QObject *)
{
    const TShownRow *row = SelectedRow();
    if (!row || !row->View.Failure.isEmpty() || !hasBand)
        return;
    const TDesignInputs &in = shownInputs;
    const std::optional<TFrequencyRange> span =
        BandSpan(shownLower, shownUpper, LowestMHz, HighestMHz, in.Measurement.get());
    if (!span)
        return;
    std::vector<double> frequencies;
    if (in.Measurement) {
        for (const TMeasuredPoint &p : in.Measurement->Points)
            if (p.MHz >= span->FromMHz && p.MHz <= span->ToMHz)
                frequencies.push_back(p.MHz);
    } else {
        frequencies = CurveFrequencies(*span, BandTuning::EvenSamples);
    }
    const TCurveLoad load{in.Measurement.get(), Complex(in.Working.RL, in.Working.XL)};
    const bool lossy = in.Lossy && (row->Solution >= 0 || row->View.Loss);
    const TBandCurve curve =
        BandCurve(RowLines(*row, lossy), row->View.L2.Metres, row->View.L1.Metres, load, frequencies);
    TMeasurement input;
    input.ReferenceOhms = in.Working.Z0;
    for (std::size_t i = 0; i < curve.MHz.size(); ++i)
        if (Finite(curve.Input[i]))
            input.Points.push_back({curve.MHz[i], curve.Input[i]});

    TBandCopyContext context = CopyContext();
    context.Lossy = lossy;
    ExportMeasurement(this, tr("Export matched input"), tr("matched-input-band.s1p"), input,
                      BandExportComments(row->View, context));
}

void TfrmBandDesign::btnCloseClick(QObject *)
{
    close();
}
