#include "window/text/numbertext.h"

#include "calc/core/constants.h"

#include <algorithm>
#include <cmath>

QString FixedText(double value, int decimals, const QLocale &locale)
{
    QString text = QString::number(value, 'f', decimals);
    // A negative value that rounds to zero reads "0.000", not "-0.000".
    const auto nonZeroDigit = [](QChar c) { return c >= u'1' && c <= u'9'; };
    if (text.startsWith(u'-') && std::none_of(text.cbegin(), text.cend(), nonZeroDigit))
        text.remove(0, 1);
    const QString point = locale.decimalPoint();
    if (point != u".")
        text.replace(u'.', point);
    return text;
}

QString MHzText(double mhz, const QLocale &locale)
{
    return FixedText(mhz, 3, locale) + QStringLiteral(" MHz");
}

QString LengthText(double metres, const QLocale &locale)
{
    return FixedText(metres, 3, locale) + u'm';
}

QString FeetInchesText(double metres)
{
    // Inches of the international foot, 0.0254 m exactly (1959 agreement).
    constexpr double MetresPerInch = MetresPerFoot / 12;
    constexpr long long EighthsPerFoot = 96;
    const double eighths = metres / MetresPerInch * 8;
    // (Beyond 1e15 eighths a whole number no longer holds every one.)
    if (!std::isfinite(eighths) || eighths < 0 || eighths > 1e15)
        return {};
    // The division's rounding must not take an exact half a hair below it.
    const auto total = static_cast<long long>(std::floor(eighths + 0.5 + 1e-9));
    const long long feet = total / EighthsPerFoot;
    const long long inches = (total % EighthsPerFoot) / 8;
    long long numerator = total % 8, denominator = 8;
    while (numerator > 0 && numerator % 2 == 0) {
        numerator /= 2;
        denominator /= 2;
    }
    QString text = QStringLiteral("%1 ft ").arg(feet);
    if (inches > 0 || numerator == 0)
        text += QString::number(inches) + (numerator > 0 ? QStringLiteral(" ") : QString());
    if (numerator > 0)
        text += QStringLiteral("%1/%2").arg(numerator).arg(denominator);
    return text + QStringLiteral(" in");
}

QString Shortest(double value, const QLocale &locale)
{
    // As FixedText() writes numbers: the locale would add group separators
    // and, in some languages, a Unicode minus sign.
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    const QString point = locale.decimalPoint();
    if (point != u".")
        text.replace(u'.', point);
    return text;
}

QString OhmsText(double ohms, const QLocale &locale)
{
    int decimals = 0;
    while (decimals < 3
           && std::abs(ohms * std::pow(10.0, decimals) - std::round(ohms * std::pow(10.0, decimals))) > 1e-9)
        ++decimals;
    return FixedText(ohms, decimals, locale);
}

QString ComplexText(std::complex<double> z, int decimals, const QLocale &locale)
{
    // The sign of the imaginary part as shown: one that rounds to zero is "+ j0.0".
    const QString imaginary = FixedText(z.imag(), decimals, locale);
    const bool negative = imaginary.startsWith(u'-');
    return FixedText(z.real(), decimals, locale) + (negative ? QStringLiteral(" - j") : QStringLiteral(" + j"))
           + (negative ? imaginary.mid(1) : imaginary);
}

QString LoadText(double rl, double xl, const QLocale &locale)
{
    return ComplexText({rl, xl}, 1, locale) + QStringLiteral(" Ω");
}

QString SwrText(double swr, const QLocale &locale)
{
    return std::isfinite(swr) ? FixedText(swr, 2, locale) : QStringLiteral("\u221e");
}

QString FileNumber(double value, int decimals)
{
    return FixedText(value, decimals, QLocale::c());
}

std::optional<double> ReadNumber(QStringView text, const QLocale &locale)
{
    // Either separator becomes a point, and the C locale reads the rest: the
    // user's locale would take a point or a comma as a group separator and
    // read "1.000" as 1000.
    QString s = text.trimmed().toString();
    const QString point = locale.decimalPoint();
    if (point != u"." && point != u",")
        s.replace(point, QStringLiteral("."));
    s.replace(u',', u'.');

    bool ok = false;
    const double value = QLocale::c().toDouble(s, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
