#include "window/widgets/tfloatspinedit.h"

#include "window/text/numbertext.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <algorithm>

TFloatSpinEdit::TFloatSpinEdit(QWidget *parent)
    : QDoubleSpinBox(parent)
{
}

QString TFloatSpinEdit::textFromValue(double value) const
{
    return FixedText(value, decimals(), locale());
}

double TFloatSpinEdit::valueFromText(const QString &text) const
{
    const auto number = ReadNumber(text, locale());
    if (!number)
        return value();
    // Limit first, then round the way the text will show it.
    const double limited = std::clamp(*number, minimum(), maximum());
    return FixedText(limited, decimals(), QLocale::c()).toDouble();
}

QValidator::State TFloatSpinEdit::validate(QString &text, int &) const
{
    // Anything may be typed: a number is taken at once, anything else is a text
    // on its way to becoming one.
    return ReadNumber(text, locale()) ? QValidator::Acceptable : QValidator::Intermediate;
}

void TFloatSpinEdit::fixup(QString &text) const
{
    text = textFromValue(value());
}

void TFloatSpinEdit::stepBy(int steps)
{
    // setValue() limits the value and rounds it to the decimals shown.
    setValue(value() + steps * singleStep());
    selectAll();
}

QRect TFloatSpinEdit::EditField() const
{
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, this);
}

void TFloatSpinEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QDoubleSpinBox::keyPressEvent(event);
        return;
    }
    // QAbstractSpinBox announces valueChanged again on Return even when nothing
    // changed; the value has already followed the text, so only the text is
    // reformatted here and editing is reported as finished.
    const double before = value();
    const QString textBefore = text();
    {
        const QSignalBlocker quiet(this);
        QDoubleSpinBox::keyPressEvent(event);
    }
    if (value() != before)
        emit valueChanged(value());
    if (text() != textBefore)
        emit textChanged(text());
    emit editingFinished();
}

void TFloatSpinEdit::focusOutEvent(QFocusEvent *event)
{
    // QAbstractSpinBox rewrites the text from the value whenever the focus
    // leaves; when it leaves only for another window, keep the editing open.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) {
        lineEdit()->event(event);
        QWidget::focusOutEvent(event);
        return;
    }
    QDoubleSpinBox::focusOutEvent(event);
}
