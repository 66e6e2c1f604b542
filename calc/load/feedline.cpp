#include "calc/load/feedline.h"

#include "calc/core/vectorstate.h"
#include "calc/load/measuredload.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// An impedance as a quotient N / D, both finite even for an open circuit
// (D = 0), so that a reflection of 1 anywhere along the way stays finite.
struct TQuotient {
    Complex N;
    Complex D;
};

// Z = R (1 + Gamma) / (1 - Gamma) (Pozar, Microwave Engineering, 4th ed.,
// eq. 2.35), kept as its numerator and denominator.
TQuotient FromReflection(Complex gamma, double ohms) noexcept
{
    return {ohms * (1.0 + gamma), 1.0 - gamma};
}

// Gamma = (Z - R) / (Z + R), of Z = N / D multiplied through by D.
Complex ReflectionOf(const TQuotient &z, double ohms) noexcept
{
    return (z.N - ohms * z.D) / (z.N + ohms * z.D);
}

// The far-end load of a line section seen as zm at its near end,
// ZL = Zc (Zm cosh - Zc sinh) / (Zc cosh - Zm sinh), the terminated line's
// input impedance Zc (ZL cosh + Zc sinh) / (Zc cosh + ZL sinh) (Pozar, sec.
// 2.7) solved for ZL; with Zm = N / D multiplied through by D.
TQuotient FarEnd(const TQuotient &zm, const TLineSection &s) noexcept
{
    return {s.Zc * (zm.N * s.Cosh - s.Zc * s.Sinh * zm.D), s.Zc * s.Cosh * zm.D - zm.N * s.Sinh};
}

// Runs of neighbouring measured frequencies that share a property.
class TRuns {
public:
    explicit TRuns(std::vector<TFrequencyRange> &runs)
        : runs(runs)
    {
    }
    // The next measured frequency, with or without the property.
    void Add(double mhz, bool in)
    {
        if (in && open)
            runs.back().ToMHz = mhz;
        else if (in)
            runs.push_back({mhz, mhz});
        open = in;
    }

private:
    std::vector<TFrequencyRange> &runs;
    bool open = false;
};

bool Within(double mhz, const TFrequencyRange &span) noexcept
{
    return mhz >= span.FromMHz * (1 - Tuning::FrequencyTolerance) && mhz <= span.ToMHz * (1 + Tuning::FrequencyTolerance);
}

bool WithinAny(double mhz, const std::vector<TFrequencyRange> &spans) noexcept
{
    return std::any_of(spans.begin(), spans.end(), [&](const TFrequencyRange &span) { return Within(mhz, span); });
}

// The lowest and highest of a value along one scan, the extremes between
// two steps estimated by the parabola through the step and its neighbours.
struct TExtremes {
    double Min = Infinity;
    double Max = -Infinity;

    void Take(double value)
    {
        Min = std::min(Min, value);
        Max = std::max(Max, value);
    }

    void TakeScan(const double *values, int count)
    {
        const auto lowest = std::min_element(values, values + count) - values;
        const auto highest = std::max_element(values, values + count) - values;
        Take(Refined(values, count, int(lowest)));
        Take(Refined(values, count, int(highest)));
    }

    // The vertex of the parabola through (i - 1, i, i + 1), which lies within
    // half a step of i where values[i] is the extreme of the three.
    static double Refined(const double *values, int count, int i)
    {
        if (i <= 0 || i + 1 >= count)
            return values[i];
        const double a = values[i - 1], b = values[i], c = values[i + 1];
        const double curvature = a - 2 * b + c;
        if (curvature == 0 || !Finite(curvature))
            return b;
        return b - (c - a) * (c - a) / (8 * curvature);
    }
};

// The values of a nominal figure and its tolerance's two ends, or the
// nominal alone where the tolerance is none.
int Spread(double nominal, double lower, double upper, double (&values)[3])
{
    if (!(lower < nominal || upper > nominal)) {
        values[0] = nominal;
        return 1;
    }
    values[0] = lower;
    values[1] = nominal;
    values[2] = upper;
    return 3;
}

// A feed point of `measured` by `method`, its load still empty, against the
// measurement's reference, for the caller to fill point by point.
std::shared_ptr<TMeasurement> Started(TFeedPoint &out, std::shared_ptr<const TMeasurement> measured,
                                      TFeedMethod method)
{
    out.Method = method;
    out.Measured = std::move(measured);
    auto load = std::make_shared<TMeasurement>();
    out.Load = load;
    if (out.Measured) {
        load->ReferenceOhms = out.Measured->ReferenceOhms;
        load->Points.reserve(out.Measured->Points.size());
    }
    return load;
}

} // namespace

Complex FarEndReflection(Complex measuredGamma, double measuredOhms, const TLineAtFrequency &line, double metres,
                         double referenceOhms) noexcept
{
    return ReflectionOf(FarEnd(FromReflection(measuredGamma, measuredOhms), SectionOf(line, metres)), referenceOhms);
}

Complex FarEndReflection(TReflectionAgainst measured, TReflectionAgainst open, TReflectionAgainst shorted,
                         double referenceOhms) noexcept
{
    // With Zm = e / h, Zoc = a / b and Zsc = c / d:
    // Zoc (Zm - Zsc) / (Zoc - Zm) = a (e d - c h) / (d (a h - e b)).
    const TQuotient m = FromReflection(measured.Gamma, measured.Ohms);
    const TQuotient oc = FromReflection(open.Gamma, open.Ohms);
    const TQuotient sc = FromReflection(shorted.Gamma, shorted.Ohms);
    const TQuotient load{oc.N * (m.N * sc.D - sc.N * m.D), sc.D * (oc.N * m.D - m.N * oc.D)};
    return ReflectionOf(load, referenceOhms);
}

TSweepValue SweepAt(const TMeasurement &sweep, double mhz)
{
    const TMeasuredBracket at = BracketOf(sweep, mhz);
    if (at.On)
        return {TSweepValue::Value, at.On->Gamma};
    if (!at.Below)
        return {};
    const TMeasuredPoint &a = *at.Below, &b = *at.Above;
    const double t = (mhz - a.MHz) / (b.MHz - a.MHz);
    const double sizeA = std::abs(a.Gamma), sizeB = std::abs(b.Gamma);
    // A point of no reflection has no phase to follow.
    if (!(sizeA > 0) || !(sizeB > 0))
        return {TSweepValue::Value, a.Gamma + t * (b.Gamma - a.Gamma)};
    const double turn = std::arg(b.Gamma / a.Gamma); // the shorter way round, -pi to pi
    if (std::abs(turn) > FeedLineLimits::MostPhaseStepDegrees * std::numbers::pi / 180)
        return {TSweepValue::TooFarApart, {}};
    return {TSweepValue::Value, std::polar(sizeA + t * (sizeB - sizeA), std::arg(a.Gamma) + t * turn)};
}

TFeedRange FarEndRange(Complex measuredGamma, double measuredOhms, const TFeedCable &cable, double mhz,
                       double z0Ohms)
{
    const TQuotient zm = FromReflection(measuredGamma, measuredOhms);
    const TFeedTolerances &t = cable.Tolerances;
    const TLine &line = cable.Line;
    const bool lossy = line.Loss.Known && (line.Loss.K1 != 0 || line.Loss.K2 != 0);

    // The line's constants and its two-port depend on its length l, velocity
    // factor VF and loss figure k only through beta l = w l / (c VF) and the
    // loss per metre times l: R l and G l (Pozar, sec. 2.1, per metre R and
    // G follow k, L and C follow 1 / VF). So the box of (l, VF, k, Z) lies in
    // the box of the electrical length u = l / VF (metres of free space), the
    // loss-length w = k l / k0 (metres of the nominal figure k0) and Z; a
    // point (u, w, Z) is the line of nominal figure, velocity factor w / u
    // and length w.
    const double shortest = std::max(0.0, cable.Metres - t.LengthMetres);
    const double longest = cable.Metres + t.LengthMetres;
    const double slowest = line.VelocityFactor * (1 - t.VelocityFactor);
    const double fastest = std::min(1.0, line.VelocityFactor * (1 + t.VelocityFactor));
    const double uFrom = shortest / fastest, uTo = longest / slowest;
    double lossLengths[3], impedances[3];
    const int lossCount = lossy ? Spread(cable.Metres, shortest * (1 - t.Loss), longest * (1 + t.Loss), lossLengths)
                                : Spread(cable.Metres, cable.Metres, cable.Metres, lossLengths);
    const int impedanceCount = Spread(line.Ohms, line.Ohms * (1 - t.Impedance), line.Ohms * (1 + t.Impedance), impedances);
    const double turn = ElectricalLength(uTo - uFrom, 1, mhz);
    const double wanted = std::ceil(turn / FeedLineLimits::LongestLengthStepRadians);
    const int steps = Finite(wanted) ? int(std::clamp(wanted, double(FeedLineLimits::FewestLengthSteps),
                                                      double(FeedLineLimits::MostLengthSteps)))
                                     : FeedLineLimits::FewestLengthSteps;

    bool unbounded = false;
    TExtremes r, x, gamma;
    // R + jX = N D* / |D|^2 and |Gamma| = |N - Z0 D| / |N + Z0 D|, without
    // the complex divisions: this runs some 160 times a frequency.
    const auto take = [&](const TQuotient &zl, double &rOut, double &xOut, double &gammaOut) {
        const Complex scaled = zl.N * std::conj(zl.D);
        const double size = std::norm(zl.D);
        rOut = scaled.real() / size;
        xOut = scaled.imag() / size;
        unbounded = unbounded || !Finite(rOut) || !Finite(xOut);
        gammaOut = std::sqrt(std::norm(zl.N - z0Ohms * zl.D) / std::norm(zl.N + z0Ohms * zl.D));
    };
    const auto farEnd = [&](double ohms, double lossLength, double u) {
        // No electrical length: the near end is the far end.
        if (!(u > 0))
            return zm;
        TLine sample{ohms, 1, {}};
        double metres = u;
        if (lossy && lossLength > 0) {
            sample.Loss = line.Loss;
            sample.VelocityFactor = lossLength / u;
            metres = lossLength;
        }
        return FarEnd(zm, SectionOf(LineAt(sample, mhz), metres));
    };

    double rs[FeedLineLimits::MostLengthSteps + 1], xs[FeedLineLimits::MostLengthSteps + 1],
        gammas[FeedLineLimits::MostLengthSteps + 1];
    for (int z = 0; z < impedanceCount; ++z)
        for (int w = 0; w < lossCount; ++w) {
            for (int i = 0; i <= steps; ++i) {
                const double u = i == steps ? uTo : uFrom + (uTo - uFrom) * i / steps;
                take(farEnd(impedances[z], lossLengths[w], u), rs[i], xs[i], gammas[i]);
            }
            r.TakeScan(rs, steps + 1);
            x.TakeScan(xs, steps + 1);
            gamma.TakeScan(gammas, steps + 1);
        }
    // The nominal line itself, which the range always holds.
    double r0 = 0, x0 = 0, gamma0 = 0;
    take(FarEnd(zm, SectionOf(LineAt(line, mhz), cable.Metres)), r0, x0, gamma0);
    r.Take(r0);
    x.Take(x0);
    gamma.Take(gamma0);
    if (unbounded)
        return {-Infinity, Infinity, -Infinity, Infinity, gamma.Min, gamma.Max};
    return {r.Min, r.Max, x.Min, x.Max, gamma.Min, gamma.Max};
}

TFeedPoint TakeOutCable(std::shared_ptr<const TMeasurement> measured, const TFeedCable &cable,
                        const TLineChoice &line)
{
    ClearVectorUpperState();
    TFeedPoint out;
    const std::shared_ptr<TMeasurement> load = Started(
        out, std::move(measured),
        line.Source == TLineSource::Measured ? TFeedMethod::MeasuredCable : TFeedMethod::Catalogue);
    out.Line = line;
    out.Metres = cable.Metres;
    out.Cable = cable;
    if (!out.Measured)
        return out;
    const double reference = load->ReferenceOhms;
    TRuns givesBack(out.GivesBackPower);
    for (const TMeasuredPoint &p : out.Measured->Points) {
        const TQuotient far = FarEnd(FromReflection(p.Gamma, reference), SectionOf(LineAt(cable.Line, p.MHz), cable.Metres));
        const Complex gamma = ReflectionOf(far, reference);
        const bool finite = Finite(gamma);
        givesBack.Add(p.MHz, finite && (far.N * std::conj(far.D)).real() < 0);
        if (finite)
            load->Points.push_back({p.MHz, gamma});
    }
    return out;
}

std::vector<TFeedRange> FeedRanges(const TFeedPoint &feedPoint, const TFeedCable &cable, double z0Ohms,
                                   const std::atomic<bool> *cancel)
{
    ClearVectorUpperState();
    std::vector<TFeedRange> ranges;
    if (!feedPoint.Measured || !feedPoint.Load)
        return ranges;
    ranges.reserve(feedPoint.Load->Points.size());
    const double reference = feedPoint.Measured->ReferenceOhms;
    for (const TMeasuredPoint &p : feedPoint.Load->Points) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return {};
        // Each point of the load is one of the measurement's.
        const TMeasuredBracket at = BracketOf(*feedPoint.Measured, p.MHz);
        const Complex measured = at.On ? at.On->Gamma : Complex(NAN, NAN);
        ranges.push_back(FarEndRange(measured, reference, cable, p.MHz, z0Ohms));
    }
    return ranges;
}

TFeedPoint TakeOutSweeps(std::shared_ptr<const TMeasurement> measured, std::shared_ptr<const TMeasurement> openSweep,
                         std::shared_ptr<const TMeasurement> shortSweep)
{
    ClearVectorUpperState();
    TFeedPoint out;
    const std::shared_ptr<TMeasurement> load = Started(out, std::move(measured), TFeedMethod::Sweeps);
    out.Sweeps = {openSweep, shortSweep};
    if (!out.Measured || !openSweep || !shortSweep)
        return out;
    const TMeasurement &open = *openSweep, &shorted = *shortSweep;
    const double reference = load->ReferenceOhms;
    TRuns givesBack(out.GivesBackPower);
    TRuns uncovered[2] = {TRuns(out.Uncovered[OpenEnd]), TRuns(out.Uncovered[ShortEnd])};
    TRuns tooFarApart[2] = {TRuns(out.TooFarApart[OpenEnd]), TRuns(out.TooFarApart[ShortEnd])};
    const TMeasurement *sweeps[2] = {&open, &shorted};
    for (const TMeasuredPoint &p : out.Measured->Points) {
        TSweepValue values[2];
        bool usable = true;
        for (const TFeedEnd end : {OpenEnd, ShortEnd}) {
            values[end] = SweepAt(*sweeps[end], p.MHz);
            uncovered[end].Add(p.MHz, values[end].Kind == TSweepValue::Outside);
            tooFarApart[end].Add(p.MHz, values[end].Kind == TSweepValue::TooFarApart);
            usable = usable && values[end].Kind == TSweepValue::Value;
        }
        const Complex gamma =
            usable ? FarEndReflection({p.Gamma, reference}, {values[OpenEnd].Gamma, open.ReferenceOhms},
                                      {values[ShortEnd].Gamma, shorted.ReferenceOhms}, reference)
                   : Complex(NAN, NAN);
        if (!Finite(gamma)) {
            givesBack.Add(p.MHz, false);
            continue;
        }
        givesBack.Add(p.MHz, ImpedanceOf(gamma, reference).real() < 0);
        load->Points.push_back({p.MHz, gamma});
    }
    return out;
}

TFeedSpanCheck CheckSpans(const TFeedPoint &feedPoint, const std::vector<TFrequencyRange> &spans)
{
    if (!feedPoint.Measured)
        return {};
    using TRunsOf = std::array<std::vector<TFrequencyRange>, 2>;
    const std::pair<TFeedSpanCheck::TProblem, const TRunsOf *> kinds[] = {
        {TFeedSpanCheck::Uncovered, &feedPoint.Uncovered}, {TFeedSpanCheck::TooFarApart, &feedPoint.TooFarApart}};
    for (const auto &[problem, runs] : kinds)
        for (const TFeedEnd end : {OpenEnd, ShortEnd})
            for (const TFrequencyRange &run : (*runs)[end])
                for (const TFrequencyRange &span : spans) {
                    const TFrequencyRange both{std::max(run.FromMHz, span.FromMHz), std::min(run.ToMHz, span.ToMHz)};
                    const std::vector<double> affected = PointsWithin(*feedPoint.Measured, both);
                    if (!affected.empty())
                        return {problem, end, {affected.front(), affected.back()}};
                }
    return {};
}

TCannotTell CannotTellWithin(const TFeedPoint &feedPoint, const std::vector<TFrequencyRange> &spans)
{
    TCannotTell out;
    if (!feedPoint.Load)
        return out;
    TRuns parts(out.Parts);
    const std::vector<TMeasuredPoint> &points = feedPoint.Load->Points;
    for (std::size_t k = 0; k < points.size() && k < feedPoint.Ranges.size(); ++k) {
        const TFeedRange &range = feedPoint.Ranges[k];
        const double r = ImpedanceOf(points[k].Gamma, feedPoint.Load->ReferenceOhms).real();
        const double spread = r > 0 ? std::max(range.RMax - r, r - range.RMin) / r : Infinity;
        const bool cannot = !(range.RMin > 0) || !(spread <= FeedLineLimits::MostResistanceSpread)
                            || !(range.GammaMax - range.GammaMin <= FeedLineLimits::MostReflectionSpread);
        const bool in = cannot && WithinAny(points[k].MHz, spans);
        parts.Add(points[k].MHz, in);
        if (in)
            out.Spread = std::max(out.Spread, spread);
    }
    return out;
}

std::optional<TFeedRange> RangeAt(const TFeedPoint &feedPoint, double mhz, Complex nominal)
{
    if (!feedPoint.Load || feedPoint.Ranges.size() != feedPoint.Load->Points.size())
        return std::nullopt;
    const std::vector<TMeasuredPoint> &points = feedPoint.Load->Points;
    const TMeasuredBracket at = BracketOf(*feedPoint.Load, mhz);
    if (at.On)
        return feedPoint.Ranges[std::size_t(at.On - points.data())];
    if (!at.Below)
        return std::nullopt;
    const TFeedRange &a = feedPoint.Ranges[std::size_t(at.Below - points.data())];
    const TFeedRange &b = feedPoint.Ranges[std::size_t(at.Above - points.data())];
    const double t = (mhz - at.Below->MHz) / (at.Above->MHz - at.Below->MHz);
    // An unbounded end stays unbounded.
    const auto lower = [t](double from, double to) {
        return Finite(from) && Finite(to) ? from + t * (to - from) : std::min(from, to);
    };
    const auto upper = [t](double from, double to) {
        return Finite(from) && Finite(to) ? from + t * (to - from) : std::max(from, to);
    };
    return TFeedRange{std::min(lower(a.RMin, b.RMin), nominal.real()),
                      std::max(upper(a.RMax, b.RMax), nominal.real()),
                      std::min(lower(a.XMin, b.XMin), nominal.imag()),
                      std::max(upper(a.XMax, b.XMax), nominal.imag()),
                      lower(a.GammaMin, b.GammaMin),
                      upper(a.GammaMax, b.GammaMax)};
}

TFeedLineCurves FeedLineCurves(const TFeedPoint &feedPoint, const std::vector<double> &mhz, double z0Ohms)
{
    TFeedLineCurves out;
    if (!feedPoint.Measured || !feedPoint.Load)
        return out;
    const Complex none(NAN, NAN);
    const bool ranged = feedPoint.Ranges.size() == feedPoint.Load->Points.size() && !feedPoint.Ranges.empty();
    out.Measured.reserve(mhz.size());
    if (ranged)
        out.RangeCorners.reserve(mhz.size());
    for (const double f : mhz) {
        const TMeasuredLoad measured = LoadAt(*feedPoint.Measured, f);
        out.Measured.push_back(measured.Kind == TLoadKind::Load ? Reflection(measured.Ohms, z0Ohms)
                               : measured.Kind == TLoadKind::NoFiniteLoad ? Complex(1, 0)
                                                                        : none);
        if (!ranged)
            continue;
        const TMeasuredLoad load = LoadAt(*feedPoint.Load, f);
        const std::optional<TFeedRange> range =
            load.Kind == TLoadKind::Load ? RangeAt(feedPoint, f, load.Ohms) : std::nullopt;
        if (!range) {
            out.RangeCorners.push_back({none, none, none, none});
            continue;
        }
        out.RangeCorners.push_back({Reflection(Complex(range->RMin, range->XMin), z0Ohms),
                                    Reflection(Complex(range->RMax, range->XMin), z0Ohms),
                                    Reflection(Complex(range->RMax, range->XMax), z0Ohms),
                                    Reflection(Complex(range->RMin, range->XMax), z0Ohms)});
    }
    return out;
}

TMeasurement FeedPointFileLoad(const TFeedPoint &feedPoint)
{
    constexpr double FileOhms = 50;
    TMeasurement out;
    out.ReferenceOhms = FileOhms;
    if (!feedPoint.Load)
        return out;
    out.Points.reserve(feedPoint.Load->Points.size());
    for (const TMeasuredPoint &p : feedPoint.Load->Points)
        if (const Complex gamma = ReflectionOf(FromReflection(p.Gamma, feedPoint.Load->ReferenceOhms), FileOhms);
            Finite(gamma))
            out.Points.push_back({p.MHz, gamma});
    return out;
}

TFeedPoint TakeOutAgain(const TFeedPoint &feedLine, std::shared_ptr<const TMeasurement> measured)
{
    if (feedLine.Method == TFeedMethod::Sweeps)
        return TakeOutSweeps(std::move(measured), feedLine.Sweeps[OpenEnd], feedLine.Sweeps[ShortEnd]);
    return TakeOutCable(std::move(measured), feedLine.Cable, feedLine.Line);
}
