#include "numbertext.h"

#include <algorithm>
#include <charconv>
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

QString LengthText(double metres, const QLocale &locale)
{
    return FixedText(metres, 3, locale) + u'm';
}

std::optional<double> ReadNumber(QStringView text, const QLocale &locale)
{
    QString s = text.trimmed().toString();
    const QString point = locale.decimalPoint();
    if (point != u"." && point != u",")
        s.replace(point, QStringLiteral("."));
    s.replace(u',', u'.');
    if (s.startsWith(u'+'))
        s.remove(0, 1);

    const QByteArray ascii = s.toLatin1();
    double value = 0;
    const char *const end = ascii.constData() + ascii.size();
    const auto [stop, error] = std::from_chars(ascii.constData(), end, value);
    if (error != std::errc{} || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}
