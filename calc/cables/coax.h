#pragma once

#include <array>
#include <cstdint>

// One transmission-line type the user can pick for the Z0 line or the Z1 section.
struct TCoax {
    const char *Name;      // UTF-8, shown in the cable lists
    std::int32_t Impedance; // characteristic impedance, ohms
    double VelocityFactor;  // propagation speed as a fraction of c
};

inline constexpr int CoaxCount = 45;

// Row 0 is the "User defined" sentinel: its -1 values lie below every box's lower
// limit, so loading it leaves the boxes at 1 ohm and 0.10.
extern const std::array<TCoax, CoaxCount> CoaxTable;

// The row at a list's selection index, or nullptr when the index is outside the
// table (a list with no selection reports -1).
const TCoax *CoaxAt(int index) noexcept;
