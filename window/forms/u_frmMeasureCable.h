#pragma once

#include "calc/cables/cablemeasure.h"
#include "calc/cables/linechoice.h"
#include "calc/core/measurement.h"
#include "window/text/cabletext.h"

#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

namespace Ui {
class TfrmMeasureCable;
}

// Measure a cable with the analyser: a piece of known length swept at its
// near end with the far end open and/or shorted gives its velocity factor,
// and both sweeps its impedance and loss, for the Z1 or the Z0 line. Not
// modal; it never ends the program, and nothing changes in the main window
// until a Use button is pressed.
class TfrmMeasureCable : public QWidget {
    Q_OBJECT

public:
    explicit TfrmMeasureCable(QWidget *parent = nullptr);
    ~TfrmMeasureCable() override;

    // The catalogue cable the piece is nominally (numbers its resonances).
    void SetNominalCable(int catalogueIndex);
    // The main window's lines as they stand, for what a sweep that measures
    // no impedance leaves them.
    void SetLines(const TLineChoice &z0Line, const TLineChoice &z1Line);

signals:
    // "Use for Z1" or "Use for Z0": the line takes what was measured on a
    // piece of `lengthMetres`.
    void UseForLine(bool z0Line, double lengthMetres, const TCableMeasurement &measured);
    // A piece of `lengthMetres`, nominally the catalogue's row nominalIndex,
    // was measured with both sweeps.
    void CableMeasured(double lengthMetres, const TCableMeasurement &measured, int nominalIndex);

private:
    // A sweep chosen from a file, the far end open or shorted.
    struct TSweep {
        QString Path;
        TMeasurement Measurement;
    };
    enum TEnd { OpenEnd, ShortEnd };

    void btnOpenSweepClick(QObject *Sender);
    void btnShortSweepClick(QObject *Sender);
    void btnClearOpenClick(QObject *Sender);
    void btnClearShortClick(QObject *Sender);
    void fseCableLengthChange(QObject *Sender);
    void cbNominalChange(QObject *Sender);
    void btnUseZ1Click(QObject *Sender);
    void btnUseZ0Click(QObject *Sender);
    void btnCloseClick(QObject *Sender);

    // Asks for the sweep's file and reads it; a file refused leaves that
    // sweep cleared and its message in the status line.
    void ChooseSweep(TEnd end);
    void ClearSweep(TEnd end);
    // Measures the cable from the inputs as they stand and shows the result,
    // or why there is none.
    void Measure();
    void ShowSweeps();
    void ShowResult(const TCableMeasurement &result);
    // The table's cells and the Use buttons' tooltips for the result.
    void ShowCells(const TCableMeasurement &result);
    void ShowNoResult(const QString &why);
    void SetCell(int row, int column, const QString &text);

    std::unique_ptr<Ui::TfrmMeasureCable> ui;
    std::optional<TSweep> sweeps[2];
    // The message of a file just refused, standing until the next change.
    QString fileProblem;
    // What the Use buttons give; nothing while there is no result.
    std::optional<TCableMeasurement> measured;
    // The main window's lines, where known, and the one the table speaks of:
    // the Z1 line, until "Use for Z0" gives the Z0 line a measurement.
    std::optional<TLineInUse> lines[2];
    bool tableForZ0 = false;
    // The folder a sweep was last chosen from, in this run.
    QString lastFolder;
    // The .ui's texts that the sweeps replace while chosen.
    QString noSweepText[2];
    QString sweepToolTip[2];
};
