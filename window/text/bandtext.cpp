#include "window/text/bandtext.h"

#include "calc/cables/coax.h"
#include "window/text/designtext.h"
#include "window/text/linetext.h"
#include "window/text/numbertext.h"

#include <QCoreApplication>

#include <cmath>

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("BandText", text);
}

QString MHzText(double mhz, const QLocale &locale)
{
    return FixedText(mhz, 3, locale) + QStringLiteral(" MHz");
}

// An SWR in the table, "∞" where it is infinite.
QString SwrCell(double swr, const QLocale &locale)
{
    return std::isfinite(swr) ? FixedText(swr, 3, locale) : QStringLiteral("\u221e");
}

// A loss in dB, "∞" where the load takes no power, "—" where there is none
// to speak of.
QString LossCell(const std::optional<double> &db, const QLocale &locale)
{
    if (!db)
        return QStringLiteral("\u2014");
    return std::isfinite(*db) ? FixedText(*db, 2, locale) : QStringLiteral("\u221e");
}

QString GoalText(TBandGoal goal)
{
    return goal == TBandGoal::MostUnderLimit ? Tr("the most of the band under the SWR limit")
                                             : Tr("the lowest worst SWR in the band");
}

} // namespace

QString BandProblemText(const TBandLoadOutcome &outcome, double lowerMHz, double upperMHz, const QLocale &locale)
{
    switch (outcome.Problem) {
    case TBandLoadProblem::None:
        return {};
    case TBandLoadProblem::EmptyBand:
        return Tr("The band's lower edge, %1, is not below its upper edge, %2.")
            .arg(MHzText(lowerMHz, locale), MHzText(upperMHz, locale));
    case TBandLoadProblem::Uncovered: {
        QStringList parts;
        for (const TFrequencyRange &part : outcome.Uncovered)
            parts << (part.FromMHz == part.ToMHz ? MHzText(part.FromMHz, locale)
                                                 : Tr("%1 to %2").arg(FixedText(part.FromMHz, 3, locale),
                                                                      MHzText(part.ToMHz, locale)));
        return Tr("The measurement does not reach %1 of this band.").arg(parts.join(Tr(" and ")));
    }
    case TBandLoadProblem::NoFiniteLoad:
        return Tr("The load is not finite at %1 (it reflects everything there): no pair of sections can "
                  "match it across this band.")
            .arg(MHzText(outcome.AtMHz, locale));
    }
    return {};
}

QString SearchProblemText(TBandSearchProblem problem)
{
    switch (problem) {
    case TBandSearchProblem::None:
        return {};
    case TBandSearchProblem::NoSamples:
        return Tr("The band has no load to design on.");
    case TBandSearchProblem::BadLine:
        return Tr("A line's impedance is not above 0 Ω, or its velocity factor is not above 0 and at most 1.");
    case TBandSearchProblem::BadLongest:
        return Tr("The longest section must be 0.25 to 2 wavelengths.");
    case TBandSearchProblem::BadLimit:
        return Tr("The SWR limit must be a number above 1.");
    }
    return {};
}

QString BandLoadText(const TDesignInputs &inputs, const QLocale &locale)
{
    if (!inputs.Measurement)
        return Tr("The load is typed, %1, and held constant across the band.")
            .arg(LoadText(inputs.RL, inputs.XL, locale));
    return Tr("The load is %1.").arg(LoadSourceText(inputs, locale));
}

QString SameAsZ0Text(const std::vector<TLineChoice> &lines, double z0Ohms, const QLocale &locale)
{
    QStringList names;
    for (const TLineChoice &line : lines)
        names << LineName(line, locale);
    if (names.isEmpty())
        return {};
    return Tr("Not searched: %1 (%2 Ω, the Z0 line's impedance: a section of it transforms nothing).")
        .arg(names.join(QStringLiteral(", ")), OhmsText(z0Ohms, locale));
}

QString CableNames(const TBandCable &cable, const QLocale &locale)
{
    QStringList names;
    for (const TLineChoice &line : cable.Lines)
        names << LineName(line, locale);
    return names.join(QStringLiteral(", "));
}

TBandRowView BandRowView(const TBandRow &row, const TDesignOutcome &design, const QLocale &locale)
{
    TBandRowView view;
    view.Cables = CableNames(row.Cable, locale);
    view.Design = row.Solution >= 0 ? NowDesignName(std::size_t(row.Solution)) : BandDesignName();
    view.Z1 = row.Cable.Z1;
    view.VF1 = row.Cable.VF1;
    if (!row.Designed) {
        view.Failure = FailureText(design, locale);
        return view;
    }
    view.L2 = row.L2;
    view.L1 = row.L1;
    view.Score = row.Score;
    view.Loss = row.Loss;
    return view;
}

QString NowDesignName(std::size_t solution)
{
    return Tr("now, solution %1").arg(solution + 1);
}

QString BandDesignName()
{
    return Tr("band");
}

QString SwrLimitName()
{
    return Tr("SWR limit");
}

QString BodeFanoName()
{
    return Tr("Bode–Fano limit");
}

QStringList BandColumns(bool lossy)
{
    QStringList columns{Tr("Z1 cable"),   Tr("Design"),    Tr("ℓ2 (m)"),    Tr("ℓ1 (m)"),
                        Tr("ℓ2 (ft)"),    Tr("ℓ1 (ft)"),   Tr("Worst SWR"), Tr("Under the limit (%)")};
    if (lossy)
        columns << Tr("Worst SWR with loss") << Tr("Loss at centre (dB)");
    return columns;
}

QStringList BandRowCells(const TBandRowView &row, bool lossy, const QLocale &locale)
{
    const int count = lossy ? 10 : 8;
    QStringList cells{row.Cables, row.Design};
    if (!row.Failure.isEmpty()) {
        cells << row.Failure;
        while (cells.size() < count)
            cells << QString();
        return cells;
    }
    cells << FixedText(row.L2.Metres, 3, locale) << FixedText(row.L1.Metres, 3, locale)
          << FixedText(row.L2.Feet, 3, locale) << FixedText(row.L1.Feet, 3, locale)
          << SwrCell(row.Score.WorstSwr, locale) << FixedText(100 * row.Score.ShareUnder, 1, locale);
    if (lossy) {
        if (row.Loss)
            cells << SwrCell(row.Loss->WorstSwr, locale) << LossCell(row.Loss->CentreLossDb, locale);
        else
            cells << Tr("loss unknown") << Tr("loss unknown");
    }
    return cells;
}

QString LimitText(const TBodeFano &limit, std::optional<double> bestSwr, double longestWavelengths,
                  const QLocale &locale)
{
    const QString centre = MHzText(limit.CentreMHz, locale);
    QString text;
    switch (limit.Case) {
    case TBodeFanoCase::Applies:
        text = Tr("No lossless matching network can keep the SWR under %1 across this band for a load like "
                  "this one (Bode–Fano limit for Q = %2 at the band's centre).")
                   .arg(FixedText(limit.MinSwr, 2, locale), FixedText(limit.Q, 1, locale));
        break;
    case TBodeFanoCase::TypedLoad:
        text = Tr("The Bode–Fano limit needs a measured load: a typed load is one impedance, with no slope "
                  "to take its Q from.");
        break;
    case TBodeFanoCase::EmptyBand:
        text = Tr("The Bode–Fano limit needs a band whose lower edge is below its upper edge.");
        break;
    case TBodeFanoCase::OutsideSpan:
        text = Tr("The Bode–Fano limit cannot be estimated: the band's centre, %1, lies outside the "
                  "measurement.")
                   .arg(centre);
        break;
    case TBodeFanoCase::TooFewPoints:
        text = Tr("The Bode–Fano limit cannot be estimated: the measurement has fewer than %1 points with a "
                  "finite load around the band's centre, %2, to take the load's slope from.")
                   .arg(BodeFanoTuning::FitPoints)
                   .arg(centre);
        break;
    case TBodeFanoCase::NoResistance:
        text = Tr("The Bode–Fano limit does not apply: the load's resistance at the band's centre, %1, is "
                  "%2 Ω, not above 0.")
                   .arg(centre, FixedText(limit.ROhms, 1, locale));
        break;
    case TBodeFanoCase::LowQ:
        text = Tr("The Bode–Fano limit does not apply: the load's Q at the band's centre, %1, is %2, below "
                  "%3; the load is too broad for a single-resonance estimate.")
                   .arg(centre, FixedText(limit.Q, 1, locale), Shortest(BodeFanoTuning::LowestQ, locale));
        break;
    case TBodeFanoCase::WideBand:
        text = Tr("The Bode–Fano limit does not apply: the band is %1 % of its centre frequency wide, more "
                  "than %2 %; the single-resonance estimate holds for narrower bands.")
                   .arg(FixedText(100 * limit.FractionalBandwidth, 1, locale),
                        FixedText(100 * BodeFanoTuning::WidestBand, 0, locale));
        break;
    }
    if (bestSwr)
        text += u' ' + Tr("The best pair of sections up to %1 λ reaches %2.")
                           .arg(FixedText(longestWavelengths, 2, locale), SwrText(*bestSwr, locale));
    return text;
}

QString BandCopyText(const TBandRowView &row, const TBandCopyContext &context, const QLocale &locale)
{
    const QString band = Tr("%1 to %2").arg(FixedText(context.LowerMHz, 3, locale), MHzText(context.UpperMHz, locale));
    QStringList lines{context.BandName.isEmpty() ? Tr("Band design: %1").arg(band)
                                                 : Tr("Band design, %1: %2").arg(context.BandName, band)};
    if (context.Inputs) {
        const TDesignInputs &in = *context.Inputs;
        lines << Tr("Z0 line (feed line and ℓ1): %1, %2 Ω, velocity factor %3")
                     .arg(LineName(in.Z0Line, locale), FixedText(in.Z0Line.Line.Ohms, 0, locale),
                          FixedText(in.Z0Line.Line.VelocityFactor, 2, locale));
        lines << (in.Measurement ? Tr("Load: %1").arg(LoadSourceText(in, locale))
                                 : Tr("Load: %1, typed, held constant across the band")
                                       .arg(LoadText(in.RL, in.XL, locale)));
    }
    lines << Tr("Z1 line (ℓ2): %1, %2 Ω, velocity factor %3")
                 .arg(row.Cables, FixedText(row.Z1, 0, locale), FixedText(row.VF1, 2, locale));
    lines << Tr("Goal: %1; SWR limit %2; sections up to %3 λ")
                 .arg(GoalText(context.Goal), FixedText(context.SwrLimit, 2, locale),
                      FixedText(context.LongestWavelengths, 2, locale));
    lines << QString() << Tr("Design: %1").arg(row.Design);
    if (!row.Failure.isEmpty()) {
        lines << QStringLiteral("  ") + row.Failure;
    } else {
        lines << Tr("  ℓ2, Z1 section at the feed line: %1 m, %2 ft")
                     .arg(FixedText(row.L2.Metres, 3, locale), FixedText(row.L2.Feet, 3, locale));
        lines << Tr("  ℓ1, Z0 section at the load: %1 m, %2 ft")
                     .arg(FixedText(row.L1.Metres, 3, locale), FixedText(row.L1.Feet, 3, locale));
        lines << (std::isfinite(row.Score.WorstSwr)
                      ? Tr("  Worst SWR in the band: %1 at %2")
                            .arg(SwrCell(row.Score.WorstSwr, locale), MHzText(row.Score.WorstMHz, locale))
                      : Tr("  Worst SWR in the band: %1").arg(SwrCell(row.Score.WorstSwr, locale)));
        lines << Tr("  Under SWR %1: %2 % of the band")
                     .arg(FixedText(context.SwrLimit, 2, locale), FixedText(100 * row.Score.ShareUnder, 1, locale));
        if (context.Lossy) {
            if (row.Loss)
                lines << Tr("  With loss: worst SWR %1, loss %2 dB at %3")
                             .arg(SwrCell(row.Loss->WorstSwr, locale), LossCell(row.Loss->CentreLossDb, locale),
                                  MHzText((context.LowerMHz + context.UpperMHz) / 2, locale));
            else
                lines << Tr("  With loss: loss unknown (a line has no loss figure)");
        }
    }
    if (!context.Limit.isEmpty())
        lines << QString() << context.Limit;
    return lines.join(u'\n') + u'\n';
}

QStringList BandExportComments(const TBandRowView &row, const TBandCopyContext &context)
{
    QStringList lines{Tr("Matched input of a series-section transformer, %1 design").arg(row.Design)};
    if (context.Inputs) {
        const TDesignInputs &in = *context.Inputs;
        lines << Tr("Z0 line: %1, %2 ohm, velocity factor %3")
                     .arg(LineName(in.Z0Line, QLocale::c()), FileNumber(in.Z0Line.Line.Ohms, 0),
                          FileNumber(in.Z0Line.Line.VelocityFactor, 2));
        lines << Tr("Z1 line: %1, %2 ohm, velocity factor %3")
                     .arg(row.Cables, FileNumber(row.Z1, 0), FileNumber(row.VF1, 2));
        lines << Tr("l2, Z1 section at the feed line: %1 m; l1, Z0 section at the load: %2 m")
                     .arg(FileNumber(row.L2.Metres, 3), FileNumber(row.L1.Metres, 3));
        const QString load =
            in.Measurement ? Tr("%1, %2").arg(MeasuredHowText(in, QLocale::c()), QString::fromStdString(in.MeasurementName))
                           : Tr("%1 %2 j%3 ohm, typed")
                                 .arg(FileNumber(in.RL, 1), in.XL < 0 ? "-" : "+", FileNumber(std::abs(in.XL), 1));
        lines << Tr("Designed for %1 to %2 MHz; load %3")
                     .arg(FileNumber(context.LowerMHz, 3), FileNumber(context.UpperMHz, 3), load);
    }
    lines << (context.Lossy ? Tr("Lines with their loss figures where known") : Tr("Lossless lines"));
    return lines;
}
