// How long the band design search takes, for what a user waits for: one Z1
// cable on 40 m, every catalogue cable on 40 m (on one thread and on two),
// every cable on 10 m with sections up to two wavelengths, and how soon a run
// stops once it is cancelled.
//
// The load is a 10,001-point sweep from 1 to 31 MHz with structure on every
// scale: a reflection of about 0.15 whose phase turns once every 0.5 MHz and
// whose size swells and shrinks every 3.7 MHz. Each figure is the median of
// several runs, as wall-clock time and as the searching threads' processor
// time (which a busy machine disturbs less). A figure that misses its target
// is only reported.
#include "calc/banddesign.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <numbers>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Runs = 5;
constexpr int CancelRuns = 9;
constexpr double Z0 = 50, VF0 = 0.66; // RG-58A (8259)
constexpr double Z1 = 75, VF1 = 0.75; // RG-6

TMeasurement StructuredSweep()
{
    TMeasurement m;
    m.ReferenceOhms = 50;
    constexpr int points = 10001;
    for (int k = 0; k < points; ++k) {
        const double mhz = 1 + 30.0 * k / (points - 1);
        const double size = 0.15 + 0.05 * std::sin(2 * std::numbers::pi * mhz / 3.7);
        m.Points.push_back({mhz, std::polar(size, -2 * std::numbers::pi * mhz / 0.5)});
    }
    return m;
}

double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct TFigure {
    double WallMs = 0;
    double CpuMs = 0;
    double BestSwr = 0;
};

// A run split across `threads` threads, each searching every threads-th group.
TFigure TimedRun(const TBandSamples &samples, const TBandSearchSettings &settings,
                 const TBandCandidates &candidates, int threads)
{
    std::atomic<bool> cancel{false};
    std::vector<TBandGroupDesign> designs(candidates.Groups.size());
    std::vector<double> cpu(static_cast<std::size_t>(threads));
    const auto work = [&](int t) {
        const double start = ThreadSeconds();
        for (std::size_t g = static_cast<std::size_t>(t); g < designs.size(); g += static_cast<std::size_t>(threads))
            designs[g] = SearchBandGroup(samples, settings, candidates.Groups[g].Z1, cancel).value_or(TBandGroupDesign{});
        cpu[static_cast<std::size_t>(t)] = ThreadSeconds() - start;
    };
    const Clock::time_point start = Clock::now();
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(work, t);
    work(0);
    for (std::thread &thread : pool)
        thread.join();
    const TBandDesignResult result = AssembleBandDesign(samples, settings, candidates, designs);
    const double wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    double cpuTotal = 0;
    for (const double c : cpu)
        cpuTotal += c;
    return {wall, cpuTotal * 1000, result.Rows.empty() ? 0 : result.Rows.front().Score.WorstSwr};
}

void Report(const char *what, const TBandSamples &samples, const TBandSearchSettings &settings,
            const TBandCandidates &candidates, int threads, double targetMs)
{
    std::vector<double> wall, cpu;
    double best = 0;
    for (int run = 0; run < Runs; ++run) {
        const TFigure f = TimedRun(samples, settings, candidates, threads);
        wall.push_back(f.WallMs);
        cpu.push_back(f.CpuMs);
        best = f.BestSwr;
    }
    const double medianWall = Median(wall);
    std::printf("%-44s %9.1f ms %9.1f ms %8.0f ms  %-6s  best SWR %.3f\n", what, medianWall, Median(cpu), targetMs,
                medianWall <= targetMs ? "met" : "missed", best);
}

TBandSamples Band(const TMeasurement &m, double lowerMHz, double upperMHz)
{
    const TBandLoadOutcome outcome = ResolveBandLoad(m, lowerMHz, upperMHz);
    if (outcome.Problem != TBandLoadProblem::None) {
        std::fprintf(stderr, "banddesign-bench: the sweep does not give the band %g to %g MHz\n", lowerMHz, upperMHz);
        std::exit(EXIT_FAILURE);
    }
    return outcome.Samples;
}

} // namespace

int main()
{
    const TMeasurement sweep = StructuredSweep();
    const TBandSamples band40 = Band(sweep, 7.0, 7.3);
    const TBandSamples band10 = Band(sweep, 28.0, 29.7);
    const TBandSamples wide = Band(sweep, 3.5, 29.7);

    TBandSearchSettings oneWave;
    oneWave.Z0 = Z0;
    oneWave.VF0 = VF0;
    oneWave.LongestWavelengths = 1;
    TBandSearchSettings twoWaves = oneWave;
    twoWaves.LongestWavelengths = 2;

    const TBandCandidates one = SingleCandidate(Z0, UserDefinedCable(Z1, VF1));
    const TBandCandidates every = CatalogueCandidates(Z0);

    std::printf("Band design search, median of %d runs; %zu samples on 40 m, %zu on 10 m, %zu impedances\n", Runs,
                band40.Even.size() + band40.Measured.size(), band10.Even.size() + band10.Measured.size(),
                every.Groups.size());
    std::printf("%-44s %12s %12s %11s\n", "", "wall", "processor", "target");
    Report("40 m, up to 1 wavelength, one cable", band40, oneWave, one, 1, 100);
    Report("40 m, up to 1 wavelength, every cable", band40, oneWave, every, 1, 1000);
    Report("40 m, up to 1 wavelength, every cable, 2 thr.", band40, oneWave, every, 2, 1000);
    Report("10 m, up to 2 wavelengths, every cable", band10, twoWaves, every, 1, 3000);
    Report("10 m, up to 2 wavelengths, every cable, 2 thr.", band10, twoWaves, every, 2, 3000);

    // Cancelling: a run over 3.5 to 29.7 MHz (thousands of samples), the flag
    // set part-way, timed until the run returns.
    std::vector<double> latency;
    bool returnedEmpty = true;
    for (int run = 0; run < CancelRuns; ++run) {
        std::atomic<bool> cancel{false};
        std::optional<TBandDesignResult> result;
        Clock::time_point returned;
        std::thread worker([&] {
            result = RunBandDesign(wide, twoWaves, every, cancel);
            returned = Clock::now();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + 37 * run));
        const Clock::time_point set = Clock::now();
        cancel = true;
        worker.join();
        if (result)
            returnedEmpty = false;
        latency.push_back(std::chrono::duration<double, std::milli>(returned - set).count());
    }
    const double medianLatency = Median(latency);
    std::printf("%-44s %9.1f ms (worst %.1f ms) %5.0f ms  %-6s%s\n", "cancel, 3.5-29.7 MHz, every cable", medianLatency,
                *std::max_element(latency.begin(), latency.end()), 50.0, medianLatency <= 50 ? "met" : "missed",
                returnedEmpty ? "" : "  (a run finished before its cancel)");
    return 0;
}
