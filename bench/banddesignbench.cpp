// How long the band design takes as the program runs it, for what a user
// waits for: one Z1 cable on 40 m, every catalogue cable on 40 m (on one
// thread and on two), every cable on 10 m with sections up to two
// wavelengths, every cable on 40 m, 20 m and 15 m at once, each through
// lossless lines and through the cables' loss (every loss figure searched
// apart), and how soon a run stops once it is cancelled, on a wide band
// and on every band at once. Each run is the
// band session's own: its thread pool, its tasks, its progress and its
// cancelling, from the moment the session takes up new inputs to the moment
// it shows the rows.
//
// The load is a 10,001-point sweep from 1 to 31 MHz with structure on every
// scale: a reflection of about 0.15 whose phase turns once every 0.5 MHz and
// whose size swells and shrinks every 3.7 MHz. About 100 of its points fall
// inside 40 m, so 40 m is also searched on a sweep of the same load over
// 40 m alone, 10,001 points from 7.0 to 7.3 MHz. Each figure is the median of
// several runs, as wall-clock time and as the process's processor time
// (which a busy machine disturbs less). A figure that misses its target is
// only reported.
#include "calc/band/bandpresets.h"
#include "calc/cables/linechoice.h"
#include "window/session/bandsession.h"
#include "window/session/designsession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <numbers>
#include <thread>
#include <vector>

namespace {

constexpr int Runs = 5;
constexpr int CancelRuns = 9;

std::shared_ptr<const TMeasurement> StructuredSweep(double fromMHz, double toMHz)
{
    auto m = std::make_shared<TMeasurement>();
    m->ReferenceOhms = 50;
    constexpr int points = 10001;
    for (int k = 0; k < points; ++k) {
        const double mhz = fromMHz + (toMHz - fromMHz) * k / (points - 1);
        const double size = 0.15 + 0.05 * std::sin(2 * std::numbers::pi * mhz / 3.7);
        m->Points.push_back({mhz, std::polar(size, -2 * std::numbers::pi * mhz / 0.5)});
    }
    return m;
}

double ProcessSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The events of the session until it has nothing in hand.
void Settle(const TBandSession &band)
{
    while (band.Busy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// A band design as the window asks for one: the design's Z0 line RG-58A
// (8259) and Z1 line RG-6, the sweep as the load.
struct TBench {
    TDesignSession Design;
    TBandSession Band{&Design};
    int Restarts = 0;

    TBench(double fromMHz, double toMHz)
    {
        Design.SetZ0Line(*CatalogueLine(20));
        Design.SetZ1Line(*CatalogueLine(1));
        Design.SetFrequency(7.1);
        Design.SetMeasurement(StructuredSweep(fromMHz, toMHz), QStringLiteral("structured.s1p"));
        Design.Work();
    }

    // New settings, taken up at once: a limit a hair from the last gives a
    // run of its own without changing what it finds. With presets, those
    // bands at once instead of lower to upper.
    void Start(double lower, double upper, double longest, bool oneCable, int threads, bool lossy,
               const std::vector<int> &presets = {})
    {
        if (Design.Lossy() != lossy) {
            Design.SetLossy(lossy);
            Design.Work();
        }
        Band.SetMaxThreads(threads);
        Band.SetBand(lower, upper);
        if (!presets.empty()) {
            Band.SetSeveralBands(true);
            for (int k = 0; k < BandPresetCount; ++k)
                Band.SetPresetTicked(k, std::find(presets.begin(), presets.end(), k) != presets.end());
        }
        Band.SetLongest(longest);
        Band.SetOnlyChosenCable(oneCable);
        Band.SetSwrLimit(2 + 1e-9 * ++Restarts);
        Band.SetFollowing(false);
        Band.SetFollowing(true);
    }
};

void Report(TBench &bench, const char *what, double lower, double upper, double longest, bool oneCable, int threads,
            bool lossy, double targetMs, const std::vector<int> &presets = {})
{
    std::vector<double> wall, cpu;
    double best = 0;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer clock;
        const double cpuStart = ProcessSeconds();
        clock.start();
        bench.Start(lower, upper, longest, oneCable, threads, lossy, presets);
        Settle(bench.Band);
        wall.push_back(double(clock.nsecsElapsed()) * 1e-6);
        cpu.push_back((ProcessSeconds() - cpuStart) * 1000);
        const std::vector<TBandRow> &rows = bench.Band.Rows();
        if (rows.size() > bench.Band.NowRowCount()) {
            const TBandRow &row = rows[bench.Band.NowRowCount()];
            best = row.Loss ? row.Loss->WorstSwr : row.Score.WorstSwr;
        }
    }
    const double medianWall = Median(wall);
    if (targetMs > 0)
        std::printf("%-50s %9.1f ms %9.1f ms %8.0f ms  %-6s  best SWR %.3f\n", what, medianWall, Median(cpu), targetMs,
                    medianWall <= targetMs ? "met" : "missed", best);
    else
        std::printf("%-50s %9.1f ms %9.1f ms %11s  %-6s  best SWR %.3f\n", what, medianWall, Median(cpu), "none", "",
                    best);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    TBench bench(1, 31);
    TBench denseSweep(7.0, 7.3);
    std::printf("Band design through the band session, median of %d runs\n", Runs);
    std::printf("%-50s %12s %12s %11s\n", "", "wall", "processor", "target");
    // The targets: lossless 50 ms for one cable on 40 m, 500 ms for every
    // cable (on the sparse sweep and on the dense one), 1.5 s on 10 m;
    // through the loss, where every loss figure is a search of its own,
    // twice those on the sparse sweep and none on the dense one; 3 s for
    // three bands at once.
    for (const bool lossy : {false, true}) {
        const double times = lossy ? 2 : 1, dense = lossy ? 0 : 1;
        std::printf("%s\n", lossy ? "Through the cables' loss (best SWR with loss)" : "Lossless");
        Report(bench, "40 m, up to 1 wavelength, one cable", 7.0, 7.3, 1, true, 1, lossy, 50 * times);
        Report(bench, "40 m, up to 1 wavelength, every cable", 7.0, 7.3, 1, false, 1, lossy, 500 * times);
        Report(bench, "40 m, up to 1 wavelength, every cable, 2 thr.", 7.0, 7.3, 1, false, 2, lossy, 500 * times);
        Report(denseSweep, "40 m, 10,001 points in the band, one cable", 7.0, 7.3, 1, true, 1, lossy, 50 * dense);
        Report(denseSweep, "40 m, 10,001 points in the band, every cable", 7.0, 7.3, 1, false, 1, lossy,
               500 * dense);
        Report(denseSweep, "40 m, 10,001 points in the band, every cable, 2 thr.", 7.0, 7.3, 1, false, 2, lossy,
               500 * dense);
        Report(bench, "10 m, up to 2 wavelengths, every cable", 28.0, 29.7, 2, false, 1, lossy, 1500 * times);
        Report(bench, "10 m, up to 2 wavelengths, every cable, 2 thr.", 28.0, 29.7, 2, false, 2, lossy, 1500 * times);
        // 40 m, 20 m and 15 m: presets 3, 5 and 7.
        Report(bench, "40+20+15 m, up to 1 wavelength, every cable", 0, 0, 1, false, 1, lossy, 3000, {3, 5, 7});
        Report(bench, "40+20+15 m, up to 1 wl., every cable, 2 thr.", 0, 0, 1, false, 2, lossy, 3000, {3, 5, 7});
    }

    // Cancelling: a run over 3.5 to 29.7 MHz (thousands of samples), and a
    // run for every band at once with sections up to two wavelengths (a
    // grid of 31 million cells held in strips), each on two threads and
    // through the cables' loss, overtaken part-way by the window's closing,
    // timed until its threads are done.
    const auto cancelling = [&bench](const char *what, const std::vector<int> &presets) {
        std::vector<double> latency;
        bool cancelledAll = true;
        for (int run = 0; run < CancelRuns; ++run) {
            bench.Start(3.5, 29.7, 2, false, 2, true, presets);
            std::this_thread::sleep_for(std::chrono::milliseconds(20 + 37 * run));
            if (!bench.Band.Busy())
                cancelledAll = false;
            QElapsedTimer clock;
            clock.start();
            bench.Band.SetFollowing(false);
            bench.Band.WaitForThreads(10000);
            latency.push_back(double(clock.nsecsElapsed()) * 1e-6);
        }
        const double medianLatency = Median(latency);
        std::printf("%-50s %9.1f ms (worst %.1f ms) %5.0f ms  %-6s%s\n", what, medianLatency,
                    *std::max_element(latency.begin(), latency.end()), 50.0, medianLatency <= 50 ? "met" : "missed",
                    cancelledAll ? "" : "  (a run finished before its cancel)");
    };
    cancelling("cancel, 3.5-29.7 MHz, every cable", {});
    cancelling("cancel, every band at once, every cable", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    return 0;
}
