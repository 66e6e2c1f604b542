// Measuring a cable from any sweeps at all, as the user opens them: a result
// keeps its promises (a velocity factor of 0.1 to 1, a positive finite
// impedance, positive finite loss figures, as many values for the plots as
// frequencies) or is a refusal that leaves every other figure at its
// default, and nothing crashes, hangs or leaks.
//
// The input is lines of words, then the sweeps:
//   length METRES             the piece's length (5 m where none is given)
//   vf VF                     its nominal velocity factor
//   open / short              the Touchstone file of that sweep follows, up to
//                             the next "open" or "short" line
#include "calc/cables/cablemeasure.h"
#include "fuzzinput.h"
#include "touchstone/touchstone.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using namespace FuzzInput;

namespace {

struct TInput {
    double Metres = 5;
    double NominalVf = 0.66;
    std::optional<std::string> Open, Short;
};

TInput Read(std::string_view bytes)
{
    TInput in;
    std::optional<std::string> *into = nullptr;
    for (const std::string_view line : Lines(bytes)) {
        const std::vector<std::string> words = Words(line);
        const std::string key = words.size() == 1 || words.size() == 2 ? words.front() : std::string();
        if (key == "open" || key == "short") {
            into = key == "open" ? &in.Open : &in.Short;
            *into = std::string();
        } else if (!into && key == "length") {
            in.Metres = Number(words, 1, in.Metres);
        } else if (!into && key == "vf") {
            in.NominalVf = Number(words, 1, in.NominalVf);
        } else if (into) {
            (*into)->append(line).append("\n");
        }
    }
    return in;
}

std::optional<TMeasurement> Sweep(const std::optional<std::string> &text)
{
    if (!text)
        return std::nullopt;
    try {
        return ParseTouchstone(*text, "sweep.s1p", 1);
    } catch (const ETouchstoneError &) {
        return std::nullopt;
    }
}

bool Positive(double value)
{
    return std::isfinite(value) && value > 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const TInput in = Read(std::string_view(reinterpret_cast<const char *>(data), size));
    const std::optional<TMeasurement> open = Sweep(in.Open), shorted = Sweep(in.Short);
    const TCableMeasurement m =
        MeasureCable(in.Metres, in.NominalVf, open ? &*open : nullptr, shorted ? &*shorted : nullptr);

    if (m.Refusal != TCableRefusal::None) {
        Check(!m.HasImpedance && !m.HasLoss && m.K1 == 0 && m.K2 == 0 && m.MHz.empty());
        Check(std::isfinite(m.VelocityFactor.Value));
        return 0;
    }
    const TRange &vf = m.VelocityFactor;
    Check(vf.Value >= CableMeasureLimits::LowestVelocityFactor && vf.Value <= CableMeasureLimits::HighestVelocityFactor);
    Check(std::isfinite(vf.Lowest) && std::isfinite(vf.Highest) && vf.Lowest <= vf.Highest);
    Check(m.Frequencies > 0);
    Check(m.EffectiveVelocityFactor.size() == m.MHz.size());
    for (std::size_t k = 0; k < m.MHz.size(); ++k)
        Check(Positive(m.MHz[k]) && std::isfinite(m.EffectiveVelocityFactor[k]));
    if (m.HasImpedance) {
        Check(open && shorted);
        Check(Positive(m.Impedance.Value) && std::isfinite(m.Impedance.Lowest) && std::isfinite(m.Impedance.Highest));
        Check(m.CharacteristicOhms.size() == m.MHz.size() && m.LossDbPer100Ft.size() == m.MHz.size());
        for (std::size_t k = 0; k < m.MHz.size(); ++k)
            Check(Finite(m.CharacteristicOhms[k]) && std::isfinite(m.LossDbPer100Ft[k]));
    }
    if (m.HasLoss)
        Check(m.HasImpedance && Positive(m.K1) && std::isfinite(m.K2) && m.K2 >= 0);
    else
        Check(m.K1 == 0 && m.K2 == 0);
    return 0;
}
