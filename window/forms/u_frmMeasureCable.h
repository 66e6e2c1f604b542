#pragma once

#include <QWidget>
#include <memory>

struct TCableMeasurement;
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

signals:
    // "Use for Z1" or "Use for Z0": the line takes what was measured on a
    // piece of `lengthMetres`.
    void UseForLine(bool z0Line, double lengthMetres, const TCableMeasurement &measured);

private:
    std::unique_ptr<Ui::TfrmMeasureCable> ui;
};
