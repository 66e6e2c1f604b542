#pragma once

#include <QDoubleSpinBox>

// A floating-point spin box whose value follows the text as the user types.
//
// QDoubleSpinBox refuses keystrokes that would leave the text outside its limits
// (it will not take "1" on the way to "150" when the minimum is 10, nor "700"
// when the maximum is 600). Here every text that reads as a finite number
// becomes the value at once, brought to the nearer limit and rounded to the
// shown decimals, and raises valueChanged. Text that is not a number is left
// alone until editing ends, when the box shows its value again.
//
// A message box that opens while the user types (the refusal after a keystroke)
// takes the focus only for a moment: the text stays as typed, so that typing
// goes on where it was when the box closes.
//
// The arrows step from the value and land on the shown decimals, so that
// 3.7 + 0.1 holds 3.8 and not 3.8000000000000003.
//
// Numbers are shown with an ASCII '-' and the locale's decimal separator and no
// group separators; both '.' and ',' are read as the decimal separator.
class TFloatSpinEdit : public QDoubleSpinBox {
    Q_OBJECT

public:
    explicit TFloatSpinEdit(QWidget *parent = nullptr);

    QString textFromValue(double value) const override;
    double valueFromText(const QString &text) const override;
    QValidator::State validate(QString &text, int &pos) const override;
    void fixup(QString &text) const override;
    void stepBy(int steps) override;

    // Where the running style puts the text, in the box's coordinates.
    QRect EditField() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
