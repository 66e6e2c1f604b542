#pragma once

#include <QWidget>

// The drawing of the arrangement, painted from its geometry in the palette's
// colours: the ground is Base, the ink Text, so that it reads under light and
// dark colour schemes alike, and it is painted afresh at the screen's device
// pixel ratio, so that its lines stay as sharp as the widgets over it.
//
// It lies beneath the window's inputs and results and is no control itself: it
// takes no focus, and a context menu asked for over it goes to its parent.
class TDiagramView : public QWidget {
    Q_OBJECT

public:
    explicit TDiagramView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
