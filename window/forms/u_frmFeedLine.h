#pragma once

#include "calc/load/feedline.h"

#include <QString>
#include <QWidget>
#include <memory>

namespace Ui {
class TfrmFeedLine;
}
class TDesignSession;
class TFeedLineSession;
class TFloatSpinEdit;
struct TDesignOutcome;

// The feed line a measured load was taken through: whether to take it out,
// how it is known (a catalogue cable, the cable measured in Measure cable,
// or its own open and short sweeps), its length and tolerances, and the load
// at the feed point that follows, with its range and what it cannot tell.
// Not modal; it never ends the program. It follows the design only while it
// is shown, and catches up when it opens.
class TfrmFeedLine : public QWidget {
    Q_OBJECT

public:
    TfrmFeedLine(TFeedLineSession *feedLine, TDesignSession *design, QWidget *parent = nullptr);
    ~TfrmFeedLine() override;

    // The catalogue row the cable list starts on (the main window's Z0 line).
    void SetCable(int catalogueIndex);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void chkFeedLineClick(QObject *Sender);
    void cbFeedMethodChange(QObject *Sender);
    void cbFeedCableChange(QObject *Sender);
    void fseFeedZChange(QObject *Sender);
    void fseFeedVFChange(QObject *Sender);
    void fseFeedK1Change(QObject *Sender);
    void fseFeedK2Change(QObject *Sender);
    void fseFeedLengthChange(QObject *Sender);
    void fseToleranceChange(QObject *Sender);
    void btnFeedOpenClick(QObject *Sender);
    void btnFeedShortClick(QObject *Sender);
    void btnExportFeedPointClick(QObject *Sender);
    void btnCloseClick(QObject *Sender);

    // The catalogue row of the cable list's entry, 0 for "User defined".
    int CableRow() const;
    // The selected cable's values and loss figure into the boxes.
    void LoadCable();
    // A box of the cable edited: the list turns to "User defined" where the
    // box no longer holds its cable's value.
    void TakeCableBox(const TFloatSpinEdit *box, double catalogueValue);
    // The window's inputs to the session, and what follows shown.
    void TakeSetting();
    // Asks for a sweep's file and reads it; a file refused is said and
    // nothing changes.
    void ChooseSweep(TFeedEnd end);

    void Follow(const TDesignOutcome &outcome);
    void ShowState();
    void ShowSweeps();

    std::unique_ptr<Ui::TfrmFeedLine> ui;
    TFeedLineSession *feedLine;
    TDesignSession *design;
    QMetaObject::Connection following;
    QString lastFolder; // the folder a sweep was last opened from, in this run
    // The .ui's texts that the sweeps replace while opened.
    QString noSweepText[2];
    QString sweepToolTip[2];
};
