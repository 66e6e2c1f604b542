#include "window/text/feedlinetext.h"

#include "calc/cables/coax.h"
#include "window/text/linetext.h"
#include "window/text/numbertext.h"

#include <QCoreApplication>

#include <cmath>

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("FeedLineText", text);
}

QString MHz(double mhz, const QLocale &locale)
{
    return FixedText(mhz, 3, locale);
}

// "6.900 to 7.050 MHz", or "7.000 MHz" for one frequency.
QString RunText(const TFrequencyRange &run, const QLocale &locale)
{
    if (run.FromMHz == run.ToMHz)
        return Tr("%1 MHz").arg(MHz(run.FromMHz, locale));
    return Tr("%1 to %2 MHz").arg(MHz(run.FromMHz, locale), MHz(run.ToMHz, locale));
}

// At most three runs, "a, b and c", the rest "and elsewhere".
QString JoinedRuns(const std::vector<QString> &runs)
{
    constexpr std::size_t Named = 3;
    QStringList named;
    for (std::size_t k = 0; k < runs.size() && k < Named; ++k)
        named << runs[k];
    if (runs.size() > Named)
        return Tr("%1 and elsewhere").arg(named.join(QStringLiteral(", ")));
    if (named.size() < 2)
        return named.value(0);
    const QString last = named.takeLast();
    return Tr("%1 and %2").arg(named.join(QStringLiteral(", ")), last);
}

QString RunsText(const std::vector<TFrequencyRange> &runs, const QLocale &locale)
{
    std::vector<QString> texts;
    for (const TFrequencyRange &run : runs)
        texts.push_back(RunText(run, locale));
    return JoinedRuns(texts);
}

QString SweepName(TFeedEnd end)
{
    return end == OpenEnd ? Tr("open sweep") : Tr("short sweep");
}

QString StaysTheLoad()
{
    return Tr("the measurement as taken stays the load");
}

} // namespace

QString FeedCableName(const TLineChoice &line, const QLocale &locale)
{
    switch (line.Source) {
    case TLineSource::Catalogue:
        return LineName(line, locale);
    case TLineSource::Measured:
        return Tr("the cable measured in Measure cable");
    case TLineSource::UserDefined:
        break;
    }
    return Tr("user-defined cable");
}

QString FeedLineTakenOutText(const TFeedPoint &feedPoint, const QLocale &locale)
{
    if (feedPoint.Method == TFeedMethod::Sweeps)
        return Tr("through the feed line's own open and short sweeps, taken out");
    return Tr("through %1 m of %2, taken out")
        .arg(FixedText(feedPoint.Metres, 3, locale), FeedCableName(feedPoint.Line, locale));
}

QString MeasuredLoadText(const TMeasurement &asRead, const std::string &name, const TFeedPoint *takenOut,
                         const QLocale &locale)
{
    const QString how = takenOut ? Tr("measured %1").arg(FeedLineTakenOutText(*takenOut, locale)) : Tr("measured");
    const std::vector<TMeasuredPoint> &points = asRead.Points;
    return Tr("%1, %2 (%3 points, %4 to %5 MHz)")
        .arg(how, QString::fromStdString(name))
        .arg(points.size())
        .arg(FixedText(points.front().MHz, 3, locale), FixedText(points.back().MHz, 3, locale));
}

QString FeedMissingText(const std::vector<TFeedMissing> &missing)
{
    if (missing.empty())
        return {};
    QStringList needed;
    for (const TFeedMissing what : missing)
        switch (what) {
        case TFeedMissing::Measurement:
            return Tr("A measured load is needed: open one (Open measured load…) to take its feed line out.");
        case TFeedMissing::Length:
            needed << Tr("the feed line's length");
            break;
        case TFeedMissing::MeasuredCable:
            needed << Tr("a cable measured in Measure cable with both sweeps");
            break;
        case TFeedMissing::OpenSweep:
            needed << Tr("the feed line's sweep with its far end open");
            break;
        case TFeedMissing::ShortSweep:
            needed << Tr("the feed line's sweep with its far end shorted");
            break;
        }
    const QString last = needed.takeLast();
    const QString list = needed.isEmpty() ? last : Tr("%1 and %2").arg(needed.join(QStringLiteral(", ")), last);
    return Tr("Still needed: %1; until then %2.").arg(list, StaysTheLoad());
}

QString FeedSpanText(const TFeedSpanCheck &check, const QLocale &locale)
{
    switch (check.Problem) {
    case TFeedSpanCheck::None:
        return {};
    case TFeedSpanCheck::Uncovered:
        return Tr("The %1 does not cover %2 of the measurement in use: the feed line is not taken out, and %3.")
            .arg(SweepName(check.Sweep), RunText(check.Part, locale), StaysTheLoad());
    case TFeedSpanCheck::TooFarApart:
        break;
    }
    return Tr("The %1's points lie more than %2° apart in phase around %3: it cannot be read between them, the "
              "feed line is not taken out, and %4.")
        .arg(SweepName(check.Sweep), FixedText(FeedLineLimits::MostPhaseStepDegrees, 0, locale),
             RunText(check.Part, locale), StaysTheLoad());
}

QString GivesBackPowerText(const TFeedPoint &feedPoint, const QLocale &locale)
{
    if (feedPoint.GivesBackPower.empty())
        return {};
    const QString where = RunsText(feedPoint.GivesBackPower, locale);
    if (feedPoint.Method == TFeedMethod::Sweeps)
        return Tr("The feed line's sweeps do not fit this measurement: at %1 the load would give back power; check "
                  "that they were taken where the load was measured.")
            .arg(where);
    return Tr("The feed line's values do not fit this measurement: at %1 the load would give back power; check the "
              "length and the velocity factor.")
        .arg(where);
}

QString CannotTellText(const TCannotTell &cannot, const QLocale &locale)
{
    if (cannot.Parts.empty())
        return {};
    std::vector<QString> parts;
    for (const TFrequencyRange &part : cannot.Parts)
        parts.push_back(part.FromMHz == part.ToMHz ? Tr("at %1 MHz").arg(MHz(part.FromMHz, locale))
                                                   : Tr("from %1 to %2 MHz").arg(MHz(part.FromMHz, locale),
                                                                                 MHz(part.ToMHz, locale)));
    QString where = JoinedRuns(parts);
    where[0] = where[0].toUpper();
    const QString spread = std::isfinite(cannot.Spread)
                               ? Tr("to better than ±%1 %").arg(std::lround(100 * cannot.Spread))
                               : Tr("at all");
    return Tr("%1 the measurement through this feed line cannot tell the load %2: its loss and the load's mismatch "
              "swamp it.")
        .arg(where, spread);
}

QString FeedLosslessText(const TLineChoice &line, const QLocale &locale)
{
    const TCableLoss &loss = line.Line.Loss;
    if (loss.Known && (loss.K1 != 0 || loss.K2 != 0))
        return {};
    if (line.Source == TLineSource::Catalogue && !loss.Known)
        return Tr("%1 has no loss figure: the feed line is taken as lossless.").arg(FeedCableName(line, locale));
    return Tr("No loss figure: the feed line is taken as lossless.");
}

QString NominalLossText(int nominalIndex)
{
    const TCoax *nominal = CoaxAt(nominalIndex);
    const QString name = nominal ? QString::fromUtf8(nominal->Name) : QString::fromUtf8(CoaxTable[0].Name);
    return Tr("The measured cable was too short for its loss: it takes the loss figure of %1, its nominal cable.")
        .arg(name);
}

QString OtherImpedanceText(double feedOhms, double z0Ohms, const QLocale &locale)
{
    if (!(std::abs(feedOhms - z0Ohms) > FeedLineLimits::OtherImpedance * z0Ohms))
        return {};
    return Tr("The feed line is %1 Ω and the Z0 line %2 Ω: the match will be fed through a line of another "
              "impedance.")
        .arg(OhmsText(feedOhms, locale), OhmsText(z0Ohms, locale));
}

QString AppliedToNewText(const QString &name)
{
    return Tr("The feed line, as it is, is applied to the new measurement, %1.").arg(name);
}

QString FeedPointText(double mhz, const std::optional<Complex> &load, const std::optional<TFeedRange> &range,
                      bool rangePending, const QLocale &locale)
{
    const QString f = MHz(mhz, locale);
    if (!load)
        return Tr("The load at the feed point has no value at %1 MHz.").arg(f);
    const QString at = Tr("At %1 MHz the feed point is %2").arg(f, LoadText(load->real(), load->imag(), locale));
    if (rangePending)
        return Tr("%1 (working out its range…)").arg(at);
    if (!range)
        return at + u'.';
    if (!std::isfinite(range->RMax - range->RMin) || !std::isfinite(range->XMax - range->XMin))
        return Tr("%1 (R and X without bound: the far end may be an open circuit)").arg(at);
    return Tr("%1 (R %2 to %3 Ω, X %4 to %5 Ω)")
        .arg(at, FixedText(range->RMin, 1, locale), FixedText(range->RMax, 1, locale), FixedText(range->XMin, 1, locale),
             FixedText(range->XMax, 1, locale));
}

QString MeasuredFeedCableText(const TLine &line, double measuredMetres, const QLocale &locale)
{
    return Tr("%1 Ω, velocity factor %2, loss %3 √f + %4 f dB/100 ft (%5 m measured)")
        .arg(FixedText(line.Ohms, 1, locale), FixedText(line.VelocityFactor, 3, locale),
             FixedText(line.Loss.K1, 4, locale), FixedText(line.Loss.K2, 5, locale),
             FixedText(measuredMetres, 3, locale));
}

QString NoMeasuredFeedCableText()
{
    return Tr("none yet: measure a piece with both sweeps in Measure cable");
}

QString MeasuredCableNeededText()
{
    return Tr("No cable has been measured with both sweeps in Measure cable yet.");
}

QStringList FeedPointFileComments(const TFeedPoint &feedPoint, const QString &measurementName)
{
    return {Tr("Load at the feed point"),
            Tr("Measured: %1, %2").arg(measurementName, FeedLineTakenOutText(feedPoint, QLocale::c()))};
}
