// How fast the program is, for what a user waits for: the start-up until the
// window's first frame, set against the toolkit's own cost of the same window
// (its twin, built by uic from the same definition with plain Qt widgets) and
// against a bare Qt window; its peak memory against the twin's; one keystroke
// in the real window until its new captions are painted (also with the band
// design searching on its threads); and the calculation alone.
//
// A broken measurement (a frame without its results, a child failing) ends the
// benchmark with a failure status; a figure that misses its target is only
// reported.
#include "calc/cables/coax.h"
#include "calc/core/decimal.h"
#include "calc/match/seriessection.h"
#include "window/files/touchstonefile.h"
#include "window/widgets/tfloatspinedit.h"
#include "window/forms/u_frmBandDesign.h"
#include "window/forms/u_frmMain.h"
#include "window/support/asker.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QWindow>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int WarmUpRounds = 3;
constexpr auto ChildTimeout = std::chrono::seconds(30);
constexpr int StartUpRounds = 150; // each round starts every program once
int Keystrokes = 2000; // --count N types another number, for a profiler
constexpr int CalculationBatches = 2000;
constexpr int CallsPerBatch = 1000;
constexpr int SweepPoints = 10001;
constexpr int SweepReadings = 50;

// The targets the figures are held to (the table spells them out again). The
// start-up and memory targets guard against regressions: the window's fitted
// font alone costs some 7 % over the twin, which has none.
constexpr double StartUpRatioTarget = 1.12; // to the twin's, wall clock
constexpr double ExtraMemoryTargetMiB = 1.0; // over the twin's
constexpr double KeystrokeTargetMs = 1.0;
constexpr double KeystrokeChartTargetMs = 2.0;
constexpr double KeystrokeMeasuredTargetMs = 3.0;
constexpr double CalculationTargetUs = 1.0;
constexpr double SweepReadingTargetMs = 20.0;

// Above this interquartile range of the twin's start-up, relative to its
// median, the machine is reported busy.
constexpr double UnsteadySpread = 0.10;

[[noreturn]] void Fail(const std::string &what)
{
    std::fprintf(stderr, "series-section-bench: broken measurement: %s\n", what.c_str());
    std::exit(EXIT_FAILURE);
}

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The p-th quantile (0 to 1) of `values`, interpolated between neighbours.
double Quantile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const double at = p * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (at - static_cast<double>(below)) * (values[above] - values[below]);
}

// The median of a figure and its interquartile range.
struct TSpread {
    double median, q1, q3;
};

TSpread Spread(const std::vector<double> &values)
{
    return {Quantile(values, 0.5), Quantile(values, 0.25), Quantile(values, 0.75)};
}

// ---- Start-up ----------------------------------------------------------------

struct TProgram {
    const char *name;
    const char *path;
    // What the window probe must see in the first frame: its line up to the
    // font size, with the window's own font for the program.
    std::string frameShows;
};

// One start: until the first frame (from the probe) and until the process
// has been reaped (from wait4).
struct TRun {
    int round;
    double frameSeconds;
    double frameCpuSeconds; // user and system, all threads; less disturbed by a busy machine
    double exitSeconds;
    double maxRssMiB;
};

long long MonotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// The children's environment: ours, on the offscreen platform with the probe
// waiting for the first frame, and never a real display.
std::vector<std::string> ChildEnvironment()
{
    static constexpr std::array<const char *, 6> replaced{
        "DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "QT_PLUGIN_PATH=",
        "QT_QPA_GENERIC_PLUGINS=", "WINDOWPROBE_FRAME="};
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
    env.emplace_back("WINDOWPROBE_FRAME=1");
    return env;
}

// Reads both pipes to their ends, so that a talkative child never blocks. A
// window that never gets a whole frame is never closed by the probe: a child
// whose pipes are still open after ChildTimeout is killed, and the
// measurement fails.
void Drain(pid_t child, const char *name, int outFd, int errFd, std::string &out,
           std::string &err)
{
    const auto giveUp = Clock::now() + ChildTimeout;
    std::array<pollfd, 2> fds{{{outFd, POLLIN, 0}, {errFd, POLLIN, 0}}};
    std::array<std::string *, 2> sinks{&out, &err};
    int openPipes = 2;
    while (openPipes > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - Clock::now());
        const int ready = left.count() > 0 ? poll(fds.data(), fds.size(), int(left.count())) : 0;
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            Fail(std::string("poll: ") + std::strerror(errno));
        }
        if (ready == 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            Fail(std::string(name) + " did not end within "
                 + std::to_string(ChildTimeout.count()) + " s; stdout: \"" + out
                 + "\" stderr: \"" + err + "\"");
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

// The probe's one line at the first frame: what it shows must be what the
// program is expected to show, or the time is not that of its start-up.
void ReadFrameLine(const TProgram &program, const std::string &out, const std::string &err,
                   long long &wallNs, long long &cpuNs)
{
    static const QRegularExpression line(QStringLiteral(
        R"re(\A(frame .* font=(?:own:|inherited))\S* painted=\d+ wall_ns=(\d+) cpu_ns=(\d+) rss_kib=\d+\n\z)re"));
    const QRegularExpressionMatch m = line.match(QString::fromStdString(out));
    if (!m.hasMatch() || m.captured(1).toStdString() != program.frameShows)
        Fail(std::string(program.name) + " did not show what it should in its first frame ("
             + program.frameShows + "...); stdout: \"" + out + "\" stderr: \"" + err + "\"");
    wallNs = m.captured(2).toLongLong();
    cpuNs = m.captured(3).toLongLong();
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

    // The probe reads the same clock in the child.
    const long long startNs = MonotonicNs();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.path, &actions, nullptr, argv, env);
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);
    if (spawned != 0)
        Fail(std::string("cannot start ") + program.path + ": " + std::strerror(spawned));

    std::string out, err;
    Drain(pid, program.name, outPipe[0], errPipe[0], out, err);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        Fail(std::string("wait4: ") + std::strerror(errno));
    const long long endNs = MonotonicNs();

    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        Fail(std::string(program.name) + " ended abnormally (status " + std::to_string(status)
             + "); stderr: \"" + err + "\"");
    long long frameNs = 0, frameCpuNs = 0;
    ReadFrameLine(program, out, err, frameNs, frameCpuNs);
    if (frameNs < startNs || frameNs > endNs)
        Fail(std::string(program.name) + "'s first frame lies outside its run");
    // Linux gives ru_maxrss in KiB.
    return {0, static_cast<double>(frameNs - startNs) * 1e-9, static_cast<double>(frameCpuNs) * 1e-9,
            static_cast<double>(endNs - startNs) * 1e-9,
            static_cast<double>(usage.ru_maxrss) / 1024.0};
}

constexpr std::size_t ProgramCount = 3;
using TRuns = std::array<std::vector<TRun>, ProgramCount>;

// Starts the programs in rounds whose order rotates (ABC, BCA, CAB), so that
// the machine's drift and noise, and whatever one start leaves warm for the
// next, fall on all of them alike.
TRuns MeasureStartUp(const std::array<TProgram, ProgramCount> &programs)
{
    const std::vector<std::string> envStrings = ChildEnvironment();
    std::vector<char *> env;
    for (const std::string &entry : envStrings)
        env.push_back(const_cast<char *>(entry.c_str()));
    env.push_back(nullptr);

    for (int round = 0; round < WarmUpRounds; ++round)
        for (const TProgram &program : programs)
            RunOnce(program, env.data());

    TRuns runs;
    for (int round = 0; round < StartUpRounds; ++round)
        for (std::size_t k = 0; k < ProgramCount; ++k) {
            const std::size_t which = (static_cast<std::size_t>(round) + k) % ProgramCount;
            runs[which].push_back(RunOnce(programs[which], env.data()));
            runs[which].back().round = round;
        }
    return runs;
}

std::vector<double> Field(const std::vector<TRun> &runs, double TRun::*field)
{
    std::vector<double> values;
    for (const TRun &run : runs)
        values.push_back(run.*field);
    return values;
}

// The ratio of one program's figure to another's within each round.
std::vector<double> RoundRatios(const std::vector<TRun> &a, const std::vector<TRun> &b,
                                double TRun::*field)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < a.size(); ++i)
        ratios.push_back(a[i].*field / b[i].*field);
    return ratios;
}

// Every start, one line each, for a closer look at the spread.
void WriteRuns(const char *path, const std::array<TProgram, ProgramCount> &programs,
               const TRuns &runs)
{
    FILE *file = std::fopen(path, "w");
    if (!file)
        Fail(std::string("cannot write ") + path + ": " + std::strerror(errno));
    std::fprintf(file, "round,program,frame_ms,frame_cpu_ms,exit_ms,max_rss_mib\n");
    for (std::size_t which = 0; which < ProgramCount; ++which)
        for (const TRun &run : runs[which])
            std::fprintf(file, "%d,%s,%.3f,%.3f,%.3f,%.3f\n", run.round, programs[which].name,
                         run.frameSeconds * 1e3, run.frameCpuSeconds * 1e3, run.exitSeconds * 1e3,
                         run.maxRssMiB);
    std::fclose(file);
}

// ---- The calculation alone ----------------------------------------------------

volatile double sink;

std::vector<double> MeasureCalculation()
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
    for (int batch = 0; batch < CalculationBatches; ++batch) {
        double sum = 0;
        int refused = 0;
        const auto start = Clock::now();
        for (int i = 0; i < CallsPerBatch; ++i) {
            // Loads of 60 to 91 ohms, all matchable with these cables; the
            // changing input keeps every call a real one.
            in.RL = 60 + (i & 31);
            if (const TMatch match = Match(in, freqMHz); match.Verdict == TVerdict::Matched)
                sum += match.Main.L1 + match.Main.L2;
            else
                ++refused;
        }
        const auto end = Clock::now();
        if (refused != 0)
            Fail("the calculation refused a load it should match");
        sink = sum;
        perCall.push_back(Seconds(end - start) / CallsPerBatch);
    }
    return perCall;
}

// ---- Reading a measured sweep ------------------------------------------------------

// A 10,001-point sweep from 1 to 31 MHz as an analyser saves it: frequencies
// in Hz, S11 in real and imaginary parts with nine-digit mantissas. Each
// reading opens the file and reads it whole, as the window does.
std::string SweepText(double gamma)
{
    std::string text = "! Sweep of a load, 10001 points\n# Hz S RI R 50\n";
    const auto append = [&text](double value, TDecimalFormat format, int precision) {
        text += DecimalText(value, format, precision);
    };
    for (int i = 0; i < SweepPoints; ++i) {
        const double phase = i * 0.01;
        append(1e6 + i * 3000.0, TDecimalFormat::Fixed, 0);
        text += ' ';
        append(gamma * std::cos(phase), TDecimalFormat::Scientific, 8);
        text += ' ';
        append(-gamma * std::sin(phase), TDecimalFormat::Scientific, 8);
        text += '\n';
    }
    return text;
}

std::vector<double> MeasureSweepReading()
{
    const std::string text = SweepText(0.5);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sweep.s1p"));
    try {
        SaveText(path, QByteArray::fromStdString(text));
    } catch (const EFileError &e) {
        Fail(e.what());
    }

    std::vector<double> seconds;
    for (int round = 0; round < SweepReadings; ++round) {
        const auto start = Clock::now();
        std::size_t points = 0;
        try {
            points = OpenMeasurement(path).Points.size();
        } catch (const EFileError &e) {
            Fail(e.what());
        }
        const auto end = Clock::now();
        if (points != SweepPoints)
            Fail("the sweep file was not read whole");
        seconds.push_back(Seconds(end - start));
    }
    return seconds;
}

// ---- One keystroke ----------------------------------------------------------------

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
Widget *Child(const QObject &parent, const char *name)
{
    auto *widget = parent.findChild<Widget *>(QString::fromLatin1(name));
    if (!widget)
        Fail(std::string("the window has no ") + name);
    return widget;
}

// The time from a key pressed in the RL box until both result labels have
// been repainted with their new lengths and the frame flushed. The key takes
// the way a key from the window system takes: first offered to the focus
// widget as a shortcut override, then given to the window, which passes it
// to its focus widget. It is typed over the box's first digit, so that the
// load goes between 60 and 70 ohms: both give results, so every keystroke
// recalculates.
// With the details window open, until its SWR plot and Smith chart have been
// repainted too.
//
// With a measurement as the load, the key goes into the frequency box instead,
// between 7.1 and 8.1 MHz, and the load follows it.
//
// With the band design open, a search of every catalogue cable with sections
// up to two wavelengths is running on its threads while each key is
// pressed: on 10 m for a typed load, which each keystroke changes, so that
// the window starts its search again; on 10 m for the measurement too, whose
// band the frequency does not change (the window keeps its search and only
// shows the main window's new solutions), so there the longest section is
// nudged before each key, untimed, to start a new search. The band design
// takes up its inputs a sixtieth of a second after a change, after the
// captions are painted; between keys, untimed, it is let do so, as it does
// while a user's fingers travel.
std::vector<double> MeasureKeystroke(bool withDetails, const QString &measurement = {}, bool withBand = false)
{
    // Refusals are counted, not shown.
    struct TCountingAsker : TDialogAsker {
        int refusals = 0;
        void Message(QWidget *, const QString &) override { ++refusals; }
    } asker;
    SetAsker(&asker);
    const int &refusals = asker.refusals;
    TfrmMain window;
    window.show();
    window.activateWindow();
    QCoreApplication::processEvents();

    const bool measured = !measurement.isEmpty();
    auto *rl = Child<TFloatSpinEdit>(window, measured ? "fseFreq" : "fseRL");
    auto *edit = Child<QLineEdit>(*rl, "qt_spinbox_lineedit");
    QLabel *labels[] = {Child<QLabel>(window, "Label2"), Child<QLabel>(window, "Label4")};
    std::vector<QWidget *> watched{labels[0], labels[1]};
    if (withDetails) {
        QKeyEvent ctrlI(QEvent::KeyPress, Qt::Key_I, Qt::ControlModifier);
        QCoreApplication::sendEvent(window.windowHandle(), &ctrlI);
        QCoreApplication::processEvents();
        auto *details = Child<QWidget>(window, "frmDetails");
        watched.push_back(Child<QWidget>(*details, "plotSwr"));
        watched.push_back(Child<QWidget>(*details, "smithChart"));
        window.activateWindow();
    }
    TfrmBandDesign *band = nullptr;
    if (withBand) {
        QKeyEvent ctrlB(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier);
        QCoreApplication::sendEvent(window.windowHandle(), &ctrlB);
        QCoreApplication::processEvents();
        band = Child<TfrmBandDesign>(window, "frmBandDesign");
        auto *bands = Child<QComboBox>(*band, "cbBand");
        bands->setCurrentIndex(bands->findText(QStringLiteral("10 m")));
        Child<QDoubleSpinBox>(*band, "fseMaxLength")->setValue(2);
        window.activateWindow();
    }
    int idleBand = 0; // keystrokes with no search running
    std::vector<TPaintCounter> counter(watched.size());
    for (std::size_t i = 0; i < watched.size(); ++i)
        watched[i]->installEventFilter(&counter[i]);
    if (measured) {
        window.OpenMeasuredLoad(measurement);
        if (!window.HasMeasuredLoad())
            Fail("the measurement did not open");
    }
    rl->setFocus();
    rl->setValue(measured ? 8.1 : 60);
    QCoreApplication::processEvents();
    if (QApplication::focusWidget() != rl || refusals != 0)
        Fail("the box did not take the focus with a load that can be matched");

    const auto press = [&window](QEvent::Type type, int key, const QString &text) {
        if (type == QEvent::KeyPress) {
            QKeyEvent override(QEvent::ShortcutOverride, key, Qt::NoModifier, text);
            QCoreApplication::sendEvent(QApplication::focusWidget(), &override);
        }
        QKeyEvent event(type, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(window.windowHandle(), &event);
    };
    constexpr auto giveUp = std::chrono::seconds(5);
    std::vector<double> seconds;
    seconds.reserve(Keystrokes);
    for (int i = 0; i < Keystrokes; ++i) {
        const bool toSeventy = i % 2 == 0;
        const int other = measured ? Qt::Key_8 : Qt::Key_6;
        const int key = toSeventy ? Qt::Key_7 : other;
        const QString text = QChar(toSeventy ? u'7' : measured ? u'8' : u'6');
        const QString before = labels[0]->text();
        edit->setSelection(0, 1);
        std::vector<int> paintsBefore;
        for (const TPaintCounter &c : counter)
            paintsBefore.push_back(c.paints);
        const auto allRepainted = [&] {
            for (std::size_t w = 0; w < counter.size(); ++w)
                if (counter[w].paints == paintsBefore[w])
                    return false;
            return true;
        };

        if (band) {
            // Untimed: the band design takes up the last keystroke, as it
            // does a sixtieth of a second after it while the user's fingers
            // travel; for the measurement the longest section is nudged too,
            // so that a new search is running when the key is pressed.
            if (measured)
                Child<QDoubleSpinBox>(*band, "fseMaxLength")->setValue(i % 2 == 0 ? 1.99 : 2);
            // (Spinning: a processor left to sleep meanwhile would wake slower
            // for the key.)
            while (band->RefreshPending())
                QCoreApplication::processEvents();
            // ...and lays out and paints what it shows.
            for (const auto settled = Clock::now() + std::chrono::milliseconds(3); Clock::now() < settled;)
                QCoreApplication::processEvents();
        }
        if (band && !band->Busy())
            ++idleBand;
        const auto start = Clock::now();
        press(QEvent::KeyPress, key, text);
        while (!allRepainted()) {
            QCoreApplication::processEvents();
            if (Clock::now() - start > giveUp)
                Fail("the results were not repainted after a keystroke");
        }
        const auto end = Clock::now();
        press(QEvent::KeyRelease, key, text);

        const double expected = measured ? (toSeventy ? 7.1 : 8.1) : (toSeventy ? 70 : 60);
        if (refusals != 0 || rl->value() != expected || labels[0]->text().isEmpty()
            || labels[0]->text() == before)
            Fail("a keystroke did not give new results (" + std::to_string(refusals) + " refusals, "
                 + std::to_string(rl->value()) + ", \"" + labels[0]->text().toStdString() + "\" after \""
                 + before.toStdString() + "\")");
        seconds.push_back(Seconds(end - start));
    }
    if (idleBand > Keystrokes / 100)
        Fail("the band design's search was not running for " + std::to_string(idleBand) + " keystrokes");
    SetAsker(nullptr);
    return seconds;
}

// ---- Report -----------------------------------------------------------------------

template <class... Args>
std::string Format(const char *format, Args... args)
{
    std::string text(static_cast<std::size_t>(std::snprintf(nullptr, 0, format, args...)), '\0');
    std::snprintf(text.data(), text.size() + 1, format, args...);
    return text;
}

// "52.1 [50.3-54.0]": median and interquartile range, in `unit` after scaling.
std::string Figure(const TSpread &s, double scale, const char *format)
{
    const std::string f = std::string(format) + " [" + format + "-" + format + "]";
    return Format(f.c_str(), s.median * scale, s.q1 * scale, s.q3 * scale);
}

struct TRow {
    std::string measure, program, twin, bare, toTwin, toBare;
    std::string target; // empty for a figure shown only to explain another
    bool met;
};

void PrintTable(const std::vector<TRow> &rows)
{
    const auto line = [](const TRow &row, const char *verdict) {
        std::string text = Format("%-27s %-24s %-24s %-24s %-22s %-22s %-13s %s",
                                  row.measure.c_str(), row.program.c_str(), row.twin.c_str(),
                                  row.bare.c_str(), row.toTwin.c_str(), row.toBare.c_str(),
                                  row.target.c_str(), verdict);
        text.erase(text.find_last_not_of(' ') + 1);
        std::puts(text.c_str());
    };
    line({"", "program", "twin", "bare window", "program/twin", "program/bare", "target", false},
         "");
    for (const TRow &row : rows)
        line(row, row.target.empty() ? "" : (row.met ? "met" : "MISSED"));
}

std::string Today()
{
    const std::time_t now = std::time(nullptr);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", std::localtime(&now));
    return text;
}

std::string LoadAverage()
{
    double load[3] = {};
    if (getloadavg(load, 3) != 3)
        return "unknown";
    return Format("%.2f %.2f %.2f", load[0], load[1], load[2]);
}

// The keystrokes, each measured in a window of its own under one
// application on the offscreen platform; with `only`, the case of that name
// alone (for a profiler).
struct TKeystrokeCase {
    const char *name; // for --keystroke
    const char *measure;
    bool details, measured, band;
    double targetMs;
};

constexpr TKeystrokeCase KeystrokeCases[] = {
    {"typed", "keystroke to new captions", false, false, false, KeystrokeTargetMs},
    {"details", "keystroke to new captions, SWR plot and Smith chart, details open", true, false, false,
     KeystrokeChartTargetMs},
    {"measured", "keystroke in the frequency, 10,001-point measured load, details open", true, true, false,
     KeystrokeMeasuredTargetMs},
    {"band", "keystroke to new captions, with an every-cable band design run in progress (10 m, 2 wavelengths)",
     false, false, true, KeystrokeTargetMs},
    {"measured-band",
     "keystroke in the frequency, 10,001-point measured load, details open, with an every-cable band design "
     "run in progress (10 m, 2 wavelengths)",
     true, true, true, KeystrokeMeasuredTargetMs},
};

std::vector<TRow> KeystrokeRows(int &argc, char **argv, const char *only = nullptr)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    unsetenv("QT_QPA_GENERIC_PLUGINS");
    QApplication app(argc, argv);
    // A 10,001-point sweep of a load the start-up cables can match at every
    // frequency (|Gamma| 0.15 about 50 ohms).
    QTemporaryDir sweepFolder;
    const QString sweep = sweepFolder.filePath(QStringLiteral("sweep.s1p"));
    try {
        SaveText(sweep, QByteArray::fromStdString(SweepText(0.15)));
    } catch (const EFileError &e) {
        Fail(e.what());
    }
    std::vector<TRow> rows;
    for (const TKeystrokeCase &c : KeystrokeCases) {
        if (only && std::strcmp(only, c.name) != 0)
            continue;
        const TSpread s = Spread(MeasureKeystroke(c.details, c.measured ? sweep : QString(), c.band));
        rows.push_back({c.measure, Figure(s, 1e3, "%.3f") + " ms", "", "", "", "", Format("< %g ms", c.targetMs),
                        s.median * 1e3 < c.targetMs});
    }
    if (only && rows.empty())
        Fail(std::string("no keystroke case ") + only);
    return rows;
}

} // namespace

int main(int argc, char *argv[])
{
    // --runs FILE writes every start to FILE as CSV; --keystrokes measures
    // the keystrokes alone and --startup the starts alone, for quick turns
    // while working on either; --keystroke CASE measures one keystroke case
    // alone (typed, details, measured, band, measured-band), and --count N
    // types N keystrokes instead of 2000, for a profiler.
    const char *runsPath = nullptr;
    const char *onlyCase = nullptr;
    const char *count = nullptr;
    bool keystrokesOnly = false;
    bool startUpOnly = false;
    // Takes the option `name` off the front of argv, and its value into
    // `value` where it has one.
    const auto option = [&](const char *name, const char **value = nullptr) {
        const int taken = value ? 2 : 1;
        if (argc <= taken || std::strcmp(argv[1], name) != 0)
            return false;
        if (value)
            *value = argv[2];
        argv[taken] = argv[0];
        argv += taken;
        argc -= taken;
        return true;
    };
    for (bool more = true; more;) {
        if (option("--keystrokes"))
            keystrokesOnly = true;
        else if (option("--startup"))
            startUpOnly = true;
        else if (option("--keystroke", &onlyCase))
            keystrokesOnly = true;
        else if (!option("--count", &count))
            more = option("--runs", &runsPath);
    }
    if (count) {
        Keystrokes = std::atoi(count);
        if (Keystrokes < 1)
            Fail("--count needs a number of keystrokes above 0");
    }
    if (keystrokesOnly) {
        std::printf("series-section keystrokes, %s build, %s\n", BUILD_TYPE, Today().c_str());
        PrintTable(KeystrokeRows(argc, argv, onlyCase));
        return EXIT_SUCCESS;
    }
    const std::string lists = std::to_string(CoaxCount) + "," + std::to_string(CoaxCount);
    // Children are started before this process has a QApplication or any thread.
    const std::array<TProgram, ProgramCount> programs{{
        {"series-section", PROGRAM_PATH,
         "frame frmMain: Label2=\"9.799m\" Label4=\"2.223m\" lists=" + lists + " font=own:"},
        {"twin", TWIN_WINDOW_PATH,
         "frame frmMain: Label2=\"\" Label4=\"\" lists=0,0 font=inherited"},
        {"bare window", BARE_WINDOW_PATH,
         "frame barewindow: Label2=\"9.799m\" Label4=\"(none)\" lists= font=inherited"},
    }};
    const std::string loadBefore = LoadAverage();
    const auto started = Clock::now();
    const TRuns runs = MeasureStartUp(programs);
    const double startUpSeconds = Seconds(Clock::now() - started);
    if (runsPath)
        WriteRuns(runsPath, programs, runs);
    // The rows below the starts'.
    std::vector<TRow> others;
    if (!startUpOnly) {
        const TSpread calculation = Spread(MeasureCalculation());
        const TSpread sweepReading = Spread(MeasureSweepReading());
        others = KeystrokeRows(argc, argv);
        others.insert(others.end(),
                      {
                          {"calculation alone", Figure(calculation, 1e6, "%.3f") + " us", "", "",
                           "", "", "< 1 us", calculation.median * 1e6 < CalculationTargetUs},
                          {"reading a 10,001-point file",
                           Figure(sweepReading, 1e3, "%.2f") + " ms", "", "", "", "", "< 20 ms",
                           sweepReading.median * 1e3 < SweepReadingTargetMs},
                      });
    }
    const std::string loadAfter = LoadAverage();

    const std::vector<TRun> &program = runs[0], &twin = runs[1], &bare = runs[2];
    const auto spread = [](const std::vector<TRun> &r, double TRun::*field) {
        return Spread(Field(r, field));
    };
    // A ratio is taken within each round, between starts a fraction of a
    // second apart, so that the machine's slower and faster spells cancel
    // out; the median of those ratios, and their interquartile range.
    const auto ratio = [&program](const std::vector<TRun> &other, double TRun::*field) {
        return Spread(RoundRatios(program, other, field));
    };
    const auto ratioText = [](const TSpread &r) {
        return Format("%.3f x [%.2f-%.2f]", r.median, r.q1, r.q3);
    };
    const auto row = [&](const char *measure, double TRun::*field) {
        return TRow{measure,
                    Figure(spread(program, field), 1e3, "%.1f") + " ms",
                    Figure(spread(twin, field), 1e3, "%.1f") + " ms",
                    Figure(spread(bare, field), 1e3, "%.1f") + " ms",
                    ratioText(ratio(twin, field)),
                    ratioText(ratio(bare, field)),
                    "",
                    false};
    };

    TRow frame = row("start-up to first frame", &TRun::frameSeconds);
    frame.target = "<= 1.12 x twin";
    frame.met = ratio(twin, &TRun::frameSeconds).median <= StartUpRatioTarget;

    const TSpread memory[] = {spread(program, &TRun::maxRssMiB), spread(twin, &TRun::maxRssMiB),
                              spread(bare, &TRun::maxRssMiB)};
    const double extraMiB = memory[0].median - memory[1].median;
    const TRow peak{"peak resident memory",
                    Figure(memory[0], 1, "%.2f") + " MiB",
                    Figure(memory[1], 1, "%.2f") + " MiB",
                    Figure(memory[2], 1, "%.2f") + " MiB",
                    Format("%+.2f MiB", extraMiB),
                    Format("%+.2f MiB", memory[0].median - memory[2].median),
                    "<= +1 MiB",
                    extraMiB <= ExtraMemoryTargetMiB};

    std::printf("series-section benchmark, %s build, %u cores, %s\n", BUILD_TYPE,
                std::thread::hardware_concurrency(), Today().c_str());
    std::vector<TRow> table{
        frame,
        row("  its CPU time (user+sys)", &TRun::frameCpuSeconds),
        row("start-up to exit", &TRun::exitSeconds),
        peak,
    };
    table.insert(table.end(), others.begin(), others.end());
    PrintTable(table);
    const auto medianRatio = [&](const std::vector<TRun> &other) {
        return spread(program, &TRun::frameSeconds).median
               / spread(other, &TRun::frameSeconds).median;
    };
    std::printf("Medians [interquartile ranges]. Ratios: median [interquartile range] of the "
                "ratios within a round; the ratios of the medians of the start-up to the first "
                "frame are %.3f to the twin and %.3f to the bare window.\n"
                "%d rounds of one start of each, order rotating, after %d warm-up rounds (%.0f "
                "s); %d keystrokes; %d batches of %d calculations; %d readings of the sweep file. "
                "Targets judged on medians, "
                "start-up on wall-clock time. Load average %s before, %s after.\n",
                medianRatio(twin), medianRatio(bare), StartUpRounds, WarmUpRounds,
                startUpSeconds, Keystrokes, CalculationBatches, CallsPerBatch, SweepReadings,
                loadBefore.c_str(), loadAfter.c_str());
    // The twin does the same work every time: a wide spread of its times means
    // the machine was busy, and every figure above is the less certain.
    const TSpread twinFrame = spread(twin, &TRun::frameSeconds);
    const double twinSpread = (twinFrame.q3 - twinFrame.q1) / twinFrame.median;
    if (twinSpread > UnsteadySpread)
        std::printf("The machine was busy: the twin's interquartile range is %.0f %% of its "
                    "median. Run again on a quieter machine.\n",
                    twinSpread * 100);
    return EXIT_SUCCESS;
}
