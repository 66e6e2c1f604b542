/*
 * Takes a feed line out of the measured load and hands the resulting feed point to the design
 * session. TakeOut() works the point out on the caller's thread, passes it on and, where a cable
 * model exists, calls StartRanges(). The ranges run on a pool thread and come back through a
 * watcher as a copy of the point with the same Load. A new run cancels the one before, whose late
 * result is then dropped. MeasurementChanged() has to follow a change of the design session's
 * measurement.
 */
#include "window/session/feedlinesession.h"

#include "window/session/designsession.h"

#include <QFutureWatcher>
#include <QSignalBlocker>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

// Values are compared exactly, and sweeps with different numbers of points are unequal because
// std::equal is given both ends.
bool SameLoad(const TMeasurement &a, const TMeasurement &b)
{
    return a.ReferenceOhms == b.ReferenceOhms
           && std::equal(a.Points.begin(), a.Points.end(), b.Points.begin(), b.Points.end(),
                         [](const TMeasuredPoint &p, const TMeasuredPoint &q) {
                             return p.MHz == q.MHz && p.Gamma == q.Gamma;
                         });
}

// Whether two feed points say the same of the load and of what was taken out,
// their ranges aside.
bool SameBesidesRanges(const TFeedPoint &a, const TFeedPoint &b)
{
    return a.Method == b.Method && a.Line == b.Line && a.Metres == b.Metres && a.Measured == b.Measured && a.Load
           && b.Load && SameLoad(*a.Load, *b.Load);
}

} // namespace

TFeedLineSession::TFeedLineSession(TDesignSession *design, QObject *parent)
    : QObject(parent)
    , design(design)
{
    // With one thread, a new run waits in the queue until the one told to stop has returned.
    pool.setMaxThreadCount(1);
    pool.setThreadPriority(QThread::LowPriority);
}

TFeedLineSession::~TFeedLineSession()
{
    CancelRanges();
    pool.waitForDone();
}

void TFeedLineSession::SetSetting(const TSetting &newSetting)
{
    if (newSetting == setting)
        return;
    setting = newSetting;
    appliedToNew = false;
    TakeOut();
}

void TFeedLineSession::SetMeasuredCable(const std::optional<TMeasuredCable> &cable)
{
    if (cable == measuredCable)
        return;
    measuredCable = cable;
    if (setting.Method == TFeedMethod::MeasuredCable)
        TakeOut();
    emit MeasuredCableChanged();
}

void TFeedLineSession::TakeMeasuredCable(double lengthMetres, const TCableMeasurement &measured, int nominalIndex)
{
    // A refused measurement, or one without an impedance, leaves the cable held before in place.
    if (measured.Refusal != TCableRefusal::None || !measured.HasImpedance)
        return;
    const TCableLoss *nominal = CoaxLossAt(nominalIndex);
    const TCableLoss loss = measured.HasLoss ? TCableLoss{true, measured.K1, measured.K2, false}
                            : nominal        ? *nominal
                                             : TCableLoss{};
    SetMeasuredCable(TMeasuredCable{{measured.Impedance.Value, measured.VelocityFactor.Value, loss}, lengthMetres,
                                    !measured.HasLoss, nominalIndex});
}

void TFeedLineSession::SetZ0Ohms(double ohms)
{
    if (ohms == z0Ohms)
        return;
    z0Ohms = ohms;
    if (feedPoint && Model())
        StartRanges();
}

void TFeedLineSession::MeasurementChanged()
{
    appliedToNew = setting.On && design->MeasurementAsTaken() && Missing().empty();
    // Quiet: the caller works the design out once, with whatever follows.
    const QSignalBlocker quiet(this);
    // Without the old point TakeOut() finds no same load, so the new point keeps its own Load.
    // Where no point follows, TakeOut() returns without telling the design session, which dropped
    // its feed line itself when the measurement changed.
    feedPoint.reset();
    TakeOut();
}

std::vector<TFeedMissing> TFeedLineSession::Missing() const
{
    std::vector<TFeedMissing> missing;
    if (!design->MeasurementAsTaken())
        missing.push_back(TFeedMissing::Measurement);
    if (setting.Method == TFeedMethod::Sweeps) {
        if (!setting.Sweeps[OpenEnd].Sweep)
            missing.push_back(TFeedMissing::OpenSweep);
        if (!setting.Sweeps[ShortEnd].Sweep)
            missing.push_back(TFeedMissing::ShortSweep);
        return missing;
    }
    if (setting.Method == TFeedMethod::MeasuredCable && !measuredCable)
        missing.push_back(TFeedMissing::MeasuredCable);
    // Written as a negation so that NaN counts as missing too, like zero or a negative length.
    if (!(setting.Metres > 0))
        missing.push_back(TFeedMissing::Length);
    return missing;
}

std::optional<TFeedCable> TFeedLineSession::Model() const
{
    switch (setting.Method) {
    case TFeedMethod::Catalogue:
        return TFeedCable{setting.Cable.Line, setting.Metres, setting.Tolerances};
    case TFeedMethod::MeasuredCable:
        // The length is the feed line's own, from the setting; measuredCable->Metres is that of
        // the piece measured.
        if (measuredCable)
            return TFeedCable{measuredCable->Line, setting.Metres, setting.Tolerances};
        break;
    case TFeedMethod::Sweeps:
        break;
    }
    return std::nullopt;
}

void TFeedLineSession::TakeOut()
{
    CancelRanges();
    // The measurement as taken, whatever was taken out of it before.
    const std::shared_ptr<const TMeasurement> measurement = design->MeasurementAsTaken();
    std::shared_ptr<TFeedPoint> point;
    const std::optional<TFeedCable> model = Model();
    if (setting.On && Missing().empty()) {
        if (model) {
            const TLineChoice line = setting.Method == TFeedMethod::MeasuredCable
                                         ? MeasuredLine(measuredCable->Line, measuredCable->Metres)
                                         : setting.Cable;
            point = std::make_shared<TFeedPoint>(TakeOutCable(measurement, *model, line));
        } else {
            point = std::make_shared<TFeedPoint>(TakeOutSweeps(measurement, setting.Sweeps[OpenEnd].Sweep,
                                                               setting.Sweeps[ShortEnd].Sweep));
        }
    }
    if (!point && !feedPoint)
        return;
    // Tolerances alone change the ranges and not the load: the design keeps
    // its load, and only the views follow once the ranges are there.
    const bool sameLoad = point && feedPoint && SameBesidesRanges(*point, *feedPoint);
    // The design session compares Load by pointer, so an equal load in a new object would pass for
    // a different one and its views would not be told of the new ranges.
    if (sameLoad)
        point->Load = feedPoint->Load;
    feedPoint = point;
    design->SetFeedLine(feedPoint);
    if (feedPoint && model)
        StartRanges();
    if (!sameLoad)
        emit Changed();
}

void TFeedLineSession::StartRanges()
{
    CancelRanges();
    const std::optional<TFeedCable> model = Model();
    if (!feedPoint || !model)
        return;
    auto stop = std::make_shared<std::atomic<bool>>(false);
    cancel = stop;
    // The job gets copies and shared pointers, so it reads no member of the session while the
    // session's own thread may be changing them.
    const std::shared_ptr<const TFeedPoint> point = feedPoint;
    const double z0 = z0Ohms;
    auto *run = new QFutureWatcher<std::vector<TFeedRange>>(this);
    watcher = run;
    pending = true;
    // Connected before setFuture(), so that a run that ends at once is still noticed.
    connect(run, &QFutureWatcherBase::finished, this, [this, run, point, z0] {
        run->deleteLater();
        // An overtaken run, or one whose feed point has gone, is dropped.
        if (run != watcher || point != feedPoint)
            return;
        watcher = nullptr;
        pending = false;
        // The design session shares the old point, so the ranges go into a copy. Its Load pointer
        // is the same, which lets SetFeedLine() tell the views without a new design.
        auto withRanges = std::make_shared<TFeedPoint>(*point);
        withRanges->Ranges = run->result();
        withRanges->RangesZ0Ohms = z0;
        feedPoint = withRanges;
        design->SetFeedLine(feedPoint);
    });
    run->setFuture(QtConcurrent::run(&pool, [point, cable = *model, z0, stop] {
        return FeedRanges(*point, cable, z0, stop.get());
    }));
}

void TFeedLineSession::CancelRanges()
{
    // Raising the flag does not wait for the job, which holds its own reference to it. Clearing
    // watcher below makes the finished handler drop whatever the job returns.
    if (cancel)
        cancel->store(true);
    cancel.reset();
    watcher = nullptr;
    pending = false;
}
