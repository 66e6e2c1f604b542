#pragma once

#include "calc/bodefano.h"
#include "calc/design.h"
#include "window/text/bandtext.h"

#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QFutureWatcherBase;
class TDesignSession;
struct TBandSearch;
struct TBandSearchInputs;
namespace Ui {
class TfrmBandDesign;
}

// The band design: the section lengths and the Z1 cable that keep the SWR
// lowest across a whole band, beside the design in use and the limit physics
// sets. A window of its own beside the main window; it never ends the
// program. It follows the session only while it is shown, and catches up
// when it opens.
//
// The search runs on a thread pool of the window's own, below the GUI
// thread's priority, one task for each impedance. New inputs overtake a run:
// its flag is set, it stops within a fraction of a millisecond, and its
// results are never shown; the table changes only when a run is complete.
// A change of the main window that leaves what is searched as it was (the
// frequency, where the load is measured) keeps the run or its results, and
// only the main window's solutions are shown anew.
class TfrmBandDesign : public QWidget {
    Q_OBJECT

public:
    explicit TfrmBandDesign(TDesignSession *session, QWidget *parent = nullptr);
    ~TfrmBandDesign() override;

    // Whether the window has work in hand: new inputs waiting to be taken
    // up, or a search running.
    bool Busy() const;
    // Whether new inputs wait to be taken up (within a sixtieth of a second).
    bool RefreshPending() const { return refreshTimer.isActive(); }

signals:
    // "Use this Z1 cable": the main window's Z1 list should take this
    // catalogue row, as a user's pick.
    void UseZ1Cable(int catalogueIndex);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // One row of the table.
    struct TShownRow {
        TBandRowView View;
        int Solution = -1;              // 0 or 1 for the main window's solutions
        std::optional<TBandCable> Cable; // for the band's rows
    };

    void cbBandChange(QObject *Sender);
    void fseBandEdgeChange(QObject *Sender);
    void InputChange(QObject *Sender);
    void chkLossyClick(QObject *Sender);
    void tblBandDesignsSelect(QObject *Sender);
    void btnUseCableClick(QObject *Sender);
    void btnExportBandClick(QObject *Sender);
    void btnCopyBandClick(QObject *Sender);
    void btnCloseClick(QObject *Sender);

    // The band a first opening starts from: the preset holding the main
    // window's frequency, or 1 % either side of it.
    void ChooseFirstBand();
    void PlaceBesideParent();
    void SetBandEdges(double lowerMHz, double upperMHz);

    // Takes up the inputs as they stand: soon (several changes in a row are
    // taken up once), or at once.
    void ScheduleRefresh();
    void Refresh();
    // Why there is nothing to show, or nothing.
    void ShowNothing(const QString &problem);

    std::shared_ptr<const TBandSearchInputs> SearchInputs(const TDesignInputs &inputs, TBandSamples samples) const;
    void StartSearch(std::shared_ptr<const TBandSearchInputs> inputs);
    void CancelSearch();
    void SearchFinished(QFutureWatcherBase *finished);
    void ShowProgress();

    std::vector<TShownRow> NowRows(const TBandSamples &samples) const;
    void ShowTable();
    void ShowSelected();
    const TShownRow *SelectedRow() const;
    QString LimitLine() const;
    TBandCopyContext CopyContext() const;
    TDesignLines RowLines(const TShownRow &row, bool lossy) const;

    std::unique_ptr<Ui::TfrmBandDesign> ui;
    TDesignSession *session;
    QMetaObject::Connection following;
    bool bandChosen = false;

    QTimer refreshTimer;
    QTimer progressDelay; // the progress bar shows only for a run longer than this
    QTimer progressTick;

    // What the window shows: the inputs and band it was worked for.
    TDesignInputs shownInputs;
    bool hasBand = false;
    double shownLower = 0, shownUpper = 0;
    TBodeFano shownLimit;
    // What the limit was worked out for, to work it out once per band and measurement.
    std::shared_ptr<const TMeasurement> limitMeasurement;
    bool limitKnown = false;
    std::vector<TShownRow> nowRows;
    std::vector<TShownRow> rows; // the table's, the now rows first
    bool spans = false;          // whether a row's failure spans its cells
    // The row chosen, kept across new results: the solution, or the first
    // cable of the row and whether it is the user's.
    int chosenSolution = -1;
    int chosenCable = 0;
    bool chosenUserCable = false;

    // The latest run of the search, running or done: its inputs, the flag
    // and progress it shares with its tasks, and what it found.
    std::shared_ptr<TBandSearch> search;
    QFutureWatcherBase *watcher = nullptr;
    // Last: its threads are gone before anything else of the window is.
    QThreadPool pool;
};
