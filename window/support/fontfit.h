#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QRect>
#include <QStringList>

class QLabel;
class QWidget;

// Chooses one font for a window whose controls stand at fixed positions and
// sizes: the desktop's font if every text fits its room, or else the desktop's
// family at the largest whole pixel size below it that fits, but not below
// MinimumPixelSize.
//
// A text fits when
// - a label stays inside its parent (a group box's client area, which shrinks
//   as the group's caption grows) and off every control beside or below it
//   and off the ink of the drawing it stands on;
// - a group's caption stays inside the group, and its controls inside its
//   client area;
// - each entry of a closed list, and each text given for a spin box's edit
//   field (SetEditField), has its whole width and height in that field.
//
// Sizes are not tried one by one down from the desktop's: text widths scale
// almost linearly with the pixel size, so the text that fails at one size says
// roughly which size it would fit at. That size is tried (and lower ones if it
// fails), then the sizes above it while they fit, up to one known to fail: a
// text that fits at one size is taken to fit at every smaller one. With a
// desktop font one pixel too large that makes two tries in all.
class TFontFit {
public:
    static constexpr int MinimumPixelSize = 10;

    // `drawing` is the widget the labels stand on (its ink is given below).
    TFontFit(const QWidget &window, const QWidget *drawing);

    // Further texts a label must have room for, such as its longest result,
    // or a closed list, such as the entries it is about to be given.
    void AlsoShows(const QWidget *control, const QStringList &texts);
    // What the drawing inks, in its own coordinates.
    void SetInk(const QList<QRect> &ink);
    // Where the running style puts a spin box's text, in the box's
    // coordinates, and the texts it must have room for there (its value at
    // its widest: its limits, sign and last digit included).
    void SetEditField(const QWidget *box, const QRect &field, const QStringList &texts);

    bool Fits(const QFont &font) const;

    struct TFitted {
        QFont font;
        // The size hint each label with plain text, no mnemonic and no
        // margins has at that font, from the texts measured for the fit.
        QHash<QLabel *, QSize> labelSizes;
        // How many sizes were tried.
        int tries = 0;
    };
    TFitted Fitted(const QFont &desktop) const;

private:
    class TTextSizes;
    class TTrial;

    bool Fits(const QFont &font, TTrial &trial) const;
    bool LabelsFit(const QFont &font, TTrial &trial) const;
    bool GroupsFit(const QFont &font, TTrial &trial) const;
    bool FieldsFit(TTrial &trial) const;

    const QWidget &window;
    const QWidget *drawing;
    QHash<const QWidget *, QStringList> alsoShows;
    QList<QRect> ink;
    struct TEditField {
        QRect field;
        QStringList texts;
    };
    QHash<const QWidget *, TEditField> editFields;
};
