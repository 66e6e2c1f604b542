#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>
#include <optional>

// Numbers as the window shows and reads them: fixed point, an ASCII '-' and
// digits, with the locale's decimal separator and never a group separator.

// value rounded to `decimals` places, e.g. "-11.146" or "9,799"
QString FixedText(double value, int decimals, const QLocale &locale);

// a section length in metres with three decimals and a unit: "9.799m"
QString LengthText(double metres, const QLocale &locale);

// The finite number that `text` spells, or nothing. Accepts the locale's decimal
// separator and, since no group separators are ever shown, also '.' and ','.
// Surrounding blanks, a leading '+' and an exponent are accepted; "nan", "inf"
// and numbers beyond the double range are not.
std::optional<double> ReadNumber(QStringView text, const QLocale &locale);
