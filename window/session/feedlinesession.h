#pragma once

#include "calc/cables/cablemeasure.h"
#include "calc/cables/linechoice.h"
#include "calc/load/feedline.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class QFutureWatcherBase;
class TDesignSession;

// The feed line a measured load was taken through, as the user has it:
// whether it is taken out, how it is known, its values and tolerances or its
// own sweeps; and the feed point that follows from them and the design
// session's measurement, told to the design session.
//
// The feed point is worked out when the feed line or the measurement
// changes, never as the design's frequency does. Its ranges over the
// tolerances take some 160 evaluations of the line a point, so they are
// worked out after it on a thread of their own below the window's priority,
// and come to the design session as a feed point of the same load; a run
// overtaken by a change is dropped.
class TFeedLineSession : public QObject {
    Q_OBJECT

public:
    explicit TFeedLineSession(TDesignSession *design, QObject *parent = nullptr);
    // A run of the ranges still going is told to stop and waited for.
    ~TFeedLineSession() override;

    // A sweep of the feed line itself, and the name of its file.
    struct TSweepFile {
        std::shared_ptr<const TMeasurement> Sweep;
        QString Name;
        bool operator==(const TSweepFile &) const = default;
    };

    // What the user has set.
    struct TSetting {
        bool On = false;
        TFeedMethod Method = TFeedMethod::Catalogue;
        TLineChoice Cable; // the catalogue's cable or values of the user's own
        double Metres = 0;
        TFeedTolerances Tolerances;
        std::array<TSweepFile, 2> Sweeps; // by TFeedEnd
        bool operator==(const TSetting &) const = default;
    };

    // The cable last measured in Measure cable with both sweeps, and whether
    // it was too short for its loss and takes its nominal cable's figure.
    struct TMeasuredCable {
        TLine Line;
        double Metres = 0;
        bool LossFromNominal = false;
        int NominalIndex = 0;
        bool operator==(const TMeasuredCable &) const = default;
    };

    // Each stores and, where the feed point changes with it, works it out,
    // tells the design session and then Changed().
    void SetSetting(const TSetting &setting);
    void SetMeasuredCable(const std::optional<TMeasuredCable> &cable);
    // A piece of `lengthMetres` measured with both sweeps, nominally the
    // catalogue's row nominalIndex, whose figure it takes where the piece
    // was too short for its loss.
    void TakeMeasuredCable(double lengthMetres, const TCableMeasurement &measured, int nominalIndex);
    // The Z0 line's impedance, which the ranges' |Gamma| is taken against:
    // only the ranges are worked out again.
    void SetZ0Ohms(double ohms);
    // The design session's measurement was replaced or forgotten: the feed
    // line, as it is, is taken out of the new one and told to the design
    // session. Changed() is not raised: the caller works the design out.
    void MeasurementChanged();

    const TSetting &Setting() const { return setting; }
    const std::optional<TMeasuredCable> &MeasuredCable() const { return measuredCable; }

    // What the feed line still needs before it can be taken out: a measured
    // load, a length, the measured cable, either sweep. Empty once complete.
    std::vector<TFeedMissing> Missing() const;

    // The model the setting describes (for the first two methods), or none.
    std::optional<TFeedCable> Model() const;

    // The feed point: none while off or incomplete.
    const std::shared_ptr<const TFeedPoint> &FeedPoint() const { return feedPoint; }
    // Whether the ranges of a model's feed point are still being worked out.
    bool RangesPending() const { return pending; }
    // Whether the feed line, unchanged, was applied to a measurement opened
    // after it was set.
    bool AppliedToNewMeasurement() const { return appliedToNew; }

signals:
    // The feed point changed: the design is to be worked out again.
    void Changed();
    // Another cable was measured in Measure cable.
    void MeasuredCableChanged();

private:
    void TakeOut();
    void StartRanges();
    void CancelRanges();

    TDesignSession *design;
    TSetting setting;
    std::optional<TMeasuredCable> measuredCable;
    double z0Ohms = 50;
    std::shared_ptr<const TFeedPoint> feedPoint;
    bool appliedToNew = false;

    bool pending = false;
    std::shared_ptr<std::atomic<bool>> cancel;
    QFutureWatcherBase *watcher = nullptr;
    // Last: its thread is gone before anything else of the session is.
    QThreadPool pool;
};
