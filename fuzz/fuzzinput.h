#pragma once

// What the fuzz targets share: an input read as lines of words and numbers
// (the numbers as strtod() reads them in the C locale, "inf" and "nan"
// included), and a check that ends the run where a promise is broken.

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace FuzzInput {

inline void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The input's lines, without their ends.
inline std::vector<std::string_view> Lines(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        lines.push_back(bytes.substr(0, end));
        if (end == std::string_view::npos)
            break;
        bytes.remove_prefix(end + 1);
    }
    return lines;
}

// A line's words, split at spaces and tabs.
inline std::vector<std::string> Words(std::string_view line)
{
    std::vector<std::string> words;
    std::string word;
    for (const char c : line) {
        if (c == ' ' || c == '\t' || c == '\r') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// Word k as a number; `otherwise` where there is none or it is no number.
inline double Number(const std::vector<std::string> &words, std::size_t k, double otherwise)
{
    if (k >= words.size())
        return otherwise;
    char *end = nullptr;
    const double value = std::strtod(words[k].c_str(), &end);
    return end == words[k].c_str() ? otherwise : value;
}

// A value taken into [lowest, highest], as a box would keep it: anything
// not finite becomes the lowest.
inline double Within(double value, double lowest, double highest)
{
    if (!std::isfinite(value))
        return lowest;
    return lowest + std::fmod(std::abs(value), highest - lowest);
}

// The text after the first `skip` lines.
inline std::string_view After(std::string_view bytes, std::size_t skip)
{
    for (std::size_t k = 0; k < skip && !bytes.empty(); ++k) {
        const std::size_t end = bytes.find('\n');
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
    }
    return bytes;
}

} // namespace FuzzInput
