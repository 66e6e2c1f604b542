#pragma once

#include "calc/core/constants.h"
#include "calc/match/design.h"
#include "calc/match/designcurves.h"
#include "calc/load/measuredload.h"
#include "calc/match/swrband.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

// The design as it stands: the frequency, both lines, the load (typed, or a
// measurement with its file's name) and the outcome worked out from them.
// Every view follows it: the main window's results and tooltips, the details
// window, Copy design.
//
// The setters only store. Work() works the outcome out once and then tells
// the listeners; only the main window's Calculate calls it. What takes more
// work and only some views need (the 2:1 bands, the curves across the span)
// is worked out when first asked for, once per outcome.
// The span the views across the band look at, as the user chooses it: a
// share of the frequency either side of it, or the band holding the
// frequency (an amateur band's edges, or 1 % either side where none holds it).
struct TDesignSpan {
    double Fraction = SwrSpan;
    bool Band = false;
    bool operator==(const TDesignSpan &) const = default;
};

class TDesignSession : public QObject {
    Q_OBJECT

public:
    // How the outcome is worked out from the inputs: WorkOutDesign unless a
    // test counts the calls with its own.
    using TWorkOut = std::function<TDesignOutcome(const TDesignInputs &)>;

    explicit TDesignSession(TWorkOut workOut = {}, QObject *parent = nullptr);

    // What the frequency box and the load boxes can hold, as the main window
    // says: a measured load is taken as the boxes would hold it, and a
    // measurement moves the frequency only to one the box can take.
    void SetFrequencyLimits(double lowestMHz, double highestMHz);
    void SetLoadLimits(const TLoadLimits &limits);

    void SetFrequency(double mhz);
    // The Z0 line (the feed line and the section next to the load) and the
    // Z1 line, each as the boxes hold it, with where it comes from and its
    // loss figure.
    void SetZ0Line(const TLineChoice &line);
    void SetZ1Line(const TLineChoice &line);
    // Whether the views across the band (curves, 2:1 bands, the chart, the
    // exports, the losses) take the lines as lossy; on from the start. The
    // main result stays that of lossless lines, so a design already worked
    // out keeps it, and the listeners are told that the views change.
    void SetLossy(bool lossy);
    bool Lossy() const { return inputs.Lossy; }
    // The span of the same views; f0 +- 25 % from the start. Like the
    // lossy switch it leaves the match as it is, and the listeners are told
    // that the views change.
    void SetSpan(const TDesignSpan &span);
    const TDesignSpan &Span() const { return span; }
    // A typed load, which ends a measured one.
    void SetLoad(double rl, double xl);
    // A measurement as the load, named by its file; a feed line taken out of
    // the one before goes with it.
    void SetMeasurement(std::shared_ptr<const TMeasurement> measurement, const QString &name);
    void ForgetMeasurement();
    // The feed line taken out of the measurement (none: the measurement as
    // taken is the load), as the feed line's session works it out. Work()
    // takes it where it can be across the spans in use. One that differs
    // only in its ranges, the same load, changes what the views draw and
    // nothing of the design: the listeners are told at once.
    void SetFeedLine(std::shared_ptr<const TFeedPoint> feedLine);
    // The band design's band while it is open, or none.
    void SetBandInUse(std::optional<TFrequencyRange> band) { inputs.BandInUse = band; }
    std::optional<TFrequencyRange> BandInUse() const { return inputs.BandInUse; }

    double Frequency() const { return inputs.FreqMHz; }
    TWorkingValues Working() const { return inputs.Working(); }
    const TLineChoice &Z0Line() const { return inputs.Z0Line; }
    const TLineChoice &Z1Line() const { return inputs.Z1Line; }
    bool HasMeasurement() const { return inputs.Measurement != nullptr; }
    // The measurement as taken, whether or not a feed line is taken out of it.
    const std::shared_ptr<const TMeasurement> &MeasurementAsTaken() const { return measured; }
    const std::shared_ptr<const TFeedPoint> &FeedLine() const { return inputs.FeedLine; }
    QString MeasurementName() const { return QString::fromStdString(inputs.MeasurementName); }

    // The frequency a measurement would be designed at: the current one
    // where the measurement has a value there, or else the one the frequency
    // box can take nearest the middle of the measurement; none where the box
    // can take no frequency of it.
    std::optional<double> FrequencyFor(const TMeasurement &measurement) const;

    // Works the design out for what is stored: a measured load resolved at
    // the frequency (its RL and XL as the boxes will show them), then the
    // outcome. Keeps it and tells the listeners.
    const TDesignOutcome &Work();

    // Whether anything has been worked out yet.
    bool HasOutcome() const { return worked; }
    const TDesignOutcome &Outcome() const { return outcome; }

    // Each solution's 2:1 band, the curves across the span (the session's
    // span around the outcome's frequency), and each
    // solution's loss at the frequency (none unless lossy and solved).
    const std::array<TSwrBand, 2> &Bands();
    const TDesignCurves &Curves();
    const std::optional<std::array<TMatchAtFrequency, 2>> &Losses();

signals:
    void Changed(const TDesignOutcome &outcome);

private:
    // The span around `mhz` as the views take it.
    TFrequencyRange SpanAt(double mhz) const;
    void ForgetViews();

    TWorkOut workOut;
    TDesignInputs inputs;
    std::shared_ptr<const TMeasurement> measured;
    TDesignSpan span;
    TLoadLimits loadLimits;
    double lowestMHz = LowestMHz, highestMHz = HighestMHz;

    TDesignOutcome outcome;
    bool worked = false;
    std::optional<std::array<TSwrBand, 2>> bands;
    std::optional<TDesignCurves> curves;
    std::optional<std::optional<std::array<TMatchAtFrequency, 2>>> losses;
};
