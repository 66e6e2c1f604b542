#include "calc/band/sweepruns.h"

#include <cmath>

namespace BandKernel {

using namespace BandTuning;

TSweepRuns SplitIntoRuns(const std::vector<double> &u)
{
    TSweepRuns out;
    const std::size_t count = u.size();
    out.StepOf.assign(count, 0);
    std::size_t i = 0;
    while (i < count) {
        TSweepRun run;
        run.Begin = i;
        std::array<std::size_t, RunSteps> taken{};
        std::size_t j = i + 1;
        for (; j < count && j - i < RunLength; ++j) {
            // Where the lattice puts the point before: the first plus the
            // steps so far, each taken as often as it was.
            double at = u[i];
            for (std::size_t c = 0; c < run.StepCount; ++c)
                at += static_cast<double>(taken[c]) * run.Steps[c];
            std::size_t c = 0;
            while (c < run.StepCount && !(std::abs(at + run.Steps[c] - u[j]) <= RunTolerance))
                ++c;
            if (c == run.StepCount) {
                if (run.StepCount == RunSteps)
                    break;
                run.Steps[run.StepCount++] = u[j] - at;
            }
            ++taken[c];
            out.StepOf[j] = static_cast<unsigned char>(c);
        }
        if (j - i < ShortestRun) {
            // Too short to pay: the first point stands alone, and a run may
            // start at the next.
            for (std::size_t k = i + 1; k < j; ++k)
                out.StepOf[k] = 0;
            out.Strays.push_back(i);
            ++i;
            continue;
        }
        run.End = j;
        out.Runs.push_back(run);
        i = j;
    }
    return out;
}

} // namespace BandKernel
