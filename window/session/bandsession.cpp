#include "window/session/bandsession.h"

#include "calc/band/bandpresets.h"
#include "calc/core/constants.h"
#include "window/session/designsession.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <atomic>
#include <numeric>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

// New inputs are taken up at most this often: the screen shows no more, and
// the main window's captions, painted first, never wait for the band design.
constexpr int RefreshMs = 16;
// Progress is told once a run has gone on this long, and then this often.
constexpr int ProgressDelayMs = 200;
constexpr int ProgressTickMs = 50;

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

} // namespace

// What a run searches, fixed when it starts; its tasks hold it, never the session.
struct TBandSession::TRunInputs {
    // Where the samples come from, to tell whether new inputs change them.
    std::shared_ptr<const TMeasurement> Measurement;
    Complex Typed;
    std::vector<TFrequencyRange> Bands;
    // With the Z0 line's loss figure where the search is lossy; its
    // candidates then parted by loss figure.
    TBandSearchSettings Settings;
    TBandCandidates Candidates;
    TBandSet Set;

    bool SameSearch(const TRunInputs &o) const
    {
        return Measurement == o.Measurement && Typed == o.Typed && Bands == o.Bands && Settings == o.Settings &&
               Candidates == o.Candidates;
    }
};

// What a run found: the rows best first, with their losses where they were
// searched through them.
struct TBandSession::TRunOutcome {
    TBandDesignResult Result;
};

// A run: its inputs, the flag that ends it and each impedance's share of its
// search done, shared with its tasks; and what it found, once done.
struct TBandSession::TRun {
    explicit TRun(std::shared_ptr<const TRunInputs> inputs)
        : Inputs(std::move(inputs))
        , Progress(Inputs->Candidates.Groups.size())
    {
    }
    std::shared_ptr<const TRunInputs> Inputs;
    std::atomic<bool> Cancel{false};
    std::vector<std::atomic<double>> Progress;
    std::shared_ptr<const TRunOutcome> Outcome;
};

TBandSession::TBandSession(TDesignSession *design, QObject *parent)
    : QObject(parent)
    , design(design)
{
    pool.setThreadPriority(QThread::LowPriority);
    refreshTimer.setSingleShot(true);
    refreshTimer.setInterval(RefreshMs);
    progressTick.setInterval(ProgressTickMs);
    connect(&refreshTimer, &QTimer::timeout, this, &TBandSession::Refresh);
    connect(&progressTick, &QTimer::timeout, this, &TBandSession::ProgressChanged);
}

TBandSession::~TBandSession()
{
    refreshTimer.stop();
    CancelRun();
    pool.waitForDone();
}

// ---------------------------------------------------------------------------
// The settings

void TBandSession::SetPreset(int index)
{
    if (index < 0 || index >= BandPresetCount)
        return;
    const TBandPreset &band = BandPresets[std::size_t(index)];
    preset = index;
    lowerMHz = band.LowerMHz;
    upperMHz = band.UpperMHz;
    several = false;
    bandChosen = true;
    ScheduleRefresh();
}

void TBandSession::SetBand(double lower, double upper)
{
    preset.reset();
    lowerMHz = lower;
    upperMHz = upper;
    several = false;
    bandChosen = true;
    ScheduleRefresh();
}

void TBandSession::SetSeveralBands(bool on)
{
    if (on && !several)
        if (const std::optional<int> held = PresetOfEdges(lowerMHz, upperMHz))
            ticked[std::size_t(*held)] = true;
    several = on;
    bandChosen = true;
    ScheduleRefresh();
}

void TBandSession::SetPresetTicked(int index, bool tick)
{
    if (index < 0 || index >= BandPresetCount)
        return;
    ticked[std::size_t(index)] = tick;
    ScheduleRefresh();
}

bool TBandSession::PresetTicked(int index) const
{
    return index >= 0 && index < BandPresetCount && ticked[std::size_t(index)];
}

std::vector<TChosenBand> TBandSession::Bands() const
{
    if (!several)
        return {TChosenBand{{lowerMHz, upperMHz}, preset}};
    // The presets run up in frequency.
    std::vector<TChosenBand> bands;
    for (int k = 0; k < BandPresetCount; ++k)
        if (ticked[std::size_t(k)])
            bands.push_back(*PresetBand(k));
    return bands;
}

double TBandSession::ReferenceMHz() const
{
    const std::vector<TChosenBand> bands = Bands();
    return bands.empty() ? 0 : (bands.front().Edges.FromMHz + bands.front().Edges.ToMHz) / 2;
}

const TBodeFano &TBandSession::Limit() const
{
    static const TBodeFano none;
    return limits.empty() ? none : limits[LimitBand()];
}

std::size_t TBandSession::LimitBand() const
{
    std::size_t shown = 0;
    bool applies = false;
    for (std::size_t b = 0; b < limits.size(); ++b)
        if (limits[b].Case == TBodeFanoCase::Applies && (!applies || limits[b].MinSwr > limits[shown].MinSwr)) {
            shown = b;
            applies = true;
        }
    return shown;
}

bool TBandSession::ChooseFirstBand()
{
    if (bandChosen)
        return false;
    const double mhz = design->HasOutcome() ? design->Outcome().Inputs.FreqMHz : design->Frequency();
    if (const std::optional<int> holding = PresetHolding(mhz)) {
        SetPreset(*holding);
    } else {
        const TFrequencyRange band = BandAround(mhz, LowestMHz, HighestMHz);
        SetBand(band.FromMHz, band.ToMHz);
    }
    return true;
}

void TBandSession::SetGoal(TBandGoal newGoal)
{
    goal = newGoal;
    ScheduleRefresh();
}

void TBandSession::SetSwrLimit(double swr)
{
    swrLimit = swr;
    ScheduleRefresh();
}

void TBandSession::SetLongest(double wavelengths)
{
    longest = wavelengths;
    ScheduleRefresh();
}

void TBandSession::SetOnlyChosenCable(bool only)
{
    onlyChosen = only;
    ScheduleRefresh();
}

void TBandSession::SetFollowing(bool follow)
{
    if (follow == following)
        return;
    following = follow;
    if (follow) {
        followingDesign = connect(design, &TDesignSession::Changed, this, &TBandSession::ScheduleRefresh);
        Refresh();
        return;
    }
    disconnect(followingDesign);
    followingDesign = {};
    refreshTimer.stop();
    if (run && !run->Outcome) {
        CancelRun();
        stale = false;
        AssembleRows();
        emit Changed();
    }
}

// ---------------------------------------------------------------------------
// Working out what to show

// Once within RefreshMs of the first of a run of changes, whatever follows
// it in that time.
void TBandSession::ScheduleRefresh()
{
    if (following && !refreshTimer.isActive())
        refreshTimer.start();
}

bool TBandSession::Busy() const
{
    return refreshTimer.isActive() || (run && !run->Outcome);
}

std::optional<double> TBandSession::Progress() const
{
    if (!run || run->Outcome || !runClock.isValid() || runClock.elapsed() < ProgressDelayMs)
        return std::nullopt;
    double done = 0;
    for (const std::atomic<double> &fraction : run->Progress)
        done += fraction.load(std::memory_order_relaxed);
    return run->Progress.empty() ? 1.0 : std::clamp(done / double(run->Progress.size()), 0.0, 1.0);
}

void TBandSession::ShowNothing()
{
    CancelRun();
    shown.reset();
    current.reset();
    hasBand = false;
    stale = false;
    rows.clear();
    nowCount = 0;
    emit Changed();
}

void TBandSession::Refresh()
{
    refreshTimer.stop();
    bandLoad = {};
    searchProblem = TBandSearchProblem::None;
    candidates = {};
    if (!design->HasOutcome()) {
        now = {};
        ShowNothing();
        return;
    }
    now = design->Outcome();
    const TDesignInputs &inputs = now.Inputs;
    const Complex typed(inputs.RL, inputs.XL);
    const std::vector<TFrequencyRange> bands = BandEdges(Bands());
    bandLoad = ResolveBandSet(inputs.Measurement.get(), typed, bands);
    if (bandLoad.Problem != TBandLoadProblem::None) {
        ShowNothing();
        return;
    }
    // The limits depend on the measurement and the bands alone.
    if (!limitKnown || limitBands != bands || limitMeasurement != inputs.Measurement) {
        limits.clear();
        for (const TFrequencyRange &band : bands)
            limits.push_back(inputs.Measurement ? BodeFanoLimit(*inputs.Measurement, band.FromMHz, band.ToMHz)
                                                : BodeFanoLimitTyped(band.FromMHz, band.ToMHz));
        limitMeasurement = inputs.Measurement;
        limitBands = bands;
        limitKnown = true;
    }
    hasBand = true;

    auto runInputs = std::make_shared<TRunInputs>();
    runInputs->Measurement = inputs.Measurement;
    if (!inputs.Measurement)
        runInputs->Typed = typed;
    runInputs->Bands = bands;
    runInputs->Set = std::move(bandLoad.Set);
    bandLoad.Set = {};
    TBandSearchSettings &settings = runInputs->Settings;
    settings.Z0 = inputs.Z0Line.Line.Ohms;
    settings.VF0 = inputs.Z0Line.Line.VelocityFactor;
    settings.Goal = goal;
    settings.SwrLimit = swrLimit;
    settings.LongestWavelengths = longest;
    // Through the lines' loss where lossy and the Z0 line has a figure; a
    // Z1 line without one is searched lossless all the same.
    const bool lossy = inputs.Lossy && inputs.Z0Line.Line.Loss.Known;
    if (lossy)
        settings.Loss0 = inputs.Z0Line.Line.Loss;
    // The design's own Z1 line: a catalogue row, or a row of its own
    // ("User defined", or a measured cable).
    const TLineChoice &z1 = inputs.Z1Line;
    if (onlyChosen)
        runInputs->Candidates = SingleCandidate(settings.Z0, z1);
    else
        runInputs->Candidates = CatalogueCandidates(
            settings.Z0, z1.Source == TLineSource::Catalogue ? std::nullopt : std::optional<TLineChoice>(z1));
    if (lossy)
        runInputs->Candidates = SplitByLossFigure(runInputs->Candidates);
    candidates = runInputs->Candidates;
    current = runInputs;

    searchProblem = CheckBandSearch(runInputs->Set, settings, candidates);
    if (searchProblem != TBandSearchProblem::None) {
        CancelRun();
        shown.reset();
        stale = false;
    } else if (!run || !run->Inputs->SameSearch(*runInputs)) {
        StartRun(std::move(runInputs));
    }
    AssembleRows();
    emit Changed();
}

// The main window's two solutions on the band, lossless and through the
// lines' loss where both lines have a figure.
std::vector<TBandRow> TBandSession::NowRows() const
{
    const TDesignOutcome &outcome = now;
    const TDesignInputs &inputs = now.Inputs;
    const TWorkingValues w = inputs.Working();
    std::vector<TBandRow> nowRows;
    if (!current)
        return nowRows;
    const TBandSet &set = current->Set;
    for (std::size_t k = 0; k < outcome.Solutions.size(); ++k) {
        TBandRow row;
        row.Solution = int(k);
        row.Cable = BandCable(inputs.Z1Line);
        if (outcome.Solved) {
            const TDesignSolution &solution = outcome.Solutions[k];
            row.Designed = true;
            row.L2 = solution.L2;
            row.L1 = solution.L1;
            row.Score = BandScoreOfSolution(set, w, solution, swrLimit);
            if (inputs.Lossy && inputs.Z0Line.Line.Loss.Known && inputs.Z1Line.Line.Loss.Known)
                row.Loss = BandLossOf(set, {inputs.Z0Line.Line, inputs.Z1Line.Line}, solution.L2.Metres,
                                      solution.L1.Metres, swrLimit);
        }
        nowRows.push_back(row);
    }
    return nowRows;
}

// The load on the feed line as it is, for comparison: no sections, and with
// loss none lost in them, the mismatch alone.
TBandRow TBandSession::NoMatchRow() const
{
    const TDesignInputs &inputs = now.Inputs;
    TBandRow row;
    row.NoMatch = true;
    const TBandSet &set = current->Set;
    row.Score = BandScore(set, inputs.Working(), {0, 0}, swrLimit);
    if (inputs.Lossy)
        row.Loss = BandLossOf(set, {inputs.Z0Line.Line, inputs.Z0Line.Line}, 0, 0, swrLimit);
    return row;
}

void TBandSession::AssembleRows()
{
    rows = NowRows();
    nowCount = rows.size();
    if (!current)
        return;
    if (shown)
        for (const TBandDesignRow &design : shown->Result.Rows) {
            TBandRow row;
            row.Cable = design.Cable;
            row.Designed = true;
            row.L2 = design.L2;
            row.L1 = design.L1;
            row.Score = design.Score;
            row.Loss = design.Loss;
            rows.push_back(row);
        }
    rows.push_back(NoMatchRow());
}

// ---------------------------------------------------------------------------
// The run

void TBandSession::StartRun(std::shared_ptr<const TRunInputs> runInputs)
{
    using TOutcomePointer = std::shared_ptr<const TRunOutcome>;
    CancelRun();
    auto started = std::make_shared<TRun>(std::move(runInputs));
    run = started;
    stale = shown != nullptr;
    const std::size_t groups = started->Inputs->Candidates.Groups.size();
    std::vector<std::size_t> indices(groups);
    std::iota(indices.begin(), indices.end(), std::size_t(0));
    // Each task holds the run, never the session.
    const auto searchGroup = [started](std::size_t g) -> std::optional<TBandGroupDesign> {
        LowerThisThread();
        const TRunInputs &in = *started->Inputs;
        std::atomic<double> &progress = started->Progress[g];
        return SearchBandGroup(in.Set, in.Settings, in.Candidates.Groups[g], started->Cancel,
                               [&progress](double fraction) { progress.store(fraction, std::memory_order_relaxed); });
    };
    const auto assemble = [started](QFuture<std::optional<TBandGroupDesign>> found) -> TOutcomePointer {
        LowerThisThread();
        const TRunInputs &in = *started->Inputs;
        const QList<std::optional<TBandGroupDesign>> designs = found.results();
        if (started->Cancel.load() || std::size_t(designs.size()) != in.Candidates.Groups.size())
            return nullptr;
        std::vector<TBandGroupDesign> each;
        for (const std::optional<TBandGroupDesign> &design : designs) {
            if (!design)
                return nullptr;
            each.push_back(*design);
        }
        auto outcome = std::make_shared<TRunOutcome>();
        outcome->Result = AssembleBandDesign(in.Set, in.Settings, in.Candidates, each);
        return outcome;
    };
    QFuture<TOutcomePointer> future =
        QtConcurrent::mapped(&pool, std::move(indices), searchGroup).then(&pool, assemble);

    auto *watching = new QFutureWatcher<TOutcomePointer>(this);
    watcher = watching;
    connect(watching, &QFutureWatcherBase::finished, this, [this, watching] { RunFinished(watching); });
    watching->setFuture(future);
    runClock.start();
    QTimer::singleShot(ProgressDelayMs, this, [this, started] {
        if (run == started && !started->Outcome) {
            progressTick.start();
            emit ProgressChanged();
        }
    });
}

// The run stops; whatever it finds is never shown.
void TBandSession::CancelRun()
{
    const bool going = run && !run->Outcome;
    if (run)
        run->Cancel = true;
    run.reset();
    if (watcher) {
        watcher->disconnect(this);
        watcher->cancel();
        watcher->deleteLater();
        watcher = nullptr;
    }
    runClock.invalidate();
    progressTick.stop();
    if (going)
        emit ProgressChanged();
}

void TBandSession::RunFinished(QFutureWatcherBase *finished)
{
    if (finished != watcher || !run)
        return;
    using TOutcomePointer = std::shared_ptr<const TRunOutcome>;
    const QFuture<TOutcomePointer> future = static_cast<QFutureWatcher<TOutcomePointer> *>(finished)->future();
    if (future.isCanceled() || future.resultCount() < 1 || !future.result())
        return;
    run->Outcome = future.result();
    shown = run->Outcome;
    stale = false;
    progressTick.stop();
    emit ProgressChanged();
    AssembleRows();
    emit Changed();
}

// ---------------------------------------------------------------------------
// A row across the span

// The lines of a row's design: the Z0 line and the row's Z1 line, lossless
// or each with its loss figure.
TDesignLines TBandSession::RowLines(const TBandRow &row, bool lossy) const
{
    const TDesignInputs &inputs = now.Inputs;
    TDesignLines lines{inputs.Z0Line.Line, row.Cable.Lines.empty() ? inputs.Z1Line.Line : row.Cable.Lines.front().Line};
    if (!lossy)
        lines.Z0.Loss = lines.Z1.Loss = {};
    return lines;
}

std::optional<TBandRowCurves> TBandSession::Curves(std::size_t index) const
{
    const TDesignInputs &inputs = now.Inputs;
    if (!hasBand || !current)
        return std::nullopt;
    const std::optional<TFrequencyRange> span =
        BandsSpan(current->Bands, LowestMHz, HighestMHz, inputs.Measurement.get());
    if (!span)
        return std::nullopt;
    TBandRowCurves curves;
    curves.Span = *span;
    // Each band with its own samples besides the span's.
    const std::vector<double> frequencies =
        BandsCurveFrequencies(*span, current->Bands, inputs.Measurement.get(), inputs.FreqMHz);
    const TCurveLoad load{inputs.Measurement.get(), Complex(inputs.RL, inputs.XL)};
    if (index < rows.size() && rows[index].NoMatch) {
        // The load's own SWR, the same with loss or without.
        curves.Row = BandCurve(RowLines(rows[index], false), 0, 0, load, frequencies);
    } else if (index < rows.size() && rows[index].Designed) {
        const TBandRow &row = rows[index];
        curves.Row = BandCurve(RowLines(row, false), row.L2.Metres, row.L1.Metres, load, frequencies);
        if (inputs.Lossy && row.Loss)
            curves.RowLossy = BandCurve(RowLines(row, true), row.L2.Metres, row.L1.Metres, load, frequencies);
    }
    if (nowCount > 0 && rows.front().Designed) {
        const TBandRow &now = rows.front();
        curves.Now = BandCurve(RowLines(now, false), now.L2.Metres, now.L1.Metres, load, frequencies);
    }
    return curves;
}

std::optional<TBandSession::TRowInput> TBandSession::MatchedInput(std::size_t index) const
{
    const TDesignInputs &inputs = now.Inputs;
    if (!hasBand || !current || index >= rows.size() || !rows[index].Designed)
        return std::nullopt;
    const std::vector<TFrequencyRange> &bands = current->Bands;
    const std::optional<TFrequencyRange> span = BandsSpan(bands, LowestMHz, HighestMHz, inputs.Measurement.get());
    if (!span)
        return std::nullopt;
    const TBandRow &row = rows[index];
    const bool lossy = inputs.Lossy && (row.Solution >= 0 || row.Loss);
    const TCurveLoad load{inputs.Measurement.get(), Complex(inputs.RL, inputs.XL)};
    const TDesignLines lines = RowLines(row, lossy);
    // One band as its span alone; several, each with its own samples.
    return TRowInput{bands.size() > 1
                         ? BandsMatchedInput(lines, row.L2.Metres, row.L1.Metres, load, *span, bands)
                         : BandMatchedInput(lines, row.L2.Metres, row.L1.Metres, load, *span),
                     lossy};
}
