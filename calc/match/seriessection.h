#pragma once

#include <array>
#include <stdexcept>

// Inputs of the calculation: ohms, and velocity factors as fractions of c.
struct TWorkingValues {
    double Z0 = 0;  // feed line and section l1
    double Z1 = 0;  // section l2
    double RL = 0;  // load resistance
    double XL = 0;  // load reactance
    double VF0 = 0; // velocity factor of the Z0 line
    double VF1 = 0; // velocity factor of the Z1 line
};

// Values derived by the calculation: the normalised impedances and the two
// section lengths in metres (L2 next to the feed line, L1 next to the load).
struct TSeriesSection {
    double n = 0;
    double r = 0;
    double x = 0;
    double L1 = 0;
    double L2 = 0;
};

// The main result's verdict: the lengths, the refusal, or an arithmetic error
// raised the way a trapping floating-point unit would; or, for a measured
// load, no load that can be used at the frequency.
enum class TVerdict { Matched, Refused, ArithmeticError, NoLoad };

// The arithmetic error of TMatch::Error, for whoever raises it: what() is
// "Division by zero" for x/0 with x != 0 and "Invalid floating point
// operation" for 0/0, as a trapping floating-point unit would report them.
class EArithmeticError : public std::domain_error {
public:
    using std::domain_error::domain_error;
};

// Electrical lengths of the two sections for one way of matching, in radians,
// each in [0, pi): Theta2 of the Z1 section next to the feed line, Theta1 of
// the Z0 section next to the load. Adding half a turn to either gives the same
// match, so these are the shortest lengths that can be cut; a length within
// Tuning::WholeHalfWaves of a whole number of half waves is 0.
struct TSectionAngles {
    double Theta2 = 0;
    double Theta1 = 0;
};

// The two ways of matching: [0] takes tan(b l2) = +sqrt(t), the result the
// main calculation shows; [1] takes tan(b l2) = -sqrt(t).
using TMatchingAngles = std::array<TSectionAngles, 2>;

// Everything the matching gives, raising nothing.
struct TMatch {
    // n, r and x always; L2 and L1, the main result, only when Verdict is Matched.
    TSeriesSection Main;
    TVerdict Verdict = TVerdict::Refused;
    // The arithmetic error's text, where Verdict is ArithmeticError.
    const char *Error = nullptr;
    // Whether both ways of matching exist: when matched, and also where the
    // main result's formula meets a zero divisor on a load that can be
    // matched (a matched load, a quarter-wave section).
    bool Solvable = false;
    TMatchingAngles Angles; // only where Solvable
};

TMatch Match(const TWorkingValues &in, double freqMHz);

// An angle in [0, pi) as the main result shows it, in (-pi/2, pi/2]: a length
// beyond a quarter wave is given as the negative one half a wave shorter.
double PrincipalAngle(double theta) noexcept;
