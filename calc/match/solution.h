#pragma once

#include "calc/cables/lossyline.h"
#include "calc/core/rf.h"
#include "calc/match/seriessection.h"

#include <vector>

// What a builder needs before cutting cable: both ways of matching, each
// length in the units a builder measures in, and what the feed line sees
// through them at any frequency.

// One section's length four ways.
struct TSectionLength {
    double Metres = 0;
    double Feet = 0;
    double Degrees = 0;     // electrical length
    double Wavelengths = 0; // fraction of a wavelength in that line
};

// A section of electrical length theta (radians) at freqMHz in a line of
// velocity factor vf.
TSectionLength SectionLength(double theta, double freqMHz, double vf);

// One way of matching, as lengths that can be cut (each angle in [0, pi)).
struct TDesignSolution {
    TSectionAngles Angles;
    TSectionLength L2; // Z1 section, next to the feed line
    TSectionLength L1; // Z0 section, next to the load
};

// One way of matching from its angles.
TDesignSolution DesignSolution(const TSectionAngles &angles, const TWorkingValues &in,
                               double freqMHz);

// The reflection the Z0 feed line sees at freqMHz with `load` (ohms) at the
// far end of the sections, their lengths fixed and the lines lossless;
// `lines` gives Z0, Z1, VF0 and VF1. Not finite where the lines turn the load
// into no finite impedance.
Complex InputReflection(const TWorkingValues &lines, const TDesignSolution &solution, Complex load,
                        double freqMHz);

// The two lines of a design as its views take them: the Z0 line (the feed
// line and the section next to the load) and the Z1 line, each lossless or
// with its loss figure.
struct TDesignLines {
    TLine Z0;
    TLine Z1;
};

// The same through lines with loss: the lossy line equation where a line has
// a loss figure, against the Z0 line's nominal impedance; exactly the
// lossless reflection above where neither has one.
Complex InputReflection(const TDesignLines &lines, const TDesignSolution &solution, Complex load,
                        double freqMHz);

// The same with both lines' constants at the frequency worked out already,
// for several solutions or loads there: z0 and z1 from LineAt().
Complex InputReflection(const TLineAtFrequency &z0, const TLineAtFrequency &z1, const TDesignSolution &solution,
                        Complex load);
