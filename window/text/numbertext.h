#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>
#include <complex>
#include <optional>

// Numbers as the windows show and read them: fixed point, an ASCII '-' and
// digits, with the locale's decimal separator and never a group separator.

// value rounded to `decimals` places, e.g. "-11.146" or "9,799"
QString FixedText(double value, int decimals, const QLocale &locale);

// a frequency to the kilohertz with its unit, e.g. "7.100 MHz"
QString MHzText(double mhz, const QLocale &locale);

// a section length in metres with three decimals and a unit: "9.799m"
QString LengthText(double metres, const QLocale &locale);

// A length as a builder's tape reads it: feet and inches to the nearest
// eighth of an inch, the fraction reduced and 12 inches carried to the next
// foot: "56 ft 8 3/8 in", "12 ft 0 in", "0 ft 3/4 in". A length exactly
// halfway between two eighths, as far as its metres tell, goes up. Not
// finite or negative: empty.
QString FeetInchesText(double metres);

// A number in the fewest digits that read back as it, as the tooltips give
// limits: "0.1", "600".
QString Shortest(double value, const QLocale &locale);

// An impedance in ohms with as few decimals as it needs, up to three: "50",
// "52.5".
QString OhmsText(double ohms, const QLocale &locale);

// "a + jb" or "a - jb", each part with `decimals` places.
QString ComplexText(std::complex<double> z, int decimals, const QLocale &locale);

// The load as "100.0 + j0.0 Ω".
QString LoadText(double rl, double xl, const QLocale &locale);

// An SWR with two decimals, "∞" where it is infinite.
QString SwrText(double swr, const QLocale &locale);

// A number for a file that other programs read, whatever the user's locale:
// a point, `decimals` places.
QString FileNumber(double value, int decimals);

// The finite number that `text` spells, or nothing. Accepts the locale's decimal
// separator and, since no group separators are ever shown, also '.' and ','.
// Surrounding blanks, a leading '+' and an exponent are accepted; "nan", "inf"
// and numbers beyond the double range are not.
std::optional<double> ReadNumber(QStringView text, const QLocale &locale);
