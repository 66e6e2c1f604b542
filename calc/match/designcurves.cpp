/*
 * Samples a design over its frequency span into vectors that share one index, so that entry i of
 * each filled vector belongs to the same frequency. WorkOutCurves first settles the frequencies
 * and loads, from the measurement or from the one typed load, then derives reflections and SWR
 * from them. MatchedInput turns one solution's reflections back into a measurement, and needs the
 * curves worked out from the same outcome.
 */
#include "calc/match/designcurves.h"

#include "calc/core/constants.h"
#include "calc/core/frequencies.h"
#include "calc/load/measuredload.h"
#include "calc/core/vectorstate.h"

std::vector<double> MeasuredFrequencies(const TMeasurement &measurement, double f0MHz, const TFrequencyRange &span)
{
    std::vector<double> frequencies;
    if (!PositiveFinite(f0MHz))
        return frequencies;
    // An f0 outside the measurement counts as placed from the start, so neither the loop nor the
    // step after it adds it.
    const bool reachesF0 = LoadAt(measurement, f0MHz).Kind != TLoadKind::OutsideSpan;
    bool f0Placed = !reachesF0;
    // Dropping a value that does not exceed the last one keeps the order strict even where points
    // repeat.
    const auto add = [&](double mhz) {
        if (frequencies.empty() || mhz > frequencies.back())
            frequencies.push_back(mhz);
    };
    // Merges f0 into the points in one pass: with points 14.0 and 14.2 and f0 at 14.1, the first
    // point above f0 is 14.2, so 14.1 goes in just before it.
    for (const double mhz : PointsWithin(measurement, span)) {
        if (!f0Placed && SameFrequency(mhz, f0MHz))
            f0Placed = true;
        else if (!f0Placed && mhz > f0MHz) {
            add(f0MHz);
            f0Placed = true;
        }
        add(mhz);
    }
    // Still unplaced when no point in the span matches f0 or lies above it, which includes having
    // no points at all.
    if (!f0Placed)
        add(f0MHz);
    return frequencies;
}

TDesignCurves WorkOutCurves(const TDesignOutcome &outcome)
{
    ClearVectorUpperState();
    const TDesignInputs &in = outcome.Inputs;
    TDesignCurves curves;
    const TFrequencyRange span = DesignSpan(in);
    curves.FromMHz = span.FromMHz;
    curves.ToMHz = span.ToMHz;

    if (in.Measurement) {
        for (const double f : MeasuredFrequencies(*in.Measurement, in.FreqMHz, span))
            if (const TMeasuredLoad load = LoadAt(*in.Measurement, f); load.Kind == TLoadKind::Load) {
                // Frequency and load go in together or not at all, which keeps the two vectors in
                // step.
                curves.MHz.push_back(f);
                curves.Loads.push_back(load.Ohms);
            }
        // The measurement's reference need not be Z0: the load's own
        // impedance, seen by a Z0 line, gives its reflection there.
        for (const Complex &load : curves.Loads) {
            curves.Unmatched.push_back(Reflection(load, in.Z0Line.Line.Ohms));
            curves.UnmatchedSwr.push_back(SwrOf(curves.Unmatched.back()));
        }
    } else if (outcome.Solved) {
        curves.MHz = EvenlySpaced(span.FromMHz, span.ToMHz, Tuning::CurvePoints);
        // Repeating the typed load at each frequency lets the loop below treat both kinds of
        // design alike.
        curves.Loads.assign(curves.MHz.size(), Complex(in.RL, in.XL));
    }

    if (outcome.Solved) {
        // Each line's constants once a frequency, for both solutions.
        const TDesignLines lines = DesignLines(in);
        for (std::size_t k = 0; k < curves.Inputs.size(); ++k) {
            curves.Inputs[k].reserve(curves.MHz.size());
            curves.Swr[k].reserve(curves.MHz.size());
        }
        for (std::size_t i = 0; i < curves.MHz.size(); ++i) {
            const TLineAtFrequency z0 = LineAt(lines.Z0, curves.MHz[i]), z1 = LineAt(lines.Z1, curves.MHz[i]);
            for (std::size_t k = 0; k < curves.Inputs.size(); ++k) {
                curves.Inputs[k].push_back(InputReflection(z0, z1, outcome.Solutions[k], curves.Loads[i]));
                curves.Swr[k].push_back(SwrOf(curves.Inputs[k].back()));
            }
        }
    }
    return curves;
}

TMeasurement MatchedInput(const TDesignOutcome &outcome, const TDesignCurves &curves, std::size_t solution)
{
    TMeasurement out;
    out.ReferenceOhms = outcome.Inputs.Z0Line.Line.Ohms;
    // An unknown solution gives a measurement with its reference set but no points.
    if (solution >= curves.Inputs.size())
        return out;
    const std::vector<Complex> &inputs = curves.Inputs[solution];
    for (std::size_t i = 0; i < inputs.size() && i < curves.MHz.size(); ++i)
        if (Finite(inputs[i]))
            out.Points.push_back({curves.MHz[i], inputs[i]});
    return out;
}
