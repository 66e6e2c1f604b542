#pragma once

#include "calc/build/builddesign.h"
#include "calc/cables/linechoice.h"
#include "window/text/bandtext.h"

#include <QWidget>

#include <memory>
#include <optional>

class TBandSession;
namespace Ui {
class TfrmBandDesign;
}

// The band design: the section lengths and the Z1 cable that keep the SWR
// lowest across a whole band (or across several bands at once, ticked in a
// list in the edges' place), beside the design in use and the limit physics
// sets. A window of its own beside the main window; it never ends the
// program. It shows the band session, which follows the design and searches
// only while the window is shown, and catches up when it opens.
class TfrmBandDesign : public QWidget {
    Q_OBJECT

public:
    explicit TfrmBandDesign(TBandSession *session, QWidget *parent = nullptr);
    ~TfrmBandDesign() override;

    // Whether the session has work in hand: new inputs waiting to be taken
    // up, or a search running.
    bool Busy() const;
    // Whether new inputs wait to be taken up (within a sixtieth of a second).
    bool RefreshPending() const;

signals:
    // "Use this Z1 cable": the main window's Z1 list should take this
    // catalogue row, as a user's pick.
    void UseZ1Cable(int catalogueIndex);
    // "Build this design…": the chosen row to the build window.
    void BuildDesign(const TBuildDesign &design);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void cbBandChange(QObject *Sender);
    void lstBandsChange(QObject *Sender);
    void fseBandEdgeChange(QObject *Sender);
    void cbGoalChange(QObject *Sender);
    void fseSwrLimitChange(QObject *Sender);
    void fseMaxLengthChange(QObject *Sender);
    void chkChosenCableClick(QObject *Sender);
    void chkLossyClick(QObject *Sender);
    void tblBandDesignsSelect(QObject *Sender);
    void btnUseCableClick(QObject *Sender);
    void btnBuildClick(QObject *Sender);
    void btnExportBandClick(QObject *Sender);
    void btnCopyBandClick(QObject *Sender);
    void btnCloseClick(QObject *Sender);

    // The band's list and edges as the session holds them, raising no change.
    void ShowBand();
    void ShowSession();
    void ShowProgress();
    void ShowTable();
    void FitNames();
    void ShowSelected();
    std::optional<std::size_t> SelectedRow() const;
    QString LimitLine() const;
    // With several bands, the band whose limit is shown; empty for one band.
    QString LimitBandName() const;
    TBandCopyContext CopyContext() const;

    std::unique_ptr<Ui::TfrmBandDesign> ui;
    TBandSession *session;
    bool spans = false; // whether a row's failure spans its cells
    // The row chosen, kept across new results: the main window's solution,
    // the first line of a row of the search's, or the load with no match.
    int chosenSolution = -1;
    std::optional<TLineChoice> chosenLine;
    bool chosenNoMatch = false;
};
