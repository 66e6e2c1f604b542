#pragma once

#include "calc/designdetails.h"
#include "calc/measuredload.h"
#include "calc/measurement.h"
#include "calc/seriessection.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

// One design: what the user has entered, and everything that follows from it,
// worked out once.

struct TDesignInputs {
    double FreqMHz = 0;
    TWorkingValues Working; // both lines and the load
    std::string Z0Cable;    // the cables' names as the lists show them, UTF-8
    std::string Z1Cable;
    // The measurement the load is read from, and its file's name; none while
    // the load is typed. Working.RL and XL then hold the measured load at
    // the frequency, as the boxes show it, where Load says it can be used.
    std::shared_ptr<const TMeasurement> Measurement;
    std::string MeasurementName;
    // The measured load at the frequency, or why it cannot be used; always a
    // Load while the load is typed.
    TResolvedLoad Load;
};

struct TDesignOutcome {
    TDesignInputs Inputs;
    // The main result: its verdict, n, r and x, and L2 and L1 as it shows
    // them (the principal value, a negative L1 included) when Matched.
    TVerdict Verdict = TVerdict::Refused;
    std::string Error; // the arithmetic error's text
    TSeriesSection Main;
    // Both ways of matching, as lengths that can be cut: where matched, and
    // also where the main result meets an arithmetic error on a load that can
    // be matched.
    bool Solved = false;
    std::array<TDesignSolution, 2> Solutions;
};

// The design's outcome; NoLoad where inputs.Load is not a Load.
TDesignOutcome WorkOutDesign(const TDesignInputs &inputs);

// The Z0 length the main result shows for solution 1 when it differs from
// the one to cut: half a wavelength shorter, negative. None unless Matched.
std::optional<TSectionLength> ShownNegativeL1(const TDesignOutcome &outcome);
