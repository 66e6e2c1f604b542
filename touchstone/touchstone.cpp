#include "touchstone/touchstone.h"

#include "calc/core/constants.h"
#include "calc/core/decimal.h"
#include "calc/core/rf.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <system_error>


namespace {

// The longest piece of a file quoted in a message.
constexpr std::size_t QuoteLimit = 40;

enum class TParameter { S, Y, Z };
enum class TFormat { MA, DB, RI };

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The words of a line, separated by blanks, one at a time.
class TWords {
public:
    explicit TWords(std::string_view text) : Rest(text) {}

    std::optional<std::string_view> Next()
    {
        Rest = Trim(Rest);
        if (Rest.empty())
            return std::nullopt;
        std::size_t end = 0;
        while (end < Rest.size() && !IsBlank(Rest[end]))
            ++end;
        const std::string_view word = Rest.substr(0, end);
        Rest.remove_prefix(end);
        return word;
    }

    std::string_view Remaining() const { return Trim(Rest); }

private:
    std::string_view Rest;
};

std::size_t CountWords(std::string_view text)
{
    TWords words(text);
    std::size_t n = 0;
    while (words.Next())
        ++n;
    return n;
}

std::string Quote(std::string_view text)
{
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about
    // a literal added in front of a temporary string.
    std::string quoted(1, '"');
    quoted.append(text.substr(0, QuoteLimit));
    quoted.append(text.size() <= QuoteLimit ? "\"" : "...\"");
    return quoted;
}

// value with `digits` significant digits, as printf's %g would write it.
std::string Decimal(double value, int digits)
{
    return DecimalText(value, TDecimalFormat::General, digits);
}

// A text that IsDecimal() accepted, without "+"; false if it lies beyond the
// range of double.
bool DecimalToDouble(std::string_view text, double &value)
{
    return DecimalValue(text, value);
}

// A number for a message: up to nine significant digits, no trailing zeros.
std::string Show(double value)
{
    return Decimal(value, 9);
}

std::string Show(std::uint64_t value)
{
    return std::to_string(value);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A decimal number as the format writes it: an optional sign, digits with an
// optional point, an optional exponent introduced by E or e (no Fortran D).
bool IsDecimal(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    for (; i < n && IsDigit(text[i]); ++i)
        ++digits;
    if (i < n && text[i] == '.')
        for (++i; i < n && IsDigit(text[i]); ++i)
            ++digits;
    if (digits == 0)
        return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t exponent = 0;
        for (; i < n && IsDigit(text[i]); ++i)
            ++exponent;
        if (exponent == 0)
            return false;
    }
    return i == n;
}

enum class TNumberError { None, NotANumber, NotFinite, OutOfRange };

TNumberError ReadNumber(std::string_view text, double &value)
{
    if (!IsDecimal(text)) {
        std::string_view word = text;
        if (!word.empty() && (word.front() == '+' || word.front() == '-'))
            word.remove_prefix(1);
        if (SameText(word, "inf") || SameText(word, "infinity") || SameText(word, "nan"))
            return TNumberError::NotFinite;
        return TNumberError::NotANumber;
    }
    if (text.front() == '+')
        text.remove_prefix(1);
    if (!DecimalToDouble(text, value) || !std::isfinite(value))
        return TNumberError::OutOfRange;
    return TNumberError::None;
}

// A count: digits only.
bool ReadCount(std::string_view text, std::uint64_t &value)
{
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return false;
    const char *end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

// cos and sin of an angle in degrees, exact on the axes so that 90 degrees is
// purely imaginary rather than 6e-17 off it.
std::complex<double> Polar(double magnitude, double degrees)
{
    double turn = std::fmod(degrees, 360.0);
    if (turn < 0)
        turn += 360.0;
    if (turn == 0)
        return {magnitude, 0};
    if (turn == 90)
        return {0, magnitude};
    if (turn == 180)
        return {-magnitude, 0};
    if (turn == 270)
        return {0, -magnitude};
    const double radians = turn * std::numbers::pi / 180.0;
    return {magnitude * std::cos(radians), magnitude * std::sin(radians)};
}

// One line of the file: its text without the comment and the line end,
// trimmed, and its number counting from 1.
struct TTextLine {
    std::string_view Text;
    std::uint64_t Number = 0;
};

class TParser {
public:
    TParser(std::string_view bytes, std::string_view fileName, std::optional<int> ports)
        : Bytes(bytes), FileName(fileName), PortsFromExtension(ports)
    {
    }

    TMeasurement Run();

private:
    [[noreturn]] void Fail(const std::string &what) const
    {
        throw ETouchstoneError(FileName + ", line " + Show(Line.Number) + ": " + what);
    }
    [[noreturn]] void FailAt(std::uint64_t lineNumber, const std::string &what) const
    {
        throw ETouchstoneError(FileName + ", line " + Show(lineNumber) + ": " + what);
    }
    [[noreturn]] void FailFile(const std::string &what) const
    {
        throw ETouchstoneError(FileName + " " + what);
    }
    [[noreturn]] void FailPorts(std::uint64_t ports) const
    {
        FailFile("holds a " + Show(ports) + "-port network; a load is a one-port");
    }

    bool NextLine(std::size_t &position, TTextLine &line, bool strict) const;
    double Number(std::string_view word) const;

    void Version1Line();
    void Version2Line();
    void Keyword(std::string_view name, std::string_view arguments);
    void OptionLine();
    void ReferenceValues(TWords &words);
    void NetworkData();
    void FirstVersion1Data();
    void AddPoint(double frequency, double a, double b);
    void Finish();

    std::string_view Bytes;
    std::string FileName;
    std::optional<int> PortsFromExtension;

    std::size_t Position = 0; // of the next line
    TTextLine Line;
    int Version = 0; // 0 before the first line that is not a comment

    // The option line.
    bool OptionSeen = false;
    double UnitMHz = 1000; // GHz
    TParameter Parameter = TParameter::S;
    TFormat Format = TFormat::MA;
    double ReferenceOhms = 50;
    std::size_t OptionReferences = 1;
    std::uint64_t OptionLineNumber = 0;

    // Version 2: where the file has got to, and its keywords so far.
    enum class TStage { Options, Ports, Header, Information, Data, Ended };
    TStage Stage = TStage::Options;
    std::optional<std::uint64_t> Frequencies;
    bool ReferenceSeen = false;
    bool ReferencePending = false; // [Reference] without its value yet
    bool MatrixFormatSeen = false;
    bool MixedModeSeen = false;
    bool InformationSeen = false;
    std::uint64_t InformationLine = 0;
    std::array<double, 3> Record{};
    std::size_t RecordFilled = 0;
    std::uint64_t RecordLine = 0;

    TMeasurement Result;
};

// Finds the line starting at `position` and moves past its end (LF, CR or
// CRLF). Text holds the line without its comment, trimmed. Strict checking
// refuses control characters anywhere, and bytes beyond ASCII outside a
// comment; instruments put such bytes (a degree sign, a name) in comments, so
// they are let through there though the format is ASCII throughout. Looking
// ahead, without strict checking, nothing is refused.
bool TParser::NextLine(std::size_t &position, TTextLine &line, bool strict) const
{
    if (position >= Bytes.size())
        return false;
    const std::size_t start = position;
    std::size_t end = start;
    std::size_t commentAt = std::string_view::npos;
    for (; end < Bytes.size(); ++end) {
        const auto byte = static_cast<unsigned char>(Bytes[end]);
        if (byte == '\n' || byte == '\r')
            break;
        if (byte == '!' && commentAt == std::string_view::npos)
            commentAt = end;
        if (!strict)
            continue;
        if ((byte < 0x20 && byte != '\t') || (byte == 0x7F && commentAt == std::string_view::npos)) {
            const char *digits = "0123456789ABCDEF";
            const std::string hex{digits[byte >> 4], digits[byte & 0xF]};
            FailAt(line.Number + 1, "the file holds a control character (byte 0x" + hex +
                                        "); a Touchstone file is plain text");
        }
        if (byte > 0x7E && commentAt == std::string_view::npos)
            FailAt(line.Number + 1,
                   "a character that is not plain ASCII stands outside a comment");
    }
    line.Text = Trim(Bytes.substr(start, std::min(end, commentAt) - start));
    ++line.Number;
    position = end;
    if (position < Bytes.size()) {
        if (Bytes[position] == '\r' && position + 1 < Bytes.size() && Bytes[position + 1] == '\n')
            ++position;
        ++position;
    }
    return true;
}

double TParser::Number(std::string_view word) const
{
    double value = 0;
    switch (ReadNumber(word, value)) {
    case TNumberError::None:
        return value;
    case TNumberError::NotFinite:
        Fail(Quote(word) + " is not a finite number");
    case TNumberError::OutOfRange:
        Fail(Quote(word) + " is out of range");
    case TNumberError::NotANumber:
        break;
    }
    Fail(Quote(word) + " is not a number");
}

TMeasurement TParser::Run()
{
    // A byte order mark, which some programs put before UTF-8 text.
    if (Bytes.substr(0, 3) == "\xEF\xBB\xBF")
        Position = 3;

    while (NextLine(Position, Line, true)) {
        if (Line.Text.empty())
            continue;
        if (Version == 0) {
            Version = 1;
            if (Line.Text.front() == '[') {
                const auto close = Line.Text.find(']');
                if (close != std::string_view::npos &&
                    SameText(Trim(Line.Text.substr(1, close - 1)), "Version")) {
                    const auto value = Trim(Line.Text.substr(close + 1));
                    if (value == "2.0" || value == "2.1")
                        Version = 2;
                    else if (value.empty())
                        Fail("[Version] needs a number, 2.0 or 2.1");
                    else
                        Fail("this program reads Touchstone versions 1.0, 1.1, 2.0 and 2.1, "
                             "not [Version] " + Quote(value));
                    continue;
                }
            }
            // A version 1 file has no keyword giving its ports; its name does.
            if (PortsFromExtension && *PortsFromExtension != 1)
                FailPorts(static_cast<std::uint64_t>(*PortsFromExtension));
        }
        if (Version == 1)
            Version1Line();
        else
            Version2Line();
    }
    Finish();
    return std::move(Result);
}

void TParser::Version1Line()
{
    const char first = Line.Text.front();
    if (first == '#') {
        // Only the first option line counts; later ones are ignored.
        if (!OptionSeen)
            OptionLine();
        return;
    }
    if (first == '[') {
        if (SameText(Line.Text.substr(0, 9), "[Version]"))
            Fail("[Version] must come before everything but comments");
        const auto close = Line.Text.find(']');
        const auto keyword = close == std::string_view::npos ? Line.Text : Line.Text.substr(0, close + 1);
        Fail("keywords such as " + Quote(keyword) +
             " belong in a version 2 file, which begins with [Version] 2.0");
    }
    if (!OptionSeen)
        Fail("data comes before the option line (the line beginning with #)");
    if (Result.Points.empty()) {
        FirstVersion1Data();
        if (OptionReferences != 1)
            FailAt(OptionLineNumber, "the option line gives " +
                                         Show(static_cast<std::uint64_t>(OptionReferences)) +
                                         " reference resistances; a one-port has one");
    }

    TWords words(Line.Text);
    std::array<double, 3> values{};
    std::size_t count = 0;
    while (const auto word = words.Next()) {
        if (count == values.size())
            Fail("a one-port data line holds 3 values (a frequency and one complex value), "
                 "this one holds " + Show(static_cast<std::uint64_t>(CountWords(Line.Text))));
        values[count++] = Number(*word);
    }
    if (count != values.size())
        Fail("a one-port data line holds 3 values (a frequency and one complex value), "
             "this one holds " + Show(static_cast<std::uint64_t>(count)));
    AddPoint(values[0], values[1], values[2]);
}

// A version 1 file named without ".sNp" shows its ports only in its data: a
// frequency's data starts on a line of an odd count of values (the frequency
// and whole pairs) and goes on over lines of pairs, 1 + 2 N^2 values for N
// ports. One that is not a one-port is named for what it is.
void TParser::FirstVersion1Data()
{
    const std::size_t count = CountWords(Line.Text);
    if (count == 3 || PortsFromExtension)
        return;
    std::uint64_t total = count;
    std::size_t position = Position;
    TTextLine next = Line;
    while (NextLine(position, next, false)) {
        if (next.Text.empty())
            continue;
        if (next.Text.front() == '#' || next.Text.front() == '[')
            break;
        const std::size_t more = CountWords(next.Text);
        if (more % 2 != 0)
            break;
        total += more;
    }
    if (total % 2 == 1 && total >= 9) {
        const std::uint64_t square = (total - 1) / 2;
        auto ports = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(square)));
        while (ports * ports > square)
            --ports;
        while ((ports + 1) * (ports + 1) <= square)
            ++ports;
        if (ports * ports == square)
            FailPorts(ports);
    }
}

void TParser::OptionLine()
{
    OptionSeen = true;
    OptionLineNumber = Line.Number;
    bool unitSeen = false;
    bool parameterSeen = false;
    bool formatSeen = false;
    bool referenceSeen = false;
    TWords words(Line.Text.substr(1));
    auto once = [this](bool &seen, const char *what) {
        if (seen)
            Fail(std::string("the option line gives the ") + what + " twice");
        seen = true;
    };
    while (const auto word = words.Next()) {
        const std::string_view w = *word;
        if (SameText(w, "Hz") || SameText(w, "kHz") || SameText(w, "MHz") || SameText(w, "GHz")) {
            once(unitSeen, "frequency unit");
            UnitMHz = SameText(w, "Hz") ? 1e-6 : SameText(w, "kHz") ? 1e-3 : SameText(w, "MHz") ? 1 : 1e3;
        } else if (SameText(w, "S") || SameText(w, "Y") || SameText(w, "Z")) {
            once(parameterSeen, "parameter");
            Parameter = SameText(w, "S") ? TParameter::S : SameText(w, "Y") ? TParameter::Y : TParameter::Z;
        } else if (SameText(w, "G") || SameText(w, "H")) {
            Fail(std::string(1, static_cast<char>(w.front() & ~0x20)) +
                 " parameters describe a 2-port; a load is a one-port described by S, Z or Y");
        } else if (SameText(w, "MA") || SameText(w, "DB") || SameText(w, "RI")) {
            once(formatSeen, "format");
            Format = SameText(w, "MA") ? TFormat::MA : SameText(w, "DB") ? TFormat::DB : TFormat::RI;
        } else if (SameText(w, "R")) {
            once(referenceSeen, "reference resistance");
            // Version 1.1 allows one resistance for each port after R.
            std::size_t count = 0;
            for (;;) {
                const auto rest = words.Remaining();
                const auto value = TWords(rest).Next();
                double ohms = 0;
                if (!value || ReadNumber(*value, ohms) == TNumberError::NotANumber)
                    break;
                ohms = Number(*words.Next());
                if (!(ohms > 0))
                    Fail("the reference resistance must be more than 0 ohms, not " + Show(ohms));
                if (count++ == 0)
                    ReferenceOhms = ohms;
            }
            // Simulators write R alone at the end of the line; it keeps the
            // default, 50 ohms, as a line without R does. Anything else after
            // R stands where its value belongs and is refused.
            if (count == 0 && !words.Remaining().empty())
                Fail("R on the option line needs the reference resistance in ohms");
            OptionReferences = std::max<std::size_t>(count, 1);
        } else {
            Fail(Quote(w) + " on the option line is none of the units Hz, kHz, MHz, GHz, "
                            "the parameters S, Z, Y, the formats MA, DB, RI, or R");
        }
    }
}

void TParser::Version2Line()
{
    const std::string_view text = Line.Text;
    if (Stage == TStage::Information) {
        // The information section is for people; only its end matters.
        if (text.front() == '[') {
            const auto close = text.find(']');
            if (close != std::string_view::npos) {
                TWords name(text.substr(1, close - 1));
                const auto a = name.Next();
                const auto b = name.Next();
                if (a && b && !name.Next() && SameText(*a, "End") && SameText(*b, "Information")) {
                    if (!Trim(text.substr(close + 1)).empty())
                        Fail("[End Information] takes nothing after it");
                    Stage = TStage::Header;
                }
            }
        }
        return;
    }
    if (Stage == TStage::Ended)
        Fail("nothing but comments may follow [End]");
    if (text.front() == '#') {
        if (Stage == TStage::Options) {
            OptionLine();
            Stage = TStage::Ports;
        }
        // Only the first option line counts; later ones are ignored.
        return;
    }
    if (Stage == TStage::Options && !SameText(text.substr(0, 9), "[Version]"))
        Fail("the option line (the line beginning with #) must follow [Version]");
    if (text.front() == '[') {
        const auto close = text.find(']');
        if (close == std::string_view::npos)
            Fail(Quote(text) + " opens a keyword with [ but does not close it with ]");
        Keyword(text.substr(1, close - 1), Trim(text.substr(close + 1)));
        return;
    }
    if (ReferencePending) {
        TWords words(text);
        ReferenceValues(words);
        return;
    }
    if (Stage != TStage::Data) {
        // [Network Data] may be left out: once the ports and the count of
        // frequencies are known, a line that begins with a number is data.
        const auto first = TWords(text).Next();
        double ignored = 0;
        const bool number = ReadNumber(*first, ignored) != TNumberError::NotANumber;
        if (Stage == TStage::Header && number && !Frequencies)
            Fail("data comes before [Number of Frequencies]");
        if (Stage != TStage::Header || !number)
            Fail("data comes before [Network Data]");
        Stage = TStage::Data;
    }
    NetworkData();
}

void TParser::Keyword(std::string_view name, std::string_view arguments)
{
    // Keywords are matched whatever their case and however many blanks
    // separate their words.
    std::string key;
    TWords words(name);
    while (const auto word = words.Next()) {
        if (!key.empty())
            key += ' ';
        for (const char c : *word)
            key += Lower(c);
        if (key.size() > 64)
            break;
    }
    std::string bracketed(1, '[');
    bracketed.append(name.substr(0, QuoteLimit));
    bracketed.push_back(']');
    const std::string shown = Quote(bracketed);
    auto noArguments = [&](const char *keyword) {
        if (!arguments.empty())
            Fail(std::string(keyword) + " takes nothing after it");
    };

    if (ReferencePending)
        Fail("[Reference] needs the reference resistance in ohms");
    if (key == "version")
        Fail("[Version] appears a second time");
    if (key == "end") {
        noArguments("[End]");
        if (Stage != TStage::Data)
            Fail("[End] comes before [Network Data]");
        if (RecordFilled != 0)
            FailAt(RecordLine, "the data of the last frequency is incomplete; a one-port's "
                               "frequency takes 3 values, a frequency and one complex value");
        if (Result.Points.size() != *Frequencies)
            Fail("[Number of Frequencies] gives " + Show(*Frequencies) + " but the data holds " +
                 Show(static_cast<std::uint64_t>(Result.Points.size())));
        Stage = TStage::Ended;
        return;
    }
    if (key == "noise data" || key == "number of noise frequencies")
        Fail("noise parameters belong only in a 2-port file; this one is a one-port");
    if (Stage == TStage::Data)
        Fail(shown + " cannot stand inside the network data");
    if (key == "number of ports") {
        if (Stage != TStage::Ports)
            Fail("[Number of Ports] appears a second time");
        std::uint64_t ports = 0;
        if (!ReadCount(arguments, ports) || ports == 0)
            Fail("[Number of Ports] needs a whole number of ports, not " + Quote(arguments));
        if (ports != 1)
            FailPorts(ports);
        if (OptionReferences != 1)
            FailAt(OptionLineNumber, "the option line gives " +
                                         Show(static_cast<std::uint64_t>(OptionReferences)) +
                                         " reference resistances; a one-port has one");
        Stage = TStage::Header;
        return;
    }
    if (Stage == TStage::Ports)
        Fail(shown + " must come after [Number of Ports]");

    if (key == "two-port data order") {
        Fail("[Two-Port Data Order] belongs only in a 2-port file; this one is a one-port");
    } else if (key == "number of frequencies") {
        if (Frequencies)
            Fail("[Number of Frequencies] appears a second time");
        std::uint64_t count = 0;
        if (!ReadCount(arguments, count) || count == 0)
            Fail("[Number of Frequencies] needs a whole number above 0, not " + Quote(arguments));
        Frequencies = count;
    } else if (key == "reference") {
        if (ReferenceSeen)
            Fail("[Reference] appears a second time");
        ReferenceSeen = true;
        ReferencePending = true;
        TWords values(arguments);
        if (values.Next()) {
            TWords again(arguments);
            ReferenceValues(again);
        }
    } else if (key == "matrix format") {
        // A one-port's matrix is its one element: full, lower and upper alike.
        if (MatrixFormatSeen)
            Fail("[Matrix Format] appears a second time");
        MatrixFormatSeen = true;
        if (!SameText(arguments, "Full") && !SameText(arguments, "Lower") &&
            !SameText(arguments, "Upper"))
            Fail("[Matrix Format] is Full, Lower or Upper, not " + Quote(arguments));
    } else if (key == "mixed-mode order") {
        // A one-port can only be its own single-ended port; the order says
        // nothing more about it.
        if (MixedModeSeen)
            Fail("[Mixed-Mode Order] appears a second time");
        MixedModeSeen = true;
    } else if (key == "begin information") {
        noArguments("[Begin Information]");
        if (InformationSeen)
            Fail("[Begin Information] appears a second time");
        InformationSeen = true;
        InformationLine = Line.Number;
        Stage = TStage::Information;
    } else if (key == "end information") {
        Fail("[End Information] comes without [Begin Information]");
    } else if (key == "network data") {
        noArguments("[Network Data]");
        if (!Frequencies)
            Fail("[Number of Frequencies] must come before [Network Data]");
        Stage = TStage::Data;
    } else {
        Fail(shown + " is not a Touchstone keyword");
    }
}

// The values of [Reference]: one resistance for a one-port, on the keyword's
// line or the next.
void TParser::ReferenceValues(TWords &words)
{
    std::size_t count = 0;
    while (const auto word = words.Next()) {
        const double ohms = Number(*word);
        if (!(ohms > 0))
            Fail("the reference resistance must be more than 0 ohms, not " + Show(ohms));
        if (count++ == 0)
            ReferenceOhms = ohms;
    }
    if (count > 1)
        Fail("[Reference] gives " + Show(static_cast<std::uint64_t>(count)) +
             " reference resistances; a one-port has one");
    ReferencePending = false;
}

// Version 2 lets one frequency's data run over several lines; a new frequency
// starts a new line.
void TParser::NetworkData()
{
    TWords words(Line.Text);
    bool first = true;
    while (const auto word = words.Next()) {
        if (RecordFilled == 0) {
            if (!first)
                Fail("the line goes on after a frequency's data is complete; a one-port's "
                     "frequency takes 3 values, a frequency and one complex value");
            RecordLine = Line.Number;
        }
        first = false;
        Record[RecordFilled++] = Number(*word);
        if (RecordFilled == Record.size()) {
            if (Result.Points.size() == *Frequencies)
                FailAt(RecordLine, "the data holds more frequencies than the " +
                                       Show(*Frequencies) + " of [Number of Frequencies]");
            AddPoint(Record[0], Record[1], Record[2]);
            RecordFilled = 0;
        }
    }
}

void TParser::AddPoint(double frequency, double a, double b)
{
    if (frequency < 0)
        Fail("the frequency " + Show(frequency) + " is negative");
    const double MHz = frequency * UnitMHz;
    if (!Finite(MHz))
        Fail("the frequency " + Show(frequency) + " is out of range");
    if (!Result.Points.empty()) {
        const double previous = Result.Points.back().MHz;
        // A GHz file's 0.0071 times 1000 is 7.1 MHz give or take the last bit.
        if (MHz - previous <= Tuning::FrequencyTolerance * std::max(MHz, previous)) {
            if (SameFrequency(MHz, previous))
                Fail("the frequency " + Show(MHz) + " MHz appears a second time");
            Fail("the frequency " + Show(MHz) + " MHz does not increase on " + Show(previous) +
                 " MHz; frequencies must rise from line to line");
        }
    }

    std::complex<double> value;
    switch (Format) {
    case TFormat::RI:
        value = {a, b};
        break;
    case TFormat::MA:
        value = Polar(a, b);
        break;
    case TFormat::DB:
        // dB = 20 log10 |value|
        value = Polar(std::pow(10.0, a / 20.0), b);
        break;
    }

    // The reflection coefficient against R from the normalised impedance
    // z = Z/R or admittance y = Y R: Gamma = (z - 1)/(z + 1) = (1 - y)/(1 + y).
    // Version 1 gives Z and Y normalised already, version 2 in ohms and siemens.
    std::complex<double> gamma = value;
    if (Parameter != TParameter::S) {
        std::complex<double> normalised = value;
        if (Version == 2)
            normalised = Parameter == TParameter::Z ? value / ReferenceOhms : value * ReferenceOhms;
        if (normalised == std::complex<double>(-1, 0))
            Fail(std::string(Parameter == TParameter::Z ? "the impedance" : "the admittance") +
                 " is -1 times the reference; no load reflects that");
        gamma = Parameter == TParameter::Z ? Reflection(normalised, 1.0) : -Reflection(normalised, 1.0);
    }
    if (!Finite(gamma))
        Fail("the value " + Show(a) + " " + Show(b) + " is out of range");
    Result.Points.push_back({MHz, gamma});
}

void TParser::Finish()
{
    if (Version == 0)
        FailFile("holds no data, only comments and blank lines");
    if (Version == 1) {
        if (!OptionSeen)
            FailFile("has no option line (the line beginning with #)");
        if (Result.Points.empty())
            FailFile("holds no data after its option line");
        Result.ReferenceOhms = ReferenceOhms;
        return;
    }
    switch (Stage) {
    case TStage::Options:
        FailFile("has no option line (the line beginning with #) after [Version]");
    case TStage::Ports:
        FailFile("has no [Number of Ports]");
    case TStage::Information:
        FailAt(InformationLine, "[Begin Information] is not closed by [End Information]");
    case TStage::Header:
        if (ReferencePending)
            FailFile("ends before the value of [Reference]");
        FailFile("has no [Network Data]");
    case TStage::Data:
        // [End] closes the data, so without it only a complete last
        // frequency and the count that [Number of Frequencies] promised show
        // that nothing was cut off.
        if (RecordFilled != 0)
            FailAt(RecordLine, "the data of the last frequency is incomplete and the file ends "
                               "without [End]; a one-port's frequency takes 3 values, a "
                               "frequency and one complex value");
        if (Result.Points.size() != *Frequencies)
            FailFile("ends after " + Show(static_cast<std::uint64_t>(Result.Points.size())) +
                     " of the " + Show(*Frequencies) +
                     " frequencies of [Number of Frequencies], without [End]");
        break;
    case TStage::Ended:
        break;
    }
    Result.ReferenceOhms = ReferenceOhms;
}

} // namespace

std::optional<int> PortsFromFileName(std::string_view fileName)
{
    const auto slash = fileName.find_last_of("/\\");
    if (slash != std::string_view::npos)
        fileName.remove_prefix(slash + 1);
    const auto dot = fileName.rfind('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    const std::string_view ending = fileName.substr(dot + 1);
    if (ending.size() < 3 || Lower(ending.front()) != 's' || Lower(ending.back()) != 'p')
        return std::nullopt;
    const std::string_view digits = ending.substr(1, ending.size() - 2);
    if (digits.front() < '0' || digits.front() > '9')
        return std::nullopt;
    int ports = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), ports);
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size() || ports < 1)
        return std::nullopt;
    return ports;
}

TMeasurement ParseTouchstone(std::string_view bytes, std::string_view fileName,
                             std::optional<int> portsFromExtension)
{
    return TParser(bytes, fileName, portsFromExtension).Run();
}

namespace {

void Append(std::string &out, double value)
{
    // 17 significant digits give back the same double (IEEE 754 binary64).
    out += Decimal(value, 17);
}

} // namespace

std::string WriteTouchstone(const TMeasurement &measurement,
                            const std::vector<std::string> &commentLines)
{
    if (!PositiveFinite(measurement.ReferenceOhms))
        throw std::invalid_argument("the reference resistance must be positive and finite");
    std::string out;
    for (const auto &line : commentLines) {
        out += '!';
        if (!line.empty())
            out += ' ';
        for (const char c : line)
            out += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
        out += '\n';
    }
    out += "# MHz S RI R ";
    Append(out, measurement.ReferenceOhms);
    out += '\n';
    for (const auto &point : measurement.Points) {
        if (!Finite(point.MHz) || !Finite(point.Gamma))
            throw std::invalid_argument("a measured point is not finite");
        Append(out, point.MHz);
        out += ' ';
        Append(out, point.Gamma.real());
        out += ' ';
        Append(out, point.Gamma.imag());
        out += '\n';
    }
    return out;
}
