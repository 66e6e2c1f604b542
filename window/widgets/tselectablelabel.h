#pragma once

#include <QLabel>
#include <QTextDocument>

// A label of plain lines the mouse can select, which lays a new text out once
// where a QLabel does it ten times. A label whose text the mouse can select
// holds it as a rich-text document: QLabel's size hints lay that out again
// for each of three widths and back, and its painting sets three of the
// document's settings, each laying it out anew; a label that changes on every
// keystroke pays that on every one. Here the text is laid out once in a
// document of the same settings (no margin, the label's font, lines as they
// are), which gives the size QLabel finds, and is painted from it as QLabel
// paints its own; QLabel's document is laid out only once the mouse selects
// something, and paints the label while a selection is there. A label with a
// frame, an indent, word wrap, rich text, a buddy or no text is left to
// QLabel.
class TSelectableLabel : public QLabel {
    Q_OBJECT

public:
    explicit TSelectableLabel(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool Own() const;
    // `measure` laid out with the label's text.
    void Measure() const;

    mutable QTextDocument measure;
    mutable QString measured; // the text `measure` holds
    mutable bool stale = true;
};
