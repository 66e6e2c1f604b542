// The band design's search from any input at all, beyond what the window's
// boxes allow and, with "boxes", inside them: the load across the bands, the
// Bode-Fano limit and the search through lossless or lossy lines either
// refuse their inputs or give figures that keep their promises (finite
// lengths inside the box, finite frequencies inside the bands, each band's
// own worst, no figure that is not a number, a grid within its memory), and
// never crash, hang or leak. A search whose grid would take longer than an
// input may (several bands far apart, whose step the highest sets) has its
// plan checked and is not run: the benchmark times those.
//
// The input is lines of words, each a setting, then the load:
//   boxes                      every value taken into the range of its box
//   band LOWER UPPER           a band, MHz (at most eleven; several are designed for at once)
//   grid BYTES                 the most the search's grid may hold at once
//   z0 OHMS VF [K1 K2]         the Z0 line, with a loss figure where K1 and K2 are given
//   goal GOAL LIMIT LONGEST    0, 1 or 2; the SWR limit; the longest section (wavelengths)
//   lossy                      searched through the lines' loss figures
//   cable OHMS VF [K1 K2]      a Z1 line (at most two)
//   typed R X                  a typed load
// and from the first other line on, the load as a Touchstone file.
#include "calc/band/bandsearch.h"
#include "calc/band/bodefano.h"
#include "calc/band/searchkey.h"
#include "calc/cables/linechoice.h"
#include "fuzzinput.h"
#include "touchstone/touchstone.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

using namespace FuzzInput;

namespace {

constexpr std::size_t MostCables = 2;
// One more than a set may hold, to be refused.
constexpr std::size_t MostBandLines = BandTuning::MostBands + 1;
// The grid's memory never above the program's own.
constexpr double MostGridBytes = double(BandTuning::GridBytes);
// The grid's cells times its samples a search may run through here (a few
// tenths of a second under the sanitizers).
constexpr double MostGridWork = 5e7;

struct TInput {
    std::vector<TFrequencyRange> Bands;
    TBandSearchSettings Settings;
    bool Lossy = false;
    std::vector<TLine> Cables;
    std::optional<Complex> Typed;
    std::string_view Touchstone;
};

TLine LineOf(const std::vector<std::string> &words, bool boxes)
{
    TLine line{Number(words, 1, 75), Number(words, 2, 0.66), {}};
    if (words.size() >= 5)
        line.Loss = {true, Number(words, 3, 0), Number(words, 4, 0), false};
    if (boxes) {
        line.Ohms = Within(line.Ohms, 1, 600);
        line.VelocityFactor = Within(line.VelocityFactor, 0.1, 1);
        line.Loss.K1 = Within(line.Loss.K1, 0, 10);
        line.Loss.K2 = Within(line.Loss.K2, 0, 0.1);
    }
    return line;
}

TInput Read(std::string_view bytes)
{
    TInput in;
    const std::vector<std::string_view> lines = Lines(bytes);
    std::size_t k = 0;
    bool boxes = false;
    TLine z0{50, 0.66, {}};
    for (; k < lines.size(); ++k) {
        const std::vector<std::string> words = Words(lines[k]);
        const std::string key = words.empty() ? std::string() : words.front();
        if (key == "boxes") {
            boxes = true;
        } else if (key == "band") {
            TFrequencyRange band{Number(words, 1, 7), Number(words, 2, 7.3)};
            if (boxes)
                band = {Within(band.FromMHz, LowestMHz, HighestMHz), Within(band.ToMHz, LowestMHz, HighestMHz)};
            if (in.Bands.size() < MostBandLines)
                in.Bands.push_back(band);
        } else if (key == "grid") {
            const double bytes = Number(words, 1, MostGridBytes);
            in.Settings.GridBytes = static_cast<std::size_t>(std::isfinite(bytes) && bytes > 0
                                                                 ? std::min(bytes, MostGridBytes)
                                                                 : MostGridBytes);
        } else if (key == "z0") {
            z0 = LineOf(words, boxes);
        } else if (key == "goal") {
            const double goal = Number(words, 1, 0);
            in.Settings.Goal = goal == 1 ? TBandGoal::MostUnderLimit
                               : goal == 2 ? TBandGoal::MostPower
                                           : TBandGoal::LowestWorstSwr;
            in.Settings.SwrLimit = Number(words, 2, 2);
            in.Settings.LongestWavelengths = Number(words, 3, 1);
            if (boxes) {
                in.Settings.SwrLimit = Within(in.Settings.SwrLimit, 1.1, 5);
                in.Settings.LongestWavelengths =
                    Within(in.Settings.LongestWavelengths, BandTuning::ShortestLongest, BandTuning::LongestLongest);
            }
        } else if (key == "lossy") {
            in.Lossy = true;
        } else if (key == "cable") {
            if (in.Cables.size() < MostCables)
                in.Cables.push_back(LineOf(words, boxes));
        } else if (key == "typed") {
            Complex load(Number(words, 1, 100), Number(words, 2, 0));
            if (boxes)
                load = {Within(load.real(), 10, 600), Within(load.imag(), -600, 600)};
            in.Typed = load;
        } else {
            break;
        }
    }
    in.Settings.Z0 = z0.Ohms;
    in.Settings.VF0 = z0.VelocityFactor;
    if (in.Lossy)
        in.Settings.Loss0 = z0.Loss;
    if (in.Cables.empty())
        in.Cables.push_back({75, 0.75, {}});
    if (in.Bands.empty())
        in.Bands.push_back({7, 7.3});
    in.Touchstone = After(bytes, k);
    return in;
}

bool NotNaN(double value)
{
    return !std::isnan(value);
}

// A length as the window shows it: finite and not negative.
void CheckLength(const TSectionLength &length)
{
    for (const double v : {length.Metres, length.Feet, length.Degrees, length.Wavelengths})
        Check(std::isfinite(v) && v >= 0);
}

void CheckSamples(const TBandSamples &samples)
{
    Check(ValidBandSamples(samples));
    for (const TBandSample &s : samples.Even)
        Check(std::isfinite(s.MHz) && s.MHz >= samples.LowerMHz && s.MHz <= samples.UpperMHz && Finite(s.Ohms));
    for (const TBandSample &s : samples.Measured)
        Check(std::isfinite(s.MHz) && s.MHz >= samples.LowerMHz && s.MHz <= samples.UpperMHz && Finite(s.Ohms));
}

void CheckLimit(const TBodeFano &limit)
{
    Check(std::isfinite(limit.Q) && limit.Q >= 0);
    if (limit.Case == TBodeFanoCase::Applies) {
        Check(limit.Q >= BodeFanoTuning::LowestQ);
        Check(std::isfinite(limit.MinSwr) && limit.MinSwr >= 1);
        Check(limit.MinReflection >= 0 && limit.MinReflection < 1);
    }
}

// Within the set: from the lowest band's lower edge to the highest's upper.
bool InSet(double mhz, const TBandSet &set)
{
    return std::isfinite(mhz) && mhz >= set.Bands.front().LowerMHz && mhz <= set.Bands.back().UpperMHz;
}

// Each band's own worst: as many as there are bands, none above the worst over all.
void CheckEachBand(const std::vector<double> &each, double worst, const TBandSet &set)
{
    Check(each.size() == set.Bands.size());
    for (const double swr : each)
        Check(NotNaN(swr) && swr >= 1 && swr <= worst);
}

void CheckRow(const TBandDesignRow &row, const TBandSet &set, const TBandSearchSettings &settings)
{
    const double longest = 2 * std::acos(-1.0) * settings.LongestWavelengths;
    Check(row.Angles.Theta2 >= 0 && row.Angles.Theta2 <= longest);
    Check(row.Angles.Theta1 >= 0 && row.Angles.Theta1 <= longest);
    CheckLength(row.L2);
    CheckLength(row.L1);
    const TBandScore &score = row.Score;
    Check(NotNaN(score.WorstSwr) && score.WorstSwr >= 1);
    Check(InSet(score.WorstMHz, set));
    Check(score.ShareUnder >= 0 && score.ShareUnder <= 1 + 1e-12);
    CheckEachBand(score.BandWorstSwr, score.WorstSwr, set);
    Check(NotNaN(score.WorstLossDb) && score.WorstLossDb >= 0);
    if (!row.Loss)
        return;
    const TBandLoss &loss = *row.Loss;
    Check(NotNaN(loss.WorstSwr) && loss.WorstSwr >= 1);
    Check(std::isfinite(loss.WorstMHz));
    Check(loss.ShareUnder >= 0 && loss.ShareUnder <= 1 + 1e-12);
    CheckEachBand(loss.BandWorstSwr, loss.WorstSwr, set);
    Check(!loss.CentreLossDb || NotNaN(*loss.CentreLossDb));
    Check(!loss.WorstLossDb || (NotNaN(*loss.WorstLossDb) && *loss.WorstLossDb >= -1e-9));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const TInput in = Read(std::string_view(reinterpret_cast<const char *>(data), size));

    std::optional<TMeasurement> measurement;
    if (!in.Typed) {
        try {
            measurement = ParseTouchstone(in.Touchstone, "fuzz.s1p", 1);
        } catch (const ETouchstoneError &) {
            return 0;
        }
        for (const TFrequencyRange &band : in.Bands)
            CheckLimit(BodeFanoLimit(*measurement, band.FromMHz, band.ToMHz));
    }
    const TBandSetOutcome resolved =
        ResolveBandSet(measurement ? &*measurement : nullptr, in.Typed.value_or(Complex()), in.Bands);
    if (resolved.Problem != TBandLoadProblem::None) {
        Check(resolved.Set.Bands.empty() && !ValidBandSet(resolved.Set));
        Check(resolved.FailedBand < in.Bands.size() || in.Bands.size() > std::size_t(BandTuning::MostBands));
        return 0;
    }
    const TBandSet &set = resolved.Set;
    Check(ValidBandSet(set) && set.Bands.size() == in.Bands.size());
    for (const TBandSamples &samples : set.Bands)
        CheckSamples(samples);

    TBandCandidates candidates;
    std::size_t cables = 0;
    for (const TLine &line : in.Cables) {
        const TBandCandidates one = SingleCandidate(
            in.Settings.Z0, line.Loss.Known ? MeasuredLine(line, 1) : UserDefinedLine(line.Ohms, line.VelocityFactor));
        candidates.Groups.insert(candidates.Groups.end(), one.Groups.begin(), one.Groups.end());
        candidates.SameAsZ0.insert(candidates.SameAsZ0.end(), one.SameAsZ0.begin(), one.SameAsZ0.end());
        cables += one.Groups.size();
    }
    if (in.Lossy && in.Settings.Loss0.Known)
        candidates = SplitByLossFigure(candidates);

    // The grid of settings the search takes: a step of at most 2 degrees at
    // the highest frequency, the whole box, and no more memory than it is
    // given (three rows at the least). Settings it refuses are refused below.
    if (CheckBandSearch(set, in.Settings, candidates) == TBandSearchProblem::None) {
        const TBandGridPlan plan = BandGridPlan(set, in.Settings);
        const double longest = 2 * std::acos(-1.0) * std::clamp(in.Settings.LongestWavelengths,
                                                                 BandTuning::ShortestLongest, BandTuning::LongestLongest);
        Check(plan.Cells >= 2 && plan.StepRadians > 0);
        Check(plan.StepRadians * set.HighestMHz() / set.ReferenceMHz() * 180 / std::acos(-1.0) <=
              BandTuning::GridStepDegrees * (1 + 1e-9));
        Check(double(plan.Cells - 1) * plan.StepRadians >= longest * (1 - 1e-9));
        Check(plan.Bytes <= std::max(in.Settings.GridBytes, 3 * plan.Width * 2 * sizeof(double)));
        const double gridSamples = double(set.Bands.size()) *
                                   double((BandTuning::EvenSamples - 1) / BandSearch::GridStride(set) + 1);
        if (double(plan.Cells) * double(plan.Cells) * gridSamples *
                double(std::max<std::size_t>(candidates.Groups.size(), 1)) >
            MostGridWork)
            return 0;
    }

    const std::atomic<bool> cancel{false};
    const std::optional<TBandDesignResult> result = RunBandDesign(set, in.Settings, candidates, cancel);
    Check(result.has_value());
    if (result->Problem != TBandSearchProblem::None) {
        Check(result->Rows.empty());
        return 0;
    }
    Check(result->Rows.size() == cables);
    for (const TBandDesignRow &row : result->Rows)
        CheckRow(row, set, in.Settings);
    return 0;
}
