#include "window/text/designtext.h"

#include "window/text/feedlinetext.h"
#include "window/text/linetext.h"
#include "window/text/numbertext.h"

#include <QCoreApplication>

#include <cmath>

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("DesignText", text);
}

QString CableLine(const char *role, const QString &name, double impedance, double vf,
                  const QLocale &locale)
{
    return Tr(role).arg(name, FixedText(impedance, 0, locale), FixedText(vf, 2, locale));
}

// "9.799 m, 32.150 ft, 58.1°, 0.161 λ"
QString FourUnits(const TSectionLength &length, const QLocale &locale)
{
    const QStringList t = LengthTexts(length, locale);
    return QStringLiteral("%1 m, %2 ft, %3°, %4 λ").arg(t[0], t[1], t[2], t[3]);
}

// "9.799 m = 32.150 ft = 58.1°"
QString ThreeUnits(const TSectionLength &length, const QLocale &locale)
{
    const QStringList t = LengthTexts(length, locale);
    return QStringLiteral("%1 m = %2 ft = %3°").arg(t[0], t[1], t[2]);
}

} // namespace

QString RefusalMessage()
{
    return QStringLiteral("Parameters cannot be used! Please select new cable/parameters!");
}

QString LoadProblemText(const TResolvedLoad &load, const QLocale &l)
{
    const QString f = FixedText(load.FreqMHz, 3, l);
    switch (load.Case) {
    case TLoadCase::Load:
        return {};
    case TLoadCase::OutsideSpan:
        return Tr("The measured load has no value at %1 MHz: it spans %2 to %3 MHz")
            .arg(f, FixedText(load.SpanFromMHz, 3, l), FixedText(load.SpanToMHz, 3, l));
    case TLoadCase::NoFiniteLoad:
        return Tr("The measured load at %1 MHz is no finite load: it reflects everything, as an open "
                  "circuit does")
            .arg(f);
    case TLoadCase::BeyondLimits:
        break;
    }
    const double rl = load.Ohms.real(), xl = load.Ohms.imag();
    const TLoadLimits &limits = load.Limits;
    return Tr("The measured load at %1 MHz, %2 %3 j%4 ohm, lies outside the range of the load boxes (RL %5 "
              "to %6, XL %7 to %8 ohm)")
        .arg(f, FixedText(rl, 1, l), xl < 0 ? QStringLiteral("-") : QStringLiteral("+"), FixedText(std::abs(xl), 1, l),
             Shortest(limits.RLMin, l), Shortest(limits.RLMax, l), Shortest(limits.XLMin, l),
             Shortest(limits.XLMax, l));
}

QString NoFrequencyText(const QString &name, const TMeasurement &measurement, const QLocale &l)
{
    const double from = measurement.Points.empty() ? 0 : measurement.Points.front().MHz;
    const double to = measurement.Points.empty() ? 0 : measurement.Points.back().MHz;
    return Tr("%1 spans %2 to %3 MHz, which holds no frequency the box can take")
        .arg(name, FixedText(from, 3, l), FixedText(to, 3, l));
}

QString FailureText(const TDesignOutcome &outcome, const QLocale &locale)
{
    switch (outcome.Verdict) {
    case TVerdict::Matched:
        return {};
    case TVerdict::Refused:
        return RefusalMessage();
    case TVerdict::NoLoad:
        return LoadProblemText(outcome.Inputs.Load, locale);
    case TVerdict::ArithmeticError:
        break;
    }
    return QString::fromStdString(outcome.Error);
}

QString UnevaluatedText(const TDesignOutcome &outcome, const QLocale &)
{
    if (outcome.Verdict != TVerdict::ArithmeticError || !outcome.Solved)
        return {};
    return Tr("The main window's formula cannot be evaluated for this load (%1); these are "
              "the solutions that exist.")
        .arg(QString::fromStdString(outcome.Error));
}

QStringList LengthTexts(const TSectionLength &length, const QLocale &locale)
{
    return {FixedText(length.Metres, 3, locale), FixedText(length.Feet, 3, locale),
            FixedText(length.Degrees, 1, locale), FixedText(length.Wavelengths, 3, locale)};
}

QString BandEdgeText(const TBandEdge &edge, const QLocale &locale)
{
    switch (edge.Kind) {
    case TBandEdgeKind::Found:
        return MHzText(edge.MHz, locale);
    case TBandEdgeKind::BeyondMeasurement:
        return Tr("beyond the measurement");
    case TBandEdgeKind::BeyondSpan:
        break;
    }
    return Tr("beyond %1").arg(MHzText(edge.MHz, locale));
}

QString MeasuredHowText(const TDesignInputs &inputs, const QLocale &locale)
{
    if (!inputs.FeedLineTakenOut())
        return Tr("measured");
    return Tr("measured %1").arg(FeedLineTakenOutText(*inputs.FeedLine, locale));
}

QString LoadSourceText(const TDesignInputs &inputs, const QLocale &locale)
{
    if (!inputs.Measurement)
        return Tr("typed");
    // The file as it was read, whatever was taken out of it.
    const TMeasurement &file = inputs.FeedLine && inputs.FeedLine->Measured ? *inputs.FeedLine->Measured
                                                                            : *inputs.Measurement;
    return MeasuredLoadText(file, inputs.MeasurementName, inputs.FeedLineTakenOut() ? inputs.FeedLine.get() : nullptr,
                            locale);
}

QStringList FeedLineNotes(const TDesignInputs &inputs, const QLocale &locale)
{
    QStringList notes;
    if (!inputs.FeedLine || !inputs.Measurement)
        return notes;
    if (!inputs.FeedLineTakenOut())
        return {FeedSpanText(inputs.FeedLineCheck, locale)};
    for (const QString &note : {GivesBackPowerText(*inputs.FeedLine, locale),
                                CannotTellText(CannotTellWithin(*inputs.FeedLine, SpansInUse(inputs)), locale)})
        if (!note.isEmpty())
            notes << note;
    return notes;
}

QStringList InputLines(const TDesignInputs &inputs, const QLocale &locale)
{
    const TWorkingValues w = inputs.Working();
    return {CableLine("Z0 line (feed line and ℓ1): %1, %2 Ω, velocity factor %3",
                      LineName(inputs.Z0Line, locale), w.Z0, w.VF0, locale),
            CableLine("Z1 line (ℓ2): %1, %2 Ω, velocity factor %3",
                      LineName(inputs.Z1Line, locale), w.Z1, w.VF1, locale),
            inputs.Load.Case == TLoadCase::Load
                ? Tr("Load: %1, %2").arg(LoadText(w.RL, w.XL, locale), LoadSourceText(inputs, locale))
                : Tr("Load: %1").arg(LoadSourceText(inputs, locale)),
            Tr("Frequency: %1").arg(MHzText(inputs.FreqMHz, locale))};
}

QString UnknownLossCables(const TDesignInputs &inputs, const QLocale &locale)
{
    if (!inputs.Lossy)
        return {};
    QStringList unknown;
    if (!inputs.Z0Line.Line.Loss.Known)
        unknown << LineName(inputs.Z0Line, locale);
    // One line named once, and two lines of one name too.
    if (!inputs.Z1Line.Line.Loss.Known && inputs.Z1Line != inputs.Z0Line)
        unknown << LineName(inputs.Z1Line, locale);
    unknown.removeDuplicates();
    return unknown.join(QStringLiteral(", "));
}

std::array<QStringList, 2> LossCells(const TDesignOutcome &outcome,
                                     const std::optional<std::array<TMatchAtFrequency, 2>> &losses,
                                     const QLocale &locale)
{
    std::array<QStringList, 2> cells;
    if (!outcome.Solved)
        return cells;
    const QString unknown = UnknownLossCables(outcome.Inputs, locale);
    for (std::size_t k = 0; k < cells.size(); ++k) {
        if (!outcome.Inputs.Lossy || !losses)
            cells[k] = QStringList(3, Tr("Lossy lines off"));
        else if (!unknown.isEmpty())
            cells[k] = QStringList(3, Tr("loss unknown: %1").arg(unknown));
        else {
            const TMatchAtFrequency &loss = (*losses)[k];
            cells[k] = {SwrText(loss.Swr, locale), FixedText(loss.LossDb, 2, locale),
                        FixedText(loss.ReachesLoad, 1, locale)};
        }
    }
    return cells;
}

QString CurvesNote(const TDesignOutcome &outcome, const QLocale &locale)
{
    const TDesignInputs &in = outcome.Inputs;
    const QString load = !in.Measurement ? Tr("the load RL + jXL held constant across the band")
                         : in.FeedLineTakenOut()
                             ? Tr("the load %1").arg(MeasuredHowText(in, locale))
                             : Tr("the load as measured");
    const QString chart = in.FeedLineTakenOut()
                              ? u' ' + Tr("On the chart the measurement as taken is dashed, and the band around the "
                                          "load is the range the feed line leaves.")
                              : QString();
    if (!in.Lossy)
        return Tr("Lossless lines, the lengths above fixed, and %1.").arg(load) + chart;
    QStringList lossy, readsLow;
    const auto line = [&](const TLineChoice &choice) {
        const QString name = LineName(choice, locale);
        if (!choice.Line.Loss.Known || lossy.contains(name))
            return;
        lossy << name;
        if (choice.Line.Loss.ReadsLowBelow5MHz)
            readsLow << name;
    };
    line(in.Z0Line);
    line(in.Z1Line);
    QString note = lossy.isEmpty() ? Tr("Lossless lines (no loss figure), the lengths above fixed, and %1.").arg(load)
                                   : Tr("Lossy lines (%1), the lengths above fixed, and %2.")
                                         .arg(lossy.join(QStringLiteral(", ")), load);
    if (const QString unknown = UnknownLossCables(in, locale); !unknown.isEmpty() && !lossy.isEmpty())
        note += u' ' + Tr("No loss figure for %1: computed lossless.").arg(unknown);
    note += chart;
    // The span reaches below 5 MHz, where those figures fall short.
    if (!readsLow.isEmpty() && DesignSpan(in).FromMHz < 5)
        note += u' ' + Tr("The figure of %1 reads low below 5 MHz: the loss there may be higher.")
                           .arg(readsLow.join(QStringLiteral(" and ")));
    return note;
}

QString DesignSummary(const TDesignOutcome &outcome, const std::array<TSwrBand, 2> &bands,
                      const std::optional<std::array<TMatchAtFrequency, 2>> &losses, const QLocale &locale)
{
    QStringList lines{Tr("Series-section matching transformer")};
    lines << InputLines(outcome.Inputs, locale) << QString();
    if (!outcome.Solved) {
        lines << FailureText(outcome, locale);
        return lines.join(u'\n') + u'\n';
    }
    if (const QString unevaluated = UnevaluatedText(outcome, locale); !unevaluated.isEmpty())
        lines << unevaluated << QString();
    const std::optional<TSectionLength> shown = ShownNegativeL1(outcome);
    for (std::size_t k = 0; k < bands.size(); ++k) {
        const TDesignSolution &s = outcome.Solutions[k];
        if (k > 0)
            lines << Tr("Solution %1").arg(k + 1);
        else if (shown)
            lines << Tr("Solution 1, the main window's result (it shows ℓ1 as %1 m, half a "
                        "wavelength shorter)")
                         .arg(FixedText(shown->Metres, 3, locale));
        else
            lines << Tr("Solution 1, the main window's result");
        lines << Tr("  ℓ2, Z1 section at the feed line: %1").arg(FourUnits(s.L2, locale))
              << Tr("  ℓ1, Z0 section at the load: %1").arg(FourUnits(s.L1, locale))
              << Tr("  2:1 SWR from %1 to %2")
                     .arg(BandEdgeText(bands[k].Lower, locale), BandEdgeText(bands[k].Upper, locale));
        if (outcome.Inputs.Lossy) {
            const QStringList cells = LossCells(outcome, losses, locale)[k];
            if (UnknownLossCables(outcome.Inputs, locale).isEmpty() && losses)
                lines << Tr("  With loss: SWR %1, loss %2 dB, %3 % reaches the load").arg(cells[0], cells[1], cells[2]);
            else
                lines << QStringLiteral("  ") + cells.value(0);
        }
    }
    lines << QString();
    const QString lossFor = outcome.Inputs.Lossy ? Tr("lossy lines") : Tr("lossless lines");
    const TFrequencyRange span = DesignSpan(outcome.Inputs);
    const QString across =
        Tr("%1 to %2").arg(FixedText(span.FromMHz, 3, locale), MHzText(span.ToMHz, locale));
    if (outcome.Inputs.FeedLineTakenOut())
        lines << Tr("SWR for %1 from %2, the load %3.").arg(lossFor, across, MeasuredHowText(outcome.Inputs, locale));
    else if (outcome.Inputs.Measurement)
        lines << Tr("SWR for %1 from %2, the load as measured.").arg(lossFor, across);
    else
        lines << Tr("SWR for %1 from %2, the load held at %3 across the band.")
                     .arg(lossFor, across, LoadText(outcome.Inputs.RL, outcome.Inputs.XL, locale));
    return lines.join(u'\n') + u'\n';
}

TResultToolTips ResultToolTips(const TDesignOutcome &outcome, const QString &detailsShortcut,
                               const QLocale &locale)
{
    if (outcome.Verdict != TVerdict::Matched)
        return {};
    const TDesignSolution &s = outcome.Solutions[0];
    const QString more = Tr("Both solutions, lengths in feet and the SWR across the band: "
                            "Design details (%1)")
                             .arg(detailsShortcut);
    TResultToolTips tips;
    tips.L2 = Tr("ℓ2: %1").arg(ThreeUnits(s.L2, locale)) + u'\n' + more;
    if (const std::optional<TSectionLength> shown = ShownNegativeL1(outcome))
        tips.L1 = Tr("ℓ1: %1").arg(ThreeUnits(*shown, locale)) + u'\n'
                  + Tr("To cut: %1, half a wavelength longer, the same match")
                        .arg(ThreeUnits(s.L1, locale))
                  + u'\n' + more;
    else
        tips.L1 = Tr("ℓ1: %1").arg(ThreeUnits(s.L1, locale)) + u'\n' + more;
    return tips;
}
