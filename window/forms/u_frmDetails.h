#pragma once

#include "window/text/designtext.h"

#include <QRect>
#include <QWidget>
#include <memory>

class QTableWidget;
namespace Ui {
class TfrmDetails;
}

// The design details: both solutions in four units, the SWR across the band
// and each solution's 2:1 band, for the inputs the main window follows. A
// window of its own beside the main window; it never ends the program.
class TfrmDetails : public QWidget {
    Q_OBJECT

public:
    explicit TfrmDetails(QWidget *parent = nullptr);
    ~TfrmDetails() override;

    // Shows the design for the main window's inputs, or the failure it reported.
    void Follow(const TDesignInputs &inputs);

    // Moves the window beside `window` where the screen has room for it.
    void PlaceBeside(const QWidget *window);

private:
    void btnCopyClick(QObject *Sender);
    void btnCloseClick(QObject *Sender);

    template <class Control, class Signal>
    void Bind(Control *control, Signal signal, void (TfrmDetails::*handler)(QObject *));

    void ShowLengths();
    void ShowSwr();
    void SetCell(QTableWidget *table, int row, int column, const QString &text);

    std::unique_ptr<Ui::TfrmDetails> ui;
    TDesign design;
};

// The place for a window of frame size `size` beside the frame `anchor` on a
// screen's available area `screen`: to the right where it fits, else to the
// left, else on the side with more room, overlapping the anchor no more than it
// must; top edges level where they can be; always on the screen, shrunk to it
// if need be.
QRect BesideRect(const QRect &anchor, const QSize &size, const QRect &screen);
