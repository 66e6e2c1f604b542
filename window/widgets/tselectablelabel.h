#pragma once

#include <QLabel>
#include <QTextDocument>

// A label of plain lines the mouse can select, which works its size out with
// one layout of the text where a QLabel takes six. A label whose text the
// mouse can select lays it out as a rich-text document, and QLabel's size
// hints lay that out again for each of three widths and back, on every new
// text; a label that changes on every keystroke pays that on every one.
// Here the hints come from one layout of the text in a document of the same
// settings (no margin, the label's font, lines as they are), which is the
// size QLabel finds; a label with a frame, an indent, word wrap, rich text,
// a buddy or no text is left to QLabel.
class TSelectableLabel : public QLabel {
    Q_OBJECT

public:
    explicit TSelectableLabel(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    bool OwnHints() const;

    mutable QTextDocument measure;
    mutable QString measured; // the text `measure` holds
    mutable bool stale = true;
};
