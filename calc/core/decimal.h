#pragma once

// Numbers to and from decimal text the same way whatever the C locale, which
// a Qt application takes from the environment on Unix (a German one reads and
// writes "7,1"). std::to_chars and std::from_chars for double do that; where
// the standard library lacks them (Apple's libc++ long did) streams imbued
// with the classic locale do the same more slowly. Header-only.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#if defined(__cpp_lib_to_chars)
#include <charconv>
#include <system_error>
#else
#include <iomanip>
#include <ios>
#include <locale>
#include <sstream>
#endif

enum class TDecimalFormat {
    General,    // `precision` significant digits, as printf's %g writes them
    Fixed,      // `precision` places after the point, as %f
    Scientific, // `precision` places after the point of the mantissa, as %e
};

// value as decimal text. Fixed with enough places gives a double's exact
// expansion: its last binary place is at most 2^-1074.
inline std::string DecimalText(double value, TDecimalFormat format, int precision)
{
#if defined(__cpp_lib_to_chars)
    const std::chars_format chars = format == TDecimalFormat::Fixed        ? std::chars_format::fixed
                                    : format == TDecimalFormat::Scientific ? std::chars_format::scientific
                                                                           : std::chars_format::general;
    // The longest text: a sign, 309 integer digits, the point and the places.
    std::vector<char> buffer(static_cast<std::size_t>(precision > 0 ? precision : 0) + 330);
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, chars, precision);
    if (written.ec != std::errc())
        return {};
    return std::string(buffer.data(), written.ptr);
#else
    std::ostringstream out;
    out.imbue(std::locale::classic());
    if (format == TDecimalFormat::Fixed)
        out << std::fixed;
    else if (format == TDecimalFormat::Scientific)
        out << std::scientific;
    out << std::setprecision(precision) << value;
    return out.str();
#endif
}

// The whole of `text` as a double: false where it is no decimal number
// (nothing but digits, one point, an exponent and a leading minus) or lies
// beyond the range of double.
inline bool DecimalValue(std::string_view text, double &value)
{
    if (text.empty() || text.front() == '+' || text.front() == ' ' || text.front() == '\t')
        return false;
#if defined(__cpp_lib_to_chars)
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
#else
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    in >> value;
    return !in.fail() && in.peek() == std::char_traits<char>::eof();
#endif
}
