// How fast the program is, in three figures: the whole process from start to
// results shown to exit, set against a bare Qt window; one input change inside
// the real window until its new captions are painted; and the calculation alone.
//
// A broken measurement (results missing, a child failing) ends the benchmark
// with a failure status; a figure that misses its target is only reported.
#include "calc/seriessection.h"
#include "window/tfloatspinedit.h"
#include "window/u_frmMain.h"

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int WarmUpRuns = 2;
constexpr int StartUpRuns = 60; // of each program, interleaved
constexpr int InputChanges = 2000;
constexpr int CalculationBatches = 2000;
constexpr int CallsPerBatch = 1000;

// The targets the figures are held to (the table spells them out again).
constexpr double StartUpRatioTarget = 1.10;
constexpr double ExtraMemoryTargetMiB = 3.0;
constexpr double InputChangeTargetMs = 1.0;
constexpr double CalculationTargetUs = 1.0;

[[noreturn]] void Fail(const std::string &what)
{
    std::fprintf(stderr, "series-section-bench: broken measurement: %s\n", what.c_str());
    std::exit(EXIT_FAILURE);
}

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

double Median(std::vector<double> values)
{
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1)
        return *middle;
    return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

// ---- Whole start-up ---------------------------------------------------------

struct TProgram {
    const char *name;
    const char *path;
    // The probe's labels that must carry a text; the bare window has only Label2.
    int resultsExpected;
};

struct TRun {
    double seconds;
    double cpuSeconds; // user and system; less disturbed than wall time by a busy machine
    double maxRssMiB;
};

// The children's environment: ours, on the offscreen platform with the probe,
// and never a real display.
std::vector<std::string> ChildEnvironment()
{
    static constexpr std::array<const char *, 5> replaced{
        "DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "QT_PLUGIN_PATH=",
        "QT_QPA_GENERIC_PLUGINS="};
    std::vector<std::string> env;
    for (char **entry = environ; *entry; ++entry) {
        const auto ours = [entry](const char *prefix) {
            return std::strncmp(*entry, prefix, std::strlen(prefix)) == 0;
        };
        if (std::none_of(replaced.begin(), replaced.end(), ours))
            env.emplace_back(*entry);
    }
    env.emplace_back("QT_QPA_PLATFORM=offscreen");
    env.emplace_back("QT_PLUGIN_PATH=" PROBE_PLUGIN_PATH);
    env.emplace_back("QT_QPA_GENERIC_PLUGINS=windowprobe");
    return env;
}

// Reads both pipes to their ends, so that a talkative child never blocks.
void Drain(int outFd, int errFd, std::string &out, std::string &err)
{
    std::array<pollfd, 2> fds{{{outFd, POLLIN, 0}, {errFd, POLLIN, 0}}};
    std::array<std::string *, 2> sinks{&out, &err};
    int openPipes = 2;
    while (openPipes > 0) {
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            Fail(std::string("poll: ") + std::strerror(errno));
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --openPipes;
            }
        }
    }
}

void CheckProbeLine(const TProgram &program, const std::string &out, const std::string &err)
{
    static const QRegularExpression line(
        QStringLiteral(R"re(\Ashown \S+: Label2="([^"]*)" Label4="([^"]*)"\n\z)re"));
    const QRegularExpressionMatch m = line.match(QString::fromStdString(out));
    bool filled = m.hasMatch();
    for (int i = 1; filled && i <= program.resultsExpected; ++i)
        filled = !m.captured(i).isEmpty() && m.captured(i) != QLatin1String("(none)");
    if (!filled)
        Fail(std::string(program.name) + " did not show its results; stdout: \"" + out
             + "\" stderr: \"" + err + "\"");
}

TRun RunOnce(const TProgram &program, char *const env[])
{
    int outPipe[2], errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)
        Fail(std::string("pipe: ") + std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    char *const argv[] = {const_cast<char *>(program.path), nullptr};

    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.path, &actions, nullptr, argv, env);
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);
    if (spawned != 0)
        Fail(std::string("cannot start ") + program.path + ": " + std::strerror(spawned));

    std::string out, err;
    Drain(outPipe[0], errPipe[0], out, err);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        Fail(std::string("wait4: ") + std::strerror(errno));
    const auto end = Clock::now();

    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        Fail(std::string(program.name) + " ended abnormally (status " + std::to_string(status)
             + "); stderr: \"" + err + "\"");
    CheckProbeLine(program, out, err);
    const auto cpu = [](const timeval &t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    // Linux gives ru_maxrss in KiB.
    return {Seconds(end - start), cpu(usage.ru_utime) + cpu(usage.ru_stime),
            static_cast<double>(usage.ru_maxrss) / 1024.0};
}

// Runs the two programs in turn, ABBA, so that the machine's drift and noise
// fall on both alike.
// Returns the medians of each program's runs.
std::array<TRun, 2> MeasureStartUp(const std::array<TProgram, 2> &programs)
{
    const std::vector<std::string> envStrings = ChildEnvironment();
    std::vector<char *> env;
    for (const std::string &entry : envStrings)
        env.push_back(const_cast<char *>(entry.c_str()));
    env.push_back(nullptr);

    for (int i = 0; i < WarmUpRuns; ++i)
        for (const TProgram &program : programs)
            RunOnce(program, env.data());

    std::array<std::vector<TRun>, 2> runs;
    for (int i = 0; i < StartUpRuns; ++i)
        for (std::size_t k = 0; k < 2; ++k) {
            const std::size_t which = (i % 2 == 0) ? k : 1 - k;
            runs[which].push_back(RunOnce(programs[which], env.data()));
        }
    std::array<TRun, 2> medians;
    for (std::size_t which = 0; which < 2; ++which) {
        const auto median = [&](double TRun::*field) {
            std::vector<double> values;
            for (const TRun &run : runs[which])
                values.push_back(run.*field);
            return Median(std::move(values));
        };
        medians[which] = {median(&TRun::seconds), median(&TRun::cpuSeconds),
                          median(&TRun::maxRssMiB)};
    }
    return medians;
}

// ---- The calculation alone ----------------------------------------------------

volatile double sink;

double MeasureCalculation()
{
    // The window's start-up cables and frequency: RG-6 for Z1, RG-58A for Z0.
    TWorkingValues in;
    in.Z0 = 50;
    in.Z1 = 75;
    in.VF0 = 0.66;
    in.VF1 = 0.75;
    in.XL = 0;
    constexpr double freqMHz = 3.7;

    std::vector<double> perCall;
    perCall.reserve(CalculationBatches);
    TSeriesSection out;
    for (int batch = 0; batch < CalculationBatches; ++batch) {
        double sum = 0;
        int refused = 0;
        const auto start = Clock::now();
        for (int i = 0; i < CallsPerBatch; ++i) {
            // Loads of 60 to 91 ohms, all matchable with these cables; the
            // changing input keeps every call a real one.
            in.RL = 60 + (i & 31);
            if (SeriesSection(in, freqMHz, out) == TVerdict::Matched)
                sum += out.L1 + out.L2;
            else
                ++refused;
        }
        const auto end = Clock::now();
        if (refused != 0)
            Fail("the calculation refused a load it should match");
        sink = sum;
        perCall.push_back(Seconds(end - start) / CallsPerBatch);
    }
    return Median(perCall);
}

// ---- One input change -----------------------------------------------------------

// Counts the paints of the result labels, to tell when new captions are on screen.
class TPaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

template <class Widget>
Widget *Child(const QWidget &window, const char *name)
{
    auto *widget = window.findChild<Widget *>(QString::fromLatin1(name));
    if (!widget)
        Fail(std::string("the window has no ") + name);
    return widget;
}

double MeasureInputChange(int &argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    unsetenv("QT_QPA_GENERIC_PLUGINS");
    QApplication app(argc, argv);
    TfrmMain window;
    int refusals = 0;
    window.SetMessageBox([&refusals](QWidget *, const QString &) { ++refusals; });
    window.show();
    QCoreApplication::processEvents();

    auto *rl = Child<TFloatSpinEdit>(window, "fseRL");
    QLabel *labels[] = {Child<QLabel>(window, "Label2"), Child<QLabel>(window, "Label4")};
    TPaintCounter counter[2];
    for (int i = 0; i < 2; ++i)
        labels[i]->installEventFilter(&counter[i]);

    // Two loads that both give results, so that every change recalculates.
    constexpr double loads[] = {60, 70};
    constexpr auto giveUp = std::chrono::seconds(5);
    std::vector<double> seconds;
    seconds.reserve(InputChanges);
    for (int i = 0; i < InputChanges; ++i) {
        const QString before = labels[0]->text();
        const int paintsBefore[] = {counter[0].paints, counter[1].paints};

        const auto start = Clock::now();
        rl->setValue(loads[i % 2]);
        while (counter[0].paints == paintsBefore[0] || counter[1].paints == paintsBefore[1]) {
            QCoreApplication::processEvents();
            if (Clock::now() - start > giveUp)
                Fail("the result labels were not repainted after an input change");
        }
        const auto end = Clock::now();

        if (refusals != 0 || labels[0]->text().isEmpty() || labels[0]->text() == before)
            Fail("an input change did not give new results");
        seconds.push_back(Seconds(end - start));
    }
    return Median(seconds);
}

// ---- Report -----------------------------------------------------------------------

template <class... Args>
std::string Format(const char *format, Args... args)
{
    char text[128];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

struct TRow {
    const char *measure;
    std::string program, bare, comparison;
    const char *target; // empty for a figure shown only to explain another
    bool met;
};

void PrintTable(const std::vector<TRow> &rows)
{
    const auto line = [](const char *measure, const std::string &program, const std::string &bare,
                         const std::string &comparison, const char *target, const char *verdict) {
        std::string text = Format("%-30s %12s %12s %12s %10s  %s", measure, program.c_str(),
                                  bare.c_str(), comparison.c_str(), target, verdict);
        text.erase(text.find_last_not_of(' ') + 1);
        std::puts(text.c_str());
    };
    line("", "program", "bare window", "comparison", "target", "");
    for (const TRow &row : rows)
        line(row.measure, row.program, row.bare, row.comparison, row.target,
             *row.target ? (row.met ? "PASS" : "MISS") : "");
}

std::string Today()
{
    const std::time_t now = std::time(nullptr);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", std::localtime(&now));
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    // Children are started before this process has a QApplication or any thread.
    const std::array<TProgram, 2> programs{{
        {"series-section", PROGRAM_PATH, 2},
        {"bare window", BARE_WINDOW_PATH, 1},
    }};
    const auto [program, bare] = MeasureStartUp(programs);
    const double calculation = MeasureCalculation();
    const double inputChange = MeasureInputChange(argc, argv);

    const double ratio = program.seconds / bare.seconds;
    const double extraMiB = program.maxRssMiB - bare.maxRssMiB;
    std::printf("series-section benchmark, %s build, %u cores, %s\n", BUILD_TYPE,
                std::thread::hardware_concurrency(), Today().c_str());
    PrintTable({
        {"start-up to exit, median", Format("%.1f ms", program.seconds * 1e3),
         Format("%.1f ms", bare.seconds * 1e3), Format("%.3f x", ratio), "<= 1.10 x",
         ratio <= StartUpRatioTarget},
        {"  its CPU time (user+sys)", Format("%.1f ms", program.cpuSeconds * 1e3),
         Format("%.1f ms", bare.cpuSeconds * 1e3),
         Format("%.3f x", program.cpuSeconds / bare.cpuSeconds), "", false},
        {"peak resident memory, median", Format("%.1f MiB", program.maxRssMiB),
         Format("%.1f MiB", bare.maxRssMiB), Format("%+.2f MiB", extraMiB), "<= +3 MiB",
         extraMiB <= ExtraMemoryTargetMiB},
        {"input change to new captions", Format("%.3f ms", inputChange * 1e3), "", "", "< 1 ms",
         inputChange * 1e3 < InputChangeTargetMs},
        {"calculation alone", Format("%.3f us", calculation * 1e6), "", "", "< 1 us",
         calculation * 1e6 < CalculationTargetUs},
    });
    std::printf("(medians of %d interleaved start-ups of each after %d warm-ups, %d input "
                "changes, %d batches of %d calculations)\n",
                StartUpRuns, WarmUpRuns, InputChanges, CalculationBatches, CallsPerBatch);
    return EXIT_SUCCESS;
}
