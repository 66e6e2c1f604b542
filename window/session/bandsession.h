#pragma once

#include "calc/band/bandload.h"
#include "calc/band/bandpresets.h"
#include "calc/band/bandrow.h"
#include "calc/band/bandsearch.h"
#include "calc/band/bodefano.h"
#include "calc/match/design.h"

#include <QElapsedTimer>
#include <QObject>
#include <QThreadPool>
#include <QTimer>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QFutureWatcherBase;
class TDesignSession;

// The band design as it stands: the band (or several presets at once), the
// goal and the search's other settings, and what follows from them and from
// the design session's lines and load: the load across each band, the limit
// physics sets, the main window's two solutions on the bands, and the
// search's rows. Every view of the band design follows it.
//
// It owns the search's run: its inputs, fixed when it starts; its cancel
// flag and progress; its thread pool, below the GUI thread's priority. New
// inputs are taken up once within a frame of the first of a run of changes;
// where they change what is searched, the run starts again and an overtaken
// run's results are never shown. Until a run is done the previous one's rows
// stay, marked out of date, and then they are all replaced at once; the main
// window's solutions follow every change at once.
class TBandSession : public QObject {
    Q_OBJECT

public:
    explicit TBandSession(TDesignSession *design, QObject *parent = nullptr);
    // A run still going is told to stop and waited for.
    ~TBandSession() override;

    // The band: a preset's edges, or edges of the user's own.
    void SetPreset(int index);
    void SetBand(double lowerMHz, double upperMHz);
    std::optional<int> Preset() const { return several ? std::nullopt : preset; }
    // The edges of the one band (kept while several are chosen).
    double LowerMHz() const { return lowerMHz; }
    double UpperMHz() const { return upperMHz; }
    // Several presets at once, each ticked or not; the one band's edges stay
    // for when one band is chosen again. Turned on, the preset the edges
    // hold is ticked.
    void SetSeveralBands(bool on);
    bool SeveralBands() const { return several; }
    void SetPresetTicked(int index, bool ticked);
    bool PresetTicked(int index) const;
    // The bands designed for, in increasing frequency: the one band, or each
    // preset ticked (none where none is).
    std::vector<TChosenBand> Bands() const;
    // Where lengths are given: the centre of the lowest of Bands(); 0 for none.
    double ReferenceMHz() const;
    // The band to start from, once: the preset holding the design's
    // frequency, or 1 % either side of it. False where one is chosen already.
    bool ChooseFirstBand();

    void SetGoal(TBandGoal goal);
    TBandGoal Goal() const { return goal; }
    void SetSwrLimit(double swr);
    double SwrLimit() const { return swrLimit; }
    // The longest section, in wavelengths in its own line at the band's centre.
    void SetLongest(double wavelengths);
    double Longest() const { return longest; }
    // Whether only the design's own Z1 line is searched, or every cable.
    void SetOnlyChosenCable(bool only);
    bool OnlyChosenCable() const { return onlyChosen; }

    // Whether it follows the design session and searches. Turned on, it
    // catches up at once; turned off, a run going is cancelled and what was
    // shown stays.
    void SetFollowing(bool follow);
    bool Following() const { return following; }

    // What there is to show, worked out for Inputs(): false where there is no
    // band to show (see BandLoad() and SearchProblem()).
    bool HasBand() const { return hasBand; }
    const TDesignInputs &Inputs() const { return now.Inputs; }
    // The design whose solutions the "now" rows show.
    const TDesignOutcome &Design() const { return now; }
    // The design session it follows.
    TDesignSession *DesignSession() const { return design; }
    // The load across the bands, or why there is none: the problem, and
    // for a band that gives no samples its own outcome and which of Bands()
    // it is.
    const TBandSetOutcome &BandLoad() const { return bandLoad; }
    TBandSearchProblem SearchProblem() const { return searchProblem; }
    const TBandCandidates &Candidates() const { return candidates; }
    // The Bode-Fano limit of each of Bands(), and the one to show: the
    // highest of those that apply, else the first band's.
    const std::vector<TBodeFano> &Limits() const { return limits; }
    const TBodeFano &Limit() const;
    std::size_t LimitBand() const;
    // The main window's two solutions, then the search's rows best first
    // (one for each cable loss figure where lossy), then the load with no
    // match (NoMatch), wherever there is a band.
    const std::vector<TBandRow> &Rows() const { return rows; }
    std::size_t NowRowCount() const { return nowCount; }
    // Whether the search's rows are an earlier run's, a new one going.
    bool RowsStale() const { return stale; }

    // Whether new inputs wait to be taken up (within a frame).
    bool RefreshPending() const { return refreshTimer.isActive(); }
    // Whether it has work in hand: new inputs waiting, or a run going.
    bool Busy() const;
    // The share of the run done, from 0 to 1, once it has gone on for a
    // fifth of a second; none before and without a run.
    std::optional<double> Progress() const;

    // How many threads a run may use (the benchmark times one and two); the
    // processor's count from the start.
    void SetMaxThreads(int threads) { pool.setMaxThreadCount(threads); }
    // Waits until the threads of every run, cancelled ones included, are
    // done, at most `msecs`; false where they are not by then.
    bool WaitForThreads(int msecs) { return pool.waitForDone(msecs); }

    // A row across the span drawn around the bands; none where there is no
    // band, no such row, or no span.
    std::optional<TBandRowCurves> Curves(std::size_t row) const;
    // A row's matched input across that span for export (see
    // BandMatchedInput), and whether it is through lossy lines.
    struct TRowInput {
        TMeasurement Input;
        bool Lossy = false;
    };
    std::optional<TRowInput> MatchedInput(std::size_t row) const;

signals:
    // The rows, the limit or the problems changed.
    void Changed();
    // Progress() changed.
    void ProgressChanged();

private:
    struct TRun;
    struct TRunInputs;
    struct TRunOutcome;

    void ScheduleRefresh();
    void Refresh();
    void ShowNothing();
    void StartRun(std::shared_ptr<const TRunInputs> runInputs);
    void CancelRun();
    void RunFinished(QFutureWatcherBase *finished);
    void AssembleRows();
    std::vector<TBandRow> NowRows() const;
    TBandRow NoMatchRow() const;
    TDesignLines RowLines(const TBandRow &row, bool lossy) const;

    TDesignSession *design;
    QMetaObject::Connection followingDesign;
    bool following = false;
    bool bandChosen = false;

    // The settings.
    std::optional<int> preset;
    double lowerMHz = 3.5, upperMHz = 4.0;
    bool several = false;
    std::array<bool, BandPresetCount> ticked{};
    TBandGoal goal = TBandGoal::LowestWorstSwr;
    double swrLimit = 2;
    double longest = 1;
    bool onlyChosen = false;

    // What is shown.
    TDesignOutcome now;
    bool hasBand = false;
    TBandSetOutcome bandLoad;
    TBandSearchProblem searchProblem = TBandSearchProblem::None;
    TBandCandidates candidates;
    std::vector<TBodeFano> limits;
    std::shared_ptr<const TMeasurement> limitMeasurement;
    std::vector<TFrequencyRange> limitBands;
    bool limitKnown = false;
    std::vector<TBandRow> rows;
    std::size_t nowCount = 0;
    bool stale = false;

    QTimer refreshTimer;
    QTimer progressTick;
    QElapsedTimer runClock;

    // What the latest refresh would search; the latest run, going or done;
    // and the outcome the rows show.
    std::shared_ptr<const TRunInputs> current;
    std::shared_ptr<TRun> run;
    std::shared_ptr<const TRunOutcome> shown;
    QFutureWatcherBase *watcher = nullptr;
    // Last: its threads are gone before anything else of the session is.
    QThreadPool pool;
};
