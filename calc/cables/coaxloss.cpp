#include "calc/cables/coaxloss.h"

#include <cmath>
#include <limits>

// Each row: k1 and k2 from an unweighted least-squares fit of
// k1 sqrt(f) + k2 f (k2 >= 0; "pinned" where the free fit gave k2 < 0 and k2
// was set to 0) to published matched-loss points at or below 100 MHz, for
// new, dry cable at room temperature. The comment gives the basis and the
// sources:
//   exact part   published figures for the part number in the row's name
//                ("derived": only a coefficient set K0/K1/K2 was found for it,
//                evaluated at 1, 10, 50 and 100 MHz and fitted);
//   RG type      a figure for the RG type itself;
//   handbook     an ARRL handbook or ARRL-software figure;
//   family of X  nothing was found for the entry itself; the figures of X, the
//                closest documented line, stand in for it (indicative only).
// Sources:
//   [1]  Belden, Pasternack and Andrew datasheet tables (dB per 100 ft), as
//        transcribed in github.com/stevefalco/tline, cableTypes.cpp, 058184e.
//   [1b] Per-part coefficient sets K0/K1/K2, the same repository at b37cf64.
//   [2]  Matched loss at 100 MHz with each datasheet's revision and URL,
//        github.com/fsclavo/antenna-desk, docs/MATERIALS_REFERENCE.md.
//   [4]  Belden 1694A at 270 and 1000 MHz, github.com/herereadthis/timballisto,
//        docs/antennas.md.
//   [5]  Santa Clara County ARES/RACES, "Coaxial Cable" (Belden 9913).
//   [6]  ARRL TLW "300-ohm tubular" at 28 MHz, quoted by T. Rauch W8JI,
//        TowerTalk, 13 June 2004.
//   [7]  Two-wire line theory for copper: R = Rs / (pi a) (Pozar, Microwave
//        Engineering, Table 2.1) with the exact proximity correction.
// ReadsLowBelow5MHz: the fit's worst misfit against a published point at
// 1 to 5 MHz is more than 20 % low (9913: -0.081 dB at 5 MHz, -20.2 %); the
// misfit is given on those rows.

namespace {

constexpr TCableLoss Fit(double k1, double k2)
{
    return {true, k1, k2, false};
}

constexpr TCableLoss FitReadingLow(double k1, double k2)
{
    return {true, k1, k2, true};
}

constexpr TCableLoss NoFigure{};

} // namespace

const std::array<TCableLoss, CoaxCount> CoaxLossTable{{
    NoFigure,                         //  0 User defined
    Fit(0.1821, 0.00055),             //  1 RG-6: family of RG-6 (Belden 1694A), [2][4]; fitted 100-1000 MHz
    Fit(0.2725, 0.00369),             //  2 RG-8X (9258): exact part, [1][2]
    Fit(0.1828, 0.00062),             //  3 RG-8 (8237): exact part, [1][2]
    Fit(0.1828, 0.00062),             //  4 RG-8 (8214): family of Belden 8237, [1]
    Fit(0.1841, 0.00147),             //  5 RG-8A (9251): exact part (derived), [1b]
    Fit(0.1641, 0.00260),             //  6 RG-9 (8242): family of RG-214/U (Belden 8268), [1b][2]
    Fit(0.1641, 0.00260),             //  7 RG-9A: family of RG-214/U (Belden 8268), [1b][2]
    Fit(0.1641, 0.00260),             //  8 RG-9B: family of RG-214/U (Belden 8268), [1b][2]
    Fit(0.1979, 0.00084),             //  9 RG-11 (8238): exact part (derived), [1b]
    FitReadingLow(0.1294, 0.0),       // 10 RG-11 (8213): exact part, [1][2]; k2 pinned; -35 % at 1 MHz
    Fit(0.1953, 0.00012),             // 11 RG-11A (8261): exact part, [1]
    Fit(0.1953, 0.00012),             // 12 RG-12: family of RG-11A (Belden 8261), [1]
    Fit(0.1953, 0.00012),             // 13 RG-12A: family of RG-11A (Belden 8261), [1]
    Fit(0.0724, 0.00276),             // 14 RG-17: family of RG-218/U (Pasternack), [1]; 50 and 100 MHz only
    Fit(0.0724, 0.00276),             // 15 RG-17A: family of RG-218/U (Pasternack), [1]; 50 and 100 MHz only
    Fit(0.3186, 0.00487),             // 16 RG-55: family of RG-58 (Belden 8240), [1b]
    Fit(0.3985, 0.00916),             // 17 RG-55A: family of RG-58C (Belden 8262), [1b]
    Fit(0.3186, 0.00487),             // 18 RG-55B: family of RG-58 (Belden 8240), [1b]
    Fit(0.3186, 0.00487),             // 19 RG-58 (8240): exact part (derived), [1b]
    Fit(0.4532, 0.00890),             // 20 RG-58A (8259): exact part, [1]
    Fit(0.3998, 0.00509),             // 21 RG-58A (8219): exact part, [1][2]
    Fit(0.3186, 0.00487),             // 22 RG-58B: family of RG-58 (Belden 8240), [1b]
    Fit(0.3985, 0.00916),             // 23 RG-58C (8262): exact part (derived), [1b]
    FitReadingLow(0.3406, 0.0),       // 24 RG-59 (8241): exact part (derived), [1b]; k2 pinned; -44 % at 1 MHz
    FitReadingLow(0.3019, 0.0),       // 25 RG-59 (8212): exact part, [1]; k2 pinned; -50 % at 1 MHz
    FitReadingLow(0.3419, 0.0),       // 26 RG-59B (8263): exact part, [1]; k2 pinned; -43 % at 1 MHz
    Fit(0.2707, 0.0),                 // 27 RG-62 (8254): family of RG-62A (Belden 9269), [1]; k2 pinned
    Fit(0.2707, 0.0),                 // 28 RG-62 (foam): family of RG-62A (Belden 9269), [1]; k2 pinned
    Fit(0.2707, 0.0),                 // 29 RG-62A (9228): family of RG-62A (Belden 9269), [1]; k2 pinned
    Fit(0.2707, 0.0),                 // 30 RG-62B (8255): family of RG-62A (Belden 9269), [1]; k2 pinned
    NoFigure,                         // 31 RG-133A: unknown
    FitReadingLow(0.1675, 0.00226),   // 32 RG-213 (8267): exact part, [1][2]; fitted 10-100 MHz; -37 % at 1 MHz
    FitReadingLow(0.1675, 0.00226),   // 33 RG-215: family of RG-213 (Belden 8267), [1]; -37 % at 1 MHz
    Fit(0.1953, 0.00012),             // 34 RG-216 (9850): family of RG-11A (Belden 8261), [1]
    Fit(0.0724, 0.00276),             // 35 RG-218 (ex RG-17): RG type (Pasternack RG-218/U), [1]
    FitReadingLow(0.1427, 0.0),       // 36 9913 (Belden): exact part, [1][2][5]; k2 pinned; -20 % at 5 MHz
    Fit(0.1383, 0.00008),             // 37 9914 (Belden): exact part (derived), [1b]
    FitReadingLow(0.1493, 0.0),       // 38 9914F: family of Radioware RF-9914F, [1b]; k2 pinned; -51 % at 1 MHz
    Fit(0.0641, 0.00020),             // 39 Hardline (50 ohm): family of 1/2-in LDF4-50A, [1][2]
    NoFigure,                         // 40 Hardline (75 ohm): unknown
    NoFigure,                         // 41 Twin lead (75 ohm): unknown
    Fit(0.0958, 0.00072),             // 42 Twin lead (300 ohm): handbook (300-ohm tubular), [6][1b]
    Fit(0.0362, 0.0),                 // 43 Open wire (1/2"): family: theory, #12 Cu at 0.5-in centres, [7][1]
    Fit(0.0250, 0.0),                 // 44 Open wire (1"): family: theory, 0.83-in Cu tubes at 1-in centres, [7]
}};

const TCableLoss *CoaxLossAt(int index) noexcept
{
    if (index < 0 || index >= CoaxCount)
        return nullptr;
    return &CoaxLossTable[static_cast<std::size_t>(index)];
}

double MatchedLossDbPer100Ft(const TCableLoss &loss, double mhz) noexcept
{
    if (!loss.Known)
        return std::numeric_limits<double>::quiet_NaN();
    // The conductors' loss follows their surface resistance, which grows as
    // sqrt(f); the dielectric's follows G = omega C tan(delta), which grows as
    // f (Pozar, Microwave Engineering, 4th ed., secs. 1.7 and 2.7).
    return loss.K1 * std::sqrt(mhz) + loss.K2 * mhz;
}
