#pragma once

#include "calc/seriessection.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace Ui {
class TfrmMain;
}
class QAction;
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

    const TWorkingValues &WorkingValues() const { return working; }
    // The design as it stands, which every view of it follows.
    TDesignSession *Session() const { return session; }

    void Calculate();

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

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
    void actCopyDesignExecute(QObject *Sender);
    void Panel1ContextPopup(const QPoint &pos);

    std::unique_ptr<Ui::TfrmMain> ui;
    TWorkingValues working;
    TSeriesSection derived;
    TMessageBox messageBox;
    TDesignSession *session;

    QAction *actDesignDetails = nullptr;
    QAction *actCopyDesign = nullptr;
    TfrmDetails *frmDetails = nullptr; // created on first use
};
