#pragma once

#include "calc/match/seriessection.h"
#include "window/session/designsession.h"

#include <QPointer>
#include <QWidget>
#include <memory>

namespace Ui {
class TfrmMain;
}
class QAction;
class QDragEnterEvent;
class QDropEvent;
class QComboBox;
class QLabel;
class TBandSession;
class TBuildSession;
class TfrmBuild;
struct TBuildDesign;
class TFeedLineSession;
class TFloatSpinEdit;
class TfrmBandDesign;
class TfrmDetails;
class TfrmFeedLine;
class TfrmMeasureCable;
struct TCableMeasurement;
struct TCoax;

// The calculator's one window: it keeps the working values in step with the
// boxes and shows the two section lengths after every change.
class TfrmMain : public QWidget {
    Q_OBJECT

public:
    // The design is worked out by `workOut` (by default the calculator's own;
    // a test may count the calls).
    explicit TfrmMain(QWidget *parent = nullptr, TDesignSession::TWorkOut workOut = {});
    ~TfrmMain() override;

    static const QString RefusalText;

    // Makes the measurement in `path` the load, or says why it cannot and
    // leaves everything as it was.
    void OpenMeasuredLoad(const QString &path);
    bool HasMeasuredLoad() const { return session->HasMeasurement(); }

    // The working values Z0, Z1, RL, XL, VF0 and VF1, as the session holds them.
    TWorkingValues WorkingValues() const { return session->Working(); }
    // The design as it stands, which every view of it follows.
    TDesignSession *Session() const { return session; }
    // The band design as it stands, made on first use.
    TBandSession *BandSession();
    // The feed line the measured load was taken through, made on first use.
    TFeedLineSession *FeedLineSession();

    void Calculate();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void FormCreate();
    void FormShow(QObject *Sender);
    void btnExitClick(QObject *Sender);
    void cbZ0Change(QObject *Sender);
    void cbZ1Change(QObject *Sender);
    void fseFreqChange(QObject *Sender);
    void fseRLChange(QObject *Sender);
    void fseXLChange(QObject *Sender);
    void fseZ0Change(QObject *Sender);
    void fseVelocity0Change(QObject *Sender);
    void fseZ1Change(QObject *Sender);
    void fseVelocity1Change(QObject *Sender);

    // The list and the boxes of one line: the Z0 line's or the Z1 line's.
    struct TLineBoxes {
        QComboBox *List;
        TFloatSpinEdit *Impedance;
        TFloatSpinEdit *Velocity;
    };
    TLineBoxes LineBoxes(bool z0Line) const;
    // The line a side's boxes hold, to the session: the list's catalogue
    // cable, or values of the user's own.
    void TakeLine(bool z0Line);
    // What every line box's handler does: takes the boxes' values as the
    // line, turns its list to "User defined" when `box`'s value is not its
    // cable's, and calculates.
    void TakeBox(bool z0Line, const TFloatSpinEdit *box, double (*cableValue)(const TCoax &));
    // Loads the impedance and velocity factor of the cable selected in the
    // line's list into its boxes, and takes the line.
    void LoadCable(bool z0Line);

    void SetCaption(QLabel *label, const QString &text);
    void DescribeBoxes();
    void FitFont();

    // Design details: a window of its own, opened with Ctrl+I or from the menu
    // of Panel1 (its ground, the drawing and the labels), and Copy design.
    void InstallDesignDetails();
    void ShowResultToolTips(const TDesignOutcome &outcome);
    void actDesignDetailsExecute(QObject *Sender);
    void actBandDesignExecute(QObject *Sender);
    void actMeasureCableExecute(QObject *Sender);
    // The build window: Ctrl+Shift+B for solution 1 of the design in use,
    // and the details' and the band design's buttons for theirs.
    void InstallBuild();
    void actBuildExecute(QObject *Sender);
    void BuildDesign(const TBuildDesign &design);
    void BuildSolution(std::size_t solution);
    void actFeedLineExecute(QObject *Sender);
    // The band design's band is in use while it is open: a change of it or
    // of whether it is open, where a feed line is set, works the design out
    // again (the feed line's sweeps may not cover it).
    bool TakeBandInUse();
    // A measurement replaced or forgotten: the feed line follows it.
    void MeasurementChanged();
    // A window of ours beside the main window, shown and brought forward.
    static void Present(QWidget *window);
    // The band design's "Use this Z1 cable": the Z1 list takes the row as a
    // user's pick does.
    void UseZ1Cable(int catalogueIndex);
    // A measured cable's "Use for Z0" or "Use for Z1": its values into the
    // line's boxes, its loss figure to the line, one calculation.
    void UseMeasuredCable(bool z0Line, double lengthMetres, const TCableMeasurement &measured);
    void actOpenMeasurementExecute(QObject *Sender);
    void actForgetMeasurementExecute(QObject *Sender);
    void DescribeLoadBoxes();
    void actCopyDesignExecute(QObject *Sender);
    void Panel1ContextPopup(const QPoint &pos);

    std::unique_ptr<Ui::TfrmMain> ui;
    TDesignSession *session;
    TBandSession *bandSession = nullptr;
    TSeriesSection derived;

    QAction *actDesignDetails = nullptr;
    QAction *actBandDesign = nullptr;
    QAction *actMeasureCable = nullptr;
    QAction *actFeedLine = nullptr;
    QAction *actCopyDesign = nullptr;
    QAction *actOpenMeasurement = nullptr;
    QAction *actForgetMeasurement = nullptr;
    QString lastFolder; // the folder a measurement was last opened from, in this run
    QString rlToolTip, xlToolTip;
    TfrmDetails *frmDetails = nullptr; // each created on first use
    QPointer<TfrmBandDesign> frmBandDesign; // deleted before the band session
    TfrmMeasureCable *frmMeasureCable = nullptr;
    QAction *actBuild = nullptr;
    TBuildSession *buildSession = nullptr; // made with the build window
    TfrmBuild *frmBuild = nullptr;
    TFeedLineSession *feedLineSession = nullptr;
    TfrmFeedLine *frmFeedLine = nullptr;
};
