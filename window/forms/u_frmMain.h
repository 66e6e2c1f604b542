#pragma once

#include "calc/seriessection.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace Ui {
class TfrmMain;
}
class QAction;
class QDragEnterEvent;
class QDropEvent;
struct TMeasurement;
class QComboBox;
class QLabel;
class TFloatSpinEdit;
class TfrmDetails;
class TDesignSession;
struct TCoax;
struct TDesignInputs;
struct TDesignOutcome;

// The calculator's one window: it keeps the working values in step with the
// boxes and shows the two section lengths after every change.
class TfrmMain : public QWidget {
    Q_OBJECT

public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    // How the refusal is shown; the program keeps the modal QMessageBox, tests
    // may answer it themselves.
    using TMessageBox = std::function<void(QWidget *parent, const QString &text)>;
    void SetMessageBox(TMessageBox messageBox);

    static const QString RefusalText;

    // How a measurement file is chosen: the program asks with a file dialog,
    // tests may answer themselves. Returns the path, or nothing when cancelled.
    using TFileDialog = std::function<QString(QWidget *parent, const QString &caption,
                                              const QString &folder, const QString &filter)>;
    void SetFileDialog(TFileDialog dialog);

    // Makes the measurement in `path` the load, or says why it cannot and
    // leaves everything as it was.
    void OpenMeasuredLoad(const QString &path);
    bool HasMeasuredLoad() const { return measurement != nullptr; }

    const TWorkingValues &WorkingValues() const { return working; }
    // The design as it stands, which every view of it follows.
    TDesignSession *Session() const { return session; }

    void Calculate();

protected:
    void showEvent(QShowEvent *event) override;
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

    template <class Control, class Signal>
    void Bind(Control *control, Signal signal, void (TfrmMain::*handler)(QObject *));

    // What every box handler does: takes the box's value as its working
    // value, turns `list` to "User defined" when the value is not its cable's,
    // and calculates.
    void TakeBox(const TFloatSpinEdit *box, double TWorkingValues::*value = nullptr,
                 QComboBox *list = nullptr, double (*cableValue)(const TCoax &) = nullptr);

    void SetCaption(QLabel *label, const QString &text);
    void DescribeBoxes();
    void FitFont();

    // Design details: a window of its own, opened with Ctrl+I or from the menu
    // of Panel1 (its ground, the drawing and the labels), and Copy design.
    void InstallDesignDetails();
    void ShowResultToolTips(const TDesignOutcome &outcome);
    TDesignInputs DesignInputs() const;
    void actDesignDetailsExecute(QObject *Sender);
    void actOpenMeasurementExecute(QObject *Sender);
    void actForgetMeasurementExecute(QObject *Sender);
    // Sets RL and XL to the measured load at the frequency, as the program;
    // returns why it cannot, or nothing.
    QString TakeMeasuredLoad();
    void EndMeasuredLoad();
    void DescribeLoadBoxes();
    void actCopyDesignExecute(QObject *Sender);
    void Panel1ContextPopup(const QPoint &pos);

    std::unique_ptr<Ui::TfrmMain> ui;
    TWorkingValues working;
    TSeriesSection derived;
    TMessageBox messageBox;
    TDesignSession *session;

    QAction *actDesignDetails = nullptr;
    QAction *actCopyDesign = nullptr;
    QAction *actOpenMeasurement = nullptr;
    QAction *actForgetMeasurement = nullptr;
    TFileDialog fileDialog;
    QString lastFolder; // the folder a measurement was last opened from, in this run

    std::shared_ptr<const TMeasurement> measurement; // none while the load is typed
    QString measurementName;
    QString loadProblem; // why the measured load cannot be used now
    QString rlToolTip, xlToolTip;
    TfrmDetails *frmDetails = nullptr; // created on first use
};
