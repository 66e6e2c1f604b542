#pragma once

// Measuring a piece of cable with the analyser: its velocity factor from a
// sweep of it with the far end open or shorted, and, from both sweeps
// together, its impedance and its loss as the matched-loss figures
// k1 sqrt(f) + k2 f (dB per 100 ft, f in MHz) that the line model takes.
//
// With both sweeps the line follows from the open- and short-circuit
// impedances, Zc = sqrt(Zoc Zsc) and tanh(gamma l) = Zsc / Zc (Pozar,
// Microwave Engineering, 4th ed., sec. 2.7; Orfanidis, Electromagnetic Waves
// and Antennas, ch. 11). With one sweep only its resonances are known: the
// input reactance of a line open or shorted at the far end is zero where the
// line is a whole number of quarter waves long.

#include "calc/core/measurement.h"
#include "calc/core/rf.h"

#include <vector>

// The limits the measurement keeps, for the window to quote.
namespace CableMeasureLimits {

// Only the frequencies within the program's band are used: the cable's loss
// figures are for HF, and above it connectors and analysers stop being ideal.
inline constexpr double LowestMHz = ::LowestMHz;
inline constexpr double HighestMHz = ::HighestMHz;

// A reflection larger than this is a calibration or a connection gone wrong.
// Between 1 and this the loss is below what the analyser can tell: such a
// point still gives the phase and the impedance, but not the loss.
inline constexpr double MostReflection = 1.05;

// Two sweeps must share at least this many usable frequencies in the band.
inline constexpr int FewestFrequencies = 5;

// Below this round-trip loss (dB) at the highest frequency, the loss is lost
// in the analyser's error.
inline constexpr double LeastRoundTripLossDb = 0.2;

// The velocity factors a real cable can have.
inline constexpr double LowestVelocityFactor = 0.1;
inline constexpr double HighestVelocityFactor = 1.0;

} // namespace CableMeasureLimits

// Why a measurement gives no result.
enum class TCableRefusal {
    None,
    NoSweep,                  // no sweep given, or one whose reference resistance is not a positive number
    TooFewFrequencies,        // two sweeps share fewer than FewestFrequencies usable frequencies in the
                              // band (a usable one gives a finite line of positive phase and
                              // impedance); one sweep has fewer than two points in it
    ReflectionAboveOne,       // |Gamma| above MostReflection (or not a number) at a point in the band
    PointsTooFarApart,        // neighbouring points lie a quarter wave or more apart in the cable
    TooShortForOneSweep,      // one sweep shows no resonance in the band: measure open and short
    VelocityFactorOutOfRange, // the velocity factor found (or the nominal one given) lies outside
                              // 0.1 to 1: most likely the length is wrong (or zero)
    NoPositiveLoss,           // the cable shows gain (a round trip of LeastRoundTripLossDb or more at
                              // the highest frequency), or the loss fit leaves k1 <= 0
};

// A value and the spread (lowest, highest) of the per-frequency values it is
// taken from.
struct TRange {
    double Value = 0;
    double Lowest = 0;
    double Highest = 0;
};

struct TCableMeasurement {
    TCableRefusal Refusal = TCableRefusal::None;
    bool HasImpedance = false;   // both sweeps: Impedance, CharacteristicOhms and LossDbPer100Ft hold
    bool HasLoss = false;        // both sweeps and a loss large enough to measure: K1 and K2 hold
    bool TooShortForLoss = false; // both sweeps, but the round-trip loss is under LeastRoundTripLossDb
    // The velocity factor of the line without the slowing of its skin
    // effect, as the line model takes it: with both sweeps the median of
    // w l / (c (Im gamma l - Re gamma l)); with one sweep the fit of its
    // resonances, the slowing taken out where three resonances or more allow
    // it. On a refusal for VelocityFactorOutOfRange, Value holds the
    // offending velocity factor.
    TRange VelocityFactor;
    TRange Impedance;            // the high-frequency impedance Z∞ in ohms (median of Re Zc + Im Zc)
    double K1 = 0;               // dB/100 ft/sqrt(MHz), the conductor part of the matched loss
    double K2 = 0;               // dB/100 ft/MHz, the dielectric part, never negative
    int Frequencies = 0;         // how many frequencies (one sweep: resonances) the results rest on
    // Per frequency, for the plots: the frequencies (MHz), the effective
    // velocity factor w l / (c Im gamma l) there and, with both sweeps, the
    // characteristic impedance and the measured matched loss (dB/100 ft).
    // With one sweep, the resonances and the velocity factor each shows.
    std::vector<double> MHz;
    std::vector<double> EffectiveVelocityFactor;
    std::vector<Complex> CharacteristicOhms;
    std::vector<double> LossDbPer100Ft;
};

// Measures lengthMetres of cable (its connectors included) from its open-end
// and/or short-end sweeps taken at its near end (either may be null). The
// nominal velocity factor, the catalogue's for the cable, only helps tell
// which resonance or which half wave is which. On any refusal every other
// field keeps its default, VelocityFactor.Value as noted above.
TCableMeasurement MeasureCable(double lengthMetres, double nominalVelocityFactor, const TMeasurement *open,
                               const TMeasurement *shorted);
