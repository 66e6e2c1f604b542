#pragma once

#include "calc/match/design.h"

#include <QRect>
#include <QWidget>
#include <memory>

class QTableWidget;
class TDesignSession;
struct TDesignCurves;
class QAction;
class QDragEnterEvent;
class QDropEvent;
namespace Ui {
class TfrmDetails;
}

// The design details: both solutions in four units, the SWR across the band
// and each solution's 2:1 band, for the design as it stands in the session. A
// window of its own beside the main window; it never ends the program. It
// follows the session only while it is shown, and catches up when it opens.
class TfrmDetails : public QWidget {
    Q_OBJECT

public:
    TfrmDetails(TDesignSession *session, QWidget *parent = nullptr);
    ~TfrmDetails() override;

    // Opening a measurement, the band design, measuring a cable and the feed
    // line are the main window's: its actions serve this window's keys and
    // buttons too.
    void SetMainActions(QAction *open, QAction *bandDesign, QAction *measureCable, QAction *feedLine);

signals:
    // One local file was dropped here.
    void FileDropped(const QString &path);
    // "Build…" (the solution chosen in the lengths table) or Ctrl+Shift+B
    // (solution 1): that solution, 0 or 1, to the build window.
    void BuildSolution(std::size_t solution);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Shows the design, or what stands instead of it.
    void Follow(const TDesignOutcome &outcome);

    void cbSpanChange(QObject *Sender);
    void btnCopyClick(QObject *Sender);
    void btnBuildSolutionClick(QObject *Sender);
    void actBuildExecute(QObject *Sender);
    void ExportMatchedInput(std::size_t solution);
    void btnCloseClick(QObject *Sender);

    void ShowLengths(const TDesignOutcome &outcome);
    // The curves are the session's, worked out once for the plot, the chart
    // and the export.
    void ShowSwr(const TDesignOutcome &outcome, const TDesignCurves &curves);
    void ShowSmithChart(const TDesignOutcome &outcome, const TDesignCurves &curves);
    void SetCell(QTableWidget *table, int row, int column, const QString &text);

    std::unique_ptr<Ui::TfrmDetails> ui;
    TDesignSession *session;
    QMetaObject::Connection following;
    QAction *actBuild = nullptr;
};
