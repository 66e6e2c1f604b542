#include "calc/band/bandsearch.h"

#include "calc/band/losslessview.h"
#include "calc/band/lossyview.h"
#include "calc/core/constants.h"
#include "calc/core/vectorstate.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

using namespace BandKernel;
using namespace BandTuning;
using namespace BandSearch;

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Infinity = std::numeric_limits<double>::infinity();

bool ValidLongest(double wavelengths)
{
    return wavelengths >= ShortestLongest && wavelengths <= LongestLongest;
}

bool ValidLimit(double swr)
{
    return Finite(swr) && swr > 1;
}

// A line the search can take, its loss figure included.
bool SearchableLine(const TLine &line)
{
    return ValidLine(line) && ValidLoss(line.Loss);
}

struct TCandidate {
    TBandAngles Angles;
    TKey Key;
};

// Whether a is the better design: by the order, then the shorter sections.
bool BetterCandidate(const TCandidate &a, const TCandidate &b, TOrder order)
{
    if (Better(a.Key, b.Key, order))
        return true;
    if (Better(b.Key, a.Key, order))
        return false;
    return a.Angles.Theta2 + a.Angles.Theta1 < b.Angles.Theta2 + b.Angles.Theta1;
}

// The search's working state: the prepared band (lossless or lossy, each
// with its Evaluate()), the box, the cancel flag.
template <class TPrep>
class TSearch {
public:
    // With `measured`, designs are compared on every sample, else on the
    // even samples alone.
    TSearch(const TPrep &prepared, TOrder order, bool measured, const std::atomic<bool> &cancel)
        : P(prepared), Order(order), Measured(measured), Cancel(cancel)
    {
    }

    bool Cancelled() const
    {
        return Cancel.load(std::memory_order_relaxed);
    }

    TCandidate At(double t2, double t1) const
    {
        t2 = std::clamp(t2, 0.0, P.Longest);
        t1 = std::clamp(t1, 0.0, P.Longest);
        return {{t2, t1}, Evaluate(P, t2, t1, Measured)};
    }

    bool IsBetter(const TCandidate &a, const TCandidate &b) const
    {
        return BetterCandidate(a, b, Order);
    }

    // Nelder-Mead in the plane, on comparisons alone (J. A. Nelder and R.
    // Mead, "A simplex method for function minimization", Computer Journal 7,
    // 1965; the steps as in Lagarias et al., SIAM J. Optim. 9, 1998): from a
    // right triangle of legs `step` at the start, until the triangle is
    // smaller than AngleTolerance. Points outside the box are taken to its
    // edge.
    TCandidate Simplex(const TCandidate &start, double step) const
    {
        std::array<TCandidate, 3> v{start, At(start.Angles.Theta2 + step, start.Angles.Theta1),
                                    At(start.Angles.Theta2, start.Angles.Theta1 + step)};
        // At the box's far edge the legs point back inside.
        if (v[1].Angles.Theta2 == start.Angles.Theta2)
            v[1] = At(start.Angles.Theta2 - step, start.Angles.Theta1);
        if (v[2].Angles.Theta1 == start.Angles.Theta1)
            v[2] = At(start.Angles.Theta2, start.Angles.Theta1 - step);
        const auto order = [this](const TCandidate &a, const TCandidate &b) { return IsBetter(a, b); };
        for (int steps = 0; steps < SimplexSteps; ++steps) {
            if (Cancelled())
                break;
            std::sort(v.begin(), v.end(), order);
            const double size = std::max({std::abs(v[1].Angles.Theta2 - v[0].Angles.Theta2),
                                          std::abs(v[1].Angles.Theta1 - v[0].Angles.Theta1),
                                          std::abs(v[2].Angles.Theta2 - v[0].Angles.Theta2),
                                          std::abs(v[2].Angles.Theta1 - v[0].Angles.Theta1)});
            if (size < AngleTolerance)
                break;
            const double c2 = (v[0].Angles.Theta2 + v[1].Angles.Theta2) / 2;
            const double c1 = (v[0].Angles.Theta1 + v[1].Angles.Theta1) / 2;
            const auto along = [&](double t) {
                return At(c2 + t * (v[2].Angles.Theta2 - c2), c1 + t * (v[2].Angles.Theta1 - c1));
            };
            const TCandidate reflected = along(-1);
            if (IsBetter(reflected, v[0])) {
                const TCandidate expanded = along(-2);
                v[2] = IsBetter(expanded, reflected) ? expanded : reflected;
                continue;
            }
            if (IsBetter(reflected, v[1])) {
                v[2] = reflected;
                continue;
            }
            const bool outside = IsBetter(reflected, v[2]);
            const TCandidate contracted = along(outside ? -0.5 : 0.5);
            if (outside ? !IsBetter(reflected, contracted) : IsBetter(contracted, v[2])) {
                v[2] = contracted;
                continue;
            }
            for (std::size_t k = 1; k < v.size(); ++k)
                v[k] = At((v[0].Angles.Theta2 + v[k].Angles.Theta2) / 2, (v[0].Angles.Theta1 + v[k].Angles.Theta1) / 2);
        }
        std::sort(v.begin(), v.end(), order);
        return v[0];
    }

    // A compass search to finish: the eight neighbours at a step that halves
    // whenever none of them is better and doubles again (up to the first)
    // whenever one is (Kolda, Lewis and Torczon, "Optimization by direct
    // search", SIAM Review 45, 2003, whose step may expand after a success).
    // It moves along a ridge where the simplex has collapsed across it, at
    // most CompassSteps times: a ridge walked at a fixed small step took
    // millions.
    TCandidate Compass(TCandidate best, double step) const
    {
        static constexpr std::array<std::array<double, 2>, 8> directions{
            {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};
        const double largest = step;
        for (int steps = 0; steps < CompassSteps && step >= AngleTolerance && !Cancelled(); ++steps) {
            TCandidate next = best;
            for (const auto &d : directions) {
                const TCandidate c = At(best.Angles.Theta2 + d[0] * step, best.Angles.Theta1 + d[1] * step);
                if (IsBetter(c, next))
                    next = c;
            }
            if (IsBetter(next, best)) {
                best = next;
                step = std::min(2 * step, largest);
            } else {
                step /= 2;
            }
        }
        return best;
    }

    // The best of a square of LocalGridSteps steps either way, `step` wide
    // either way, around the centre.
    TCandidate Fine(const TCandidate &centre, double step) const
    {
        TCandidate best = centre;
        const double fine = step / LocalGridSteps;
        for (int a = -LocalGridSteps; a <= LocalGridSteps && !Cancelled(); ++a)
            for (int b = -LocalGridSteps; b <= LocalGridSteps; ++b) {
                const TCandidate c = At(centre.Angles.Theta2 + a * fine, centre.Angles.Theta1 + b * fine);
                if (IsBetter(c, best))
                    best = c;
            }
        return best;
    }

    // The simplex restarted from its own result until a restart gains
    // nothing, then the compass search.
    TCandidate Refine(const TCandidate &start, double step) const
    {
        // The share is a staircase: its best step can be an island too
        // small for the simplex to land on, so a fine grid looks first.
        TCandidate best = Order == TOrder::Share ? Fine(start, step) : start;
        best = Simplex(best, step);
        for (int restart = 0; restart < SimplexRestarts && !Cancelled(); ++restart) {
            const TCandidate again = Simplex(best, step / 4);
            if (!IsBetter(again, best))
                break;
            best = again;
        }
        if (Order == TOrder::Share)
            best = Fine(best, step); // along a sliver of the best share
        return Compass(best, step / 8);
    }

private:
    const TPrep &P;
    TOrder Order;
    bool Measured;
    const std::atomic<bool> &Cancel;
};

// The grid's local optima (no neighbour better), kept best first and at
// least `separation` cells apart, at most `most` of them, gathered a strip
// at a time. A kept optimum hides at most (2 separation - 1)^2 - 1 others, so
// the best most (2 separation - 1)^2 of every strip's optima hold the most
// best of the whole grid: no more are kept between strips.
class TGridOptima {
public:
    TGridOptima(TOrder order, std::size_t most, std::size_t separation)
        : Order(order), Most(most), Separation(separation),
          Kept(most * (2 * separation - 1) * (2 * separation - 1))
    {
    }

    // The optima among rows from to to of the strip the grid holds, whose
    // neighbours it holds as well. False when cancelled.
    bool Gather(const TGrid &grid, std::size_t from, std::size_t to, const std::atomic<bool> &cancel)
    {
        const std::size_t n = grid.Size, width = grid.Width;
        const auto keyAt = [&](std::size_t i, std::size_t m) {
            const std::size_t at = (i - grid.From) * width + m;
            return TKey{grid.Worst2[at], grid.Share.empty() ? 0.0 : grid.Share[at]};
        };
        for (std::size_t i = from; i < to; ++i) {
            if (cancel.load(std::memory_order_relaxed))
                return false;
            for (std::size_t m = 0; m < n; ++m) {
                const TKey key = keyAt(i, m);
                bool optimum = true;
                for (std::size_t di = (i > 0 ? i - 1 : i); optimum && di <= std::min(i + 1, n - 1); ++di)
                    for (std::size_t dm = (m > 0 ? m - 1 : m); dm <= std::min(m + 1, n - 1); ++dm)
                        if ((di != i || dm != m) && Better(keyAt(di, dm), key, Order)) {
                            optimum = false;
                            break;
                        }
                if (!optimum)
                    continue;
                Cells.push_back({i, m, key});
                if (Cells.size() >= 2 * Kept)
                    Trim();
            }
        }
        return true;
    }

    // The optima chosen, best first, as designs of the grid's step.
    std::vector<TCandidate> Chosen(double step)
    {
        Sort();
        std::vector<TCandidate> chosen;
        std::vector<TCell> kept;
        for (const TCell &cell : Cells) {
            if (chosen.size() >= Most)
                break;
            const bool apart = std::all_of(kept.begin(), kept.end(), [&](const TCell &k) {
                const std::size_t di = k.I > cell.I ? k.I - cell.I : cell.I - k.I;
                const std::size_t dm = k.M > cell.M ? k.M - cell.M : cell.M - k.M;
                return std::max(di, dm) >= Separation;
            });
            if (!apart)
                continue;
            kept.push_back(cell);
            chosen.push_back({{static_cast<double>(cell.M) * step, static_cast<double>(cell.I) * step}, {}});
        }
        return chosen;
    }

private:
    struct TCell {
        std::size_t I, M;
        TKey Key;
    };

    void Sort()
    {
        std::sort(Cells.begin(), Cells.end(), [this](const TCell &a, const TCell &b) { return Better(a.Key, b.Key, Order); });
    }

    void Trim()
    {
        Sort();
        Cells.resize(std::min(Cells.size(), Kept));
    }

    TOrder Order;
    std::size_t Most, Separation, Kept;
    std::vector<TCell> Cells;
};

// How the grid is laid for sections up to `longest` radians at the
// reference, on bands whose highest frequency is `ratio` times it: a step
// of at most BandTuning::GridStepDegrees there, and strips of as many rows
// as gridBytes holds.
TBandGridPlan PlanGrid(double longest, double ratio, TBandGoal goal, std::size_t gridBytes)
{
    TBandGridPlan plan;
    const double highest = longest * std::clamp(ratio, 1.0, MostBandRatio) * 180 / Pi;
    const auto steps = std::max(static_cast<std::size_t>(GridSteps),
                                static_cast<std::size_t>(std::ceil(highest / GridStepDegrees - 1e-9)));
    plan.Cells = steps + 1;
    plan.Width = plan.Cells + plan.Cells % 2;
    plan.StepRadians = longest / static_cast<double>(steps);
    const std::size_t rowBytes = plan.Width * sizeof(double) * (goal == TBandGoal::MostUnderLimit ? 2 : 1);
    if (plan.Cells * rowBytes <= gridBytes) {
        plan.RowsHeld = plan.Cells;
        plan.Strips = 1;
    } else {
        plan.RowsHeld = std::max(gridBytes / rowBytes, std::size_t(3));
        const std::size_t inside = plan.RowsHeld - 2;
        plan.Strips = (plan.Cells + inside - 1) / inside;
    }
    plan.Bytes = plan.RowsHeld * rowBytes;
    return plan;
}

// The grid, a strip at a time, and its best valleys: none when cancelled.
template <class TPrep>
std::optional<std::vector<TCandidate>> GridValleys(const TPrep &prepared, TBandGoal goal, const TBandGridPlan &plan,
                                                   const std::atomic<bool> &cancel,
                                                   const std::function<void(double)> &progress)
{
    TGrid grid;
    grid.Size = plan.Cells;
    grid.Width = plan.Width;
    grid.Step = plan.StepRadians;
    const std::size_t n = plan.Cells;
    const std::size_t inside = plan.Strips == 1 ? n : plan.RowsHeld - 2;
    TGridOptima optima(OrderOf(goal), static_cast<std::size_t>(GridCandidates), 3);
    // Room for the largest strip once: a strip that grew its vector would
    // hold two for a moment.
    grid.Worst2.reserve(plan.RowsHeld * plan.Width);
    if (goal == TBandGoal::MostUnderLimit)
        grid.Share.reserve(plan.RowsHeld * plan.Width);
    for (std::size_t strip = 0; strip < plan.Strips; ++strip) {
        const std::size_t from = strip * inside, to = std::min(n, from + inside);
        // A row either side, to tell the strip's optima by.
        grid.From = from > 0 ? from - 1 : 0;
        grid.Rows = std::min(n, to + 1) - grid.From;
        grid.Worst2.assign(grid.Rows * grid.Width, 0.0);
        grid.Share.clear();
        if (goal == TBandGoal::MostUnderLimit)
            grid.Share.assign(grid.Rows * grid.Width, 0.0);
        const auto stripProgress = [&](double f) {
            if (progress)
                progress((static_cast<double>(strip) + f) / static_cast<double>(plan.Strips));
        };
        if (!FillStrip(prepared, goal, grid, cancel, stripProgress) || !optima.Gather(grid, from, to, cancel))
            return std::nullopt;
    }
    return optima.Chosen(plan.StepRadians);
}

// The exact single-frequency matches at frequencies across each band, with
// every whole number of half waves added to either section that the box
// holds: each is a design the optimum may lie near. Each is given to `add`;
// false where it says to stop.
template <class TAdd>
bool ExactMatchSeeds(const TBandSet &set, const TBandSearchSettings &settings, double z1, double longest,
                     const TAdd &add)
{
    const double reference = set.ReferenceMHz();
    for (const TBandSamples &samples : set.Bands) {
        const std::size_t last = samples.Even.size() - 1;
        for (int s = 0; s < SeedFrequencies; ++s) {
            const auto k =
                static_cast<std::size_t>(std::lround(static_cast<double>(last) * s / (SeedFrequencies - 1)));
            const TBandSample &sample = samples.Even[k];
            const TWorkingValues in{settings.Z0, z1, sample.Ohms.real(), sample.Ohms.imag(), settings.VF0,
                                    settings.VF0};
            const TMatch match = Match(in, sample.MHz);
            if (!match.Solvable)
                continue;
            // An angle at this frequency is angle fr / f at the reference,
            // at least 1 / MostBandRatio of it: the box's longest, 4 pi, is
            // at most 4 / toReference half waves here.
            const double toReference = reference / sample.MHz;
            if (!(toReference >= 1 / MostBandRatio && Finite(toReference)))
                continue;
            const int most = static_cast<int>(std::ceil(2 * LongestLongest / toReference));
            for (const TSectionAngles &a : match.Angles)
                for (int n2 = 0; n2 <= most; ++n2) {
                    const double t2 = (a.Theta2 + n2 * Pi) * toReference;
                    if (!(t2 <= longest))
                        break;
                    for (int n1 = 0; n1 <= most; ++n1) {
                        const double t1 = (a.Theta1 + n1 * Pi) * toReference;
                        if (!(t1 <= longest))
                            break;
                        if (!add(TBandAngles{t2, t1}))
                            return false;
                    }
                }
        }
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// The search

TBandSearchProblem CheckBandSearch(const TBandSet &set, const TBandSearchSettings &settings,
                                   const TBandCandidates &candidates)
{
    if (!ValidBandSet(set))
        return TBandSearchProblem::NoSamples;
    bool linesValid = SearchableLine({settings.Z0, settings.VF0, settings.Loss0});
    for (const TBandCableGroup &group : candidates.Groups) {
        linesValid = linesValid && ValidLoss(group.Loss);
        for (const TBandCable &cable : group.Cables) {
            linesValid = linesValid && PositiveFinite(cable.Z1) && ValidVelocityFactor(cable.VF1);
            for (const TLineChoice &line : cable.Lines)
                linesValid = linesValid && ValidLoss(line.Line.Loss);
        }
    }
    if (!linesValid)
        return TBandSearchProblem::BadLine;
    if (!ValidLongest(settings.LongestWavelengths))
        return TBandSearchProblem::BadLongest;
    if (!ValidLimit(settings.SwrLimit))
        return TBandSearchProblem::BadLimit;
    return TBandSearchProblem::None;
}

TBandSearchProblem CheckBandSearch(const TBandSamples &samples, const TBandSearchSettings &settings,
                                   const TBandCandidates &candidates)
{
    return CheckBandSearch(BandSetOf(samples), settings, candidates);
}

TBandGridPlan BandGridPlan(const TBandSet &set, const TBandSearchSettings &settings)
{
    const double longest = LongestRadians(settings.LongestWavelengths);
    const double ratio = set.Bands.empty() ? 1 : set.HighestMHz() / set.ReferenceMHz();
    return PlanGrid(longest, ratio, settings.Goal, settings.GridBytes);
}

namespace {

// The search on bands prepared lossless or lossy, with `measured` where they
// hold measured points between the even samples: none when cancelled, a design with
// an infinite worst SWR where nothing was found, else the design `finish`
// makes of the best angles.
template <class TPrep, class TFinish>
std::optional<TBandGroupDesign> SearchPrepared(const TPrep &prepared, bool measured, const TBandSet &set,
                                               const TBandSearchSettings &settings, double z1Ohms,
                                               const std::atomic<bool> &cancel, const TBandProgress &progress,
                                               const TFinish &finish)
{
    const auto report = [&progress](double fraction) {
        if (progress)
            progress(fraction);
    };
    // The even samples rank the valleys and bring each to its floor; every
    // sample then settles the best of them.
    const TOrder order = OrderOf(settings.Goal);
    const TSearch even(prepared, order, false, cancel);
    const TSearch full(prepared, order, true, cancel);
    const TSearch smooth(prepared, TOrder::SmoothShare, false, cancel);
    const auto ranking = [](const auto &search) {
        return [&search](const TCandidate &a, const TCandidate &b) { return search.IsBetter(a, b); };
    };

    // The whole region on a grid, then its best valleys and the exact
    // matches across the bands, the best MostCandidates of them kept.
    const TBandGridPlan plan = BandGridPlan(set, settings);
    std::optional<std::vector<TCandidate>> valleys =
        GridValleys(prepared, settings.Goal, plan, cancel, [&](double f) { report(GridShare * f); });
    if (!valleys)
        return std::nullopt;
    std::vector<TCandidate> candidates;
    const auto keep = [&](const TBandAngles &angles) {
        if (even.Cancelled())
            return false;
        candidates.push_back(even.At(angles.Theta2, angles.Theta1));
        if (candidates.size() >= 2 * static_cast<std::size_t>(MostCandidates)) {
            std::sort(candidates.begin(), candidates.end(), ranking(even));
            candidates.resize(static_cast<std::size_t>(MostCandidates));
        }
        return true;
    };
    for (const TCandidate &valley : *valleys)
        if (!keep(valley.Angles))
            return std::nullopt;
    if (!ExactMatchSeeds(set, settings, z1Ohms, prepared.Longest, keep))
        return std::nullopt;
    std::sort(candidates.begin(), candidates.end(), ranking(even));
    report(GridShare + SeedShare);

    // The best few, each in a valley of its own, refined on the even samples.
    const double gridStep = plan.StepRadians;
    const auto distinct = [](const std::vector<TCandidate> &from, std::size_t most, double apart) {
        std::vector<TCandidate> chosen;
        for (const TCandidate &c : from) {
            if (chosen.size() >= most)
                break;
            if (std::all_of(chosen.begin(), chosen.end(), [&](const TCandidate &s) {
                    return std::max(std::abs(s.Angles.Theta2 - c.Angles.Theta2),
                                    std::abs(s.Angles.Theta1 - c.Angles.Theta1)) >= apart;
                }))
                chosen.push_back(c);
        }
        return chosen;
    };
    const std::vector<TCandidate> starts =
        distinct(candidates,
                 static_cast<std::size_t>(settings.Goal == TBandGoal::MostUnderLimit ? ShareRefinementStarts
                                                                                     : RefinementStarts),
                 2 * gridStep);
    std::vector<TCandidate> floors;
    for (std::size_t s = 0; s < starts.size(); ++s) {
        TCandidate refined = even.Refine(starts[s], gridStep);
        if (order == TOrder::Share) {
            // Also from the summit of the smooth share nearby.
            const TCandidate summit = even.Refine(smooth.Simplex(starts[s], gridStep), gridStep);
            if (even.IsBetter(summit, refined))
                refined = summit;
        }
        if (even.Cancelled())
            return std::nullopt;
        floors.push_back(full.At(refined.Angles.Theta2, refined.Angles.Theta1));
        report(GridShare + SeedShare +
               EvenRefinementShare * static_cast<double>(s + 1) / static_cast<double>(starts.size()));
    }

    // The best of those on every sample, where there are samples the even
    // ones leave out.
    std::sort(floors.begin(), floors.end(), ranking(full));
    std::vector<TCandidate> finals =
        distinct(floors, measured ? static_cast<std::size_t>(FinalStarts) : 1, AngleTolerance);
    for (TCandidate &c : finals) {
        if (measured)
            c = full.Refine(c, gridStep / 4);
        if (full.Cancelled())
            return std::nullopt;
    }
    std::sort(finals.begin(), finals.end(), ranking(full));
    report(1);
    if (finals.empty())
        return TBandGroupDesign{};
    return finish(finals.front().Angles);
}

} // namespace

std::optional<TBandGroupDesign> SearchBandGroup(const TBandSet &set, const TBandSearchSettings &settings,
                                                double z1Ohms, const std::atomic<bool> &cancel,
                                                const TBandProgress &progress)
{
    ClearVectorUpperState();
    if (cancel.load(std::memory_order_relaxed))
        return std::nullopt;
    if (!ValidBandSet(set) || !PositiveFinite(settings.Z0) || !PositiveFinite(z1Ohms) ||
        !ValidLongest(settings.LongestWavelengths))
        return TBandGroupDesign{};
    const TLosslessPrepared prepared = PrepareLossless(set, settings, z1Ohms);
    return SearchPrepared(prepared, prepared.HasMeasured(), set, settings, z1Ohms, cancel, progress,
                          [&](const TBandAngles &best) {
                              const TWorkingValues lines{settings.Z0, z1Ohms, 0, 0, settings.VF0, settings.VF0};
                              return TBandGroupDesign{best, BandScore(set, lines, best, settings.SwrLimit),
                                                      std::nullopt};
                          });
}

std::optional<TBandGroupDesign> SearchBandGroup(const TBandSet &set, const TBandSearchSettings &settings,
                                                const TBandCableGroup &group, const std::atomic<bool> &cancel,
                                                const TBandProgress &progress)
{
    if (!group.Loss.Known || !settings.Loss0.Known)
        return SearchBandGroup(set, settings, group.Z1, cancel, progress);
    ClearVectorUpperState();
    if (cancel.load(std::memory_order_relaxed))
        return std::nullopt;
    const TLine z0Line{settings.Z0, settings.VF0, settings.Loss0}, z1Line = GroupLine(group);
    if (!ValidBandSet(set) || !SearchableLine(z0Line) || !SearchableLine(z1Line) || !ValidLongest(settings.LongestWavelengths))
        return TBandGroupDesign{};
    const TLossyPrepared prepared = PrepareLossy(set, settings, z1Line);
    const double reference = set.ReferenceMHz();
    return SearchPrepared(prepared, prepared.HasMeasured(), set, settings, group.Z1, cancel, progress,
                          [&](const TBandAngles &best) {
                              const TWorkingValues lines{settings.Z0, group.Z1, 0, 0, settings.VF0, group.VF1};
                              const double l2 = SectionLength(best.Theta2, reference, group.VF1).Metres;
                              const double l1 = SectionLength(best.Theta1, reference, settings.VF0).Metres;
                              return TBandGroupDesign{best, BandScore(set, lines, best, settings.SwrLimit),
                                                      BandLossOf(set, {z0Line, z1Line}, l2, l1, settings.SwrLimit)};
                          });
}

std::optional<TBandGroupDesign> SearchBandGroup(const TBandSamples &samples, const TBandSearchSettings &settings,
                                                double z1Ohms, const std::atomic<bool> &cancel,
                                                const TBandProgress &progress)
{
    return SearchBandGroup(BandSetOf(samples), settings, z1Ohms, cancel, progress);
}

std::optional<TBandGroupDesign> SearchBandGroup(const TBandSamples &samples, const TBandSearchSettings &settings,
                                                const TBandCableGroup &group, const std::atomic<bool> &cancel,
                                                const TBandProgress &progress)
{
    return SearchBandGroup(BandSetOf(samples), settings, group, cancel, progress);
}

TBandRanked RankedFigures(const TBandScore &score, const std::optional<TBandLoss> &loss)
{
    if (loss)
        return {loss->WorstSwr, loss->ShareUnder, loss->WorstLossDb.value_or(Infinity), true};
    return {score.WorstSwr, score.ShareUnder, score.WorstLossDb, false};
}

TBandDesignResult AssembleBandDesign(const TBandSet &set, const TBandSearchSettings &settings,
                                     const TBandCandidates &candidates,
                                     const std::vector<TBandGroupDesign> &designs)
{
    TBandDesignResult result;
    result.SameAsZ0 = candidates.SameAsZ0;
    const double reference = set.ReferenceMHz();
    for (std::size_t g = 0; g < candidates.Groups.size() && g < designs.size(); ++g)
        for (const TBandCable &cable : candidates.Groups[g].Cables) {
            TBandDesignRow row;
            row.Cable = cable;
            row.Angles = designs[g].Angles;
            row.L2 = SectionLength(row.Angles.Theta2, reference, cable.VF1);
            row.L1 = SectionLength(row.Angles.Theta1, reference, settings.VF0);
            row.Score = designs[g].Score;
            row.Loss = designs[g].Loss;
            result.Rows.push_back(row);
        }
    const TBandGoal goal = settings.Goal;
    const auto catalogueOrder = [](const TBandDesignRow &row) {
        return OwnLine(row.Cable) || row.Cable.Lines.empty() ? INT_MAX : row.Cable.Lines.front().CatalogueIndex;
    };
    std::sort(result.Rows.begin(), result.Rows.end(), [&](const TBandDesignRow &a, const TBandDesignRow &b) {
        const TBandRanked ra = RankedFigures(a.Score, a.Loss), rb = RankedFigures(b.Score, b.Loss);
        if (ra.ThroughLoss != rb.ThroughLoss)
            return ra.ThroughLoss;
        if (goal == TBandGoal::MostUnderLimit && ra.ShareUnder != rb.ShareUnder)
            return ra.ShareUnder > rb.ShareUnder;
        if (goal == TBandGoal::MostPower && ra.WorstLossDb != rb.WorstLossDb)
            return ra.WorstLossDb < rb.WorstLossDb;
        if (ra.WorstSwr != rb.WorstSwr)
            return ra.WorstSwr < rb.WorstSwr;
        const double metresA = a.L2.Metres + a.L1.Metres, metresB = b.L2.Metres + b.L1.Metres;
        if (metresA != metresB)
            return metresA < metresB;
        return catalogueOrder(a) < catalogueOrder(b);
    });
    return result;
}

TBandDesignResult AssembleBandDesign(const TBandSamples &samples, const TBandSearchSettings &settings,
                                     const TBandCandidates &candidates,
                                     const std::vector<TBandGroupDesign> &designs)
{
    return AssembleBandDesign(BandSetOf(samples), settings, candidates, designs);
}

std::optional<TBandDesignResult> RunBandDesign(const TBandSet &set, const TBandSearchSettings &settings,
                                               const TBandCandidates &candidates,
                                               const std::atomic<bool> &cancel, const TBandProgress &progress)
{
    ClearVectorUpperState();
    if (cancel.load(std::memory_order_relaxed))
        return std::nullopt;
    if (const TBandSearchProblem problem = CheckBandSearch(set, settings, candidates);
        problem != TBandSearchProblem::None) {
        TBandDesignResult refused;
        refused.Problem = problem;
        refused.SameAsZ0 = candidates.SameAsZ0;
        return refused;
    }
    const std::size_t groups = candidates.Groups.size();
    std::vector<TBandGroupDesign> designs;
    designs.reserve(groups);
    for (std::size_t g = 0; g < groups; ++g) {
        const auto groupProgress = [&](double fraction) {
            if (progress)
                progress((static_cast<double>(g) + fraction) / static_cast<double>(groups));
        };
        const std::optional<TBandGroupDesign> design =
            SearchBandGroup(set, settings, candidates.Groups[g], cancel, groupProgress);
        if (!design)
            return std::nullopt;
        designs.push_back(*design);
    }
    if (progress)
        progress(1);
    return AssembleBandDesign(set, settings, candidates, designs);
}

std::optional<TBandDesignResult> RunBandDesign(const TBandSamples &samples, const TBandSearchSettings &settings,
                                               const TBandCandidates &candidates,
                                               const std::atomic<bool> &cancel, const TBandProgress &progress)
{
    return RunBandDesign(BandSetOf(samples), settings, candidates, cancel, progress);
}
