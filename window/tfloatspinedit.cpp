#include "tfloatspinedit.h"

#include "numbertext.h"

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
