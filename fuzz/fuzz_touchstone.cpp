// Any bytes at all: the reader either gives a measurement that keeps its
// promises or throws ETouchstoneError, and never crashes, hangs or leaks. What
// it reads is written and read back to the same values.
#include "calc/load/measuredload.h"
#include "fuzzinput.h"
#include "touchstone/touchstone.h"

#include <cmath>
#include <cstdint>
#include <string_view>

using FuzzInput::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    // The name's port count varies with the first byte: none, 1, or 2.
    const std::optional<int> ports = size == 0 || data[0] % 3 == 0 ? std::nullopt
                                     : std::optional<int>(data[0] % 3);
    TMeasurement m;
    try {
        m = ParseTouchstone(bytes, "fuzz.s1p", ports);
    } catch (const ETouchstoneError &) {
        return 0;
    }

    Check(m.ReferenceOhms > 0 && std::isfinite(m.ReferenceOhms));
    Check(!m.Points.empty());
    for (std::size_t i = 0; i < m.Points.size(); ++i) {
        const auto &p = m.Points[i];
        Check(std::isfinite(p.MHz) && p.MHz >= 0);
        Check(std::isfinite(p.Gamma.real()) && std::isfinite(p.Gamma.imag()));
        Check(i == 0 || p.MHz > m.Points[i - 1].MHz);
        Check(LoadAt(m, p.MHz).Kind != TLoadKind::OutsideSpan);
        if (i > 0)
            Check(LoadAt(m, (p.MHz + m.Points[i - 1].MHz) / 2).Kind != TLoadKind::OutsideSpan);
    }

    const TMeasurement back = ParseTouchstone(WriteTouchstone(m, {"fuzz"}), "back.s1p", 1);
    Check(back.ReferenceOhms == m.ReferenceOhms);
    Check(back.Points.size() == m.Points.size());
    for (std::size_t i = 0; i < m.Points.size(); ++i) {
        Check(back.Points[i].MHz == m.Points[i].MHz);
        Check(back.Points[i].Gamma == m.Points[i].Gamma);
    }
    return 0;
}
