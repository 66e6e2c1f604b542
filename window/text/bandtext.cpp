#include "window/text/bandtext.h"

#include "calc/band/bandpresets.h"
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
    switch (goal) {
    case TBandGoal::LowestWorstSwr:
        break;
    case TBandGoal::MostUnderLimit:
        return Tr("the most of the band under the SWR limit");
    case TBandGoal::MostPower:
        return Tr("the most power to the antenna");
    }
    return Tr("the lowest worst SWR in the band");
}

// A number of any size: three decimals where that shows it, else four
// significant digits, "2.4e+23", where fixed point would run to dozens of
// digits or show none.
QString GeneralText(double value, const QLocale &locale)
{
    if (value == 0 || (std::abs(value) >= 1e-3 && std::abs(value) < 1e6))
        return FixedText(value, 3, locale);
    QString text = QString::number(value, 'g', 4);
    const QString point = locale.decimalPoint();
    if (point != u".")
        text.replace(u'.', point);
    return text;
}

// Whether the columns hold the worst loss: with loss, and under the loss
// goal without it (the mismatch loss alone).
bool HasWorstLoss(bool lossy, TBandGoal goal)
{
    return lossy || goal == TBandGoal::MostPower;
}

// The parts of a band the measurement does not reach, joined.
QString UncoveredParts(const TBandLoadOutcome &outcome, const QLocale &locale)
{
    QStringList parts;
    for (const TFrequencyRange &part : outcome.Uncovered)
        parts << (part.FromMHz == part.ToMHz
                      ? MHzText(part.FromMHz, locale)
                      : Tr("%1 to %2").arg(FixedText(part.FromMHz, 3, locale), MHzText(part.ToMHz, locale)));
    return parts.join(Tr(" and "));
}

// Several bands, each "40 m (7.000 to 7.300 MHz)", joined; for a file's
// comments in ASCII numbers.
QString BandList(const std::vector<TChosenBand> &bands, const QLocale &locale, bool file)
{
    QStringList parts;
    for (const TChosenBand &band : bands) {
        const QString edges = file ? Tr("%1 to %2 MHz").arg(FileNumber(band.Edges.FromMHz, 3),
                                                             FileNumber(band.Edges.ToMHz, 3))
                                   : Tr("%1 to %2").arg(FixedText(band.Edges.FromMHz, 3, locale),
                                                        MHzText(band.Edges.ToMHz, locale));
        parts << (band.Preset ? Tr("%1 (%2)").arg(BandName(band, locale), edges) : edges);
    }
    return parts.join(QStringLiteral(", "));
}

// Each band's worst SWR by its name: "40 m 1.234, 20 m 1.456".
QString EachBand(const std::vector<TChosenBand> &bands, const std::vector<double> &worst, const QLocale &locale)
{
    QStringList parts;
    for (std::size_t b = 0; b < bands.size() && b < worst.size(); ++b)
        parts << Tr("%1 %2").arg(BandName(bands[b], locale), SwrCell(worst[b], locale));
    return parts.join(QStringLiteral(", "));
}

// A row of the search's or the main window's lengths, or "—" for no match.
QString LengthCell(const TBandRowView &row, double value, const QLocale &locale)
{
    return row.NoMatch ? QStringLiteral("\u2014") : FixedText(value, 3, locale);
}

} // namespace

QString BandProblemText(const TBandLoadOutcome &outcome, double lowerMHz, double upperMHz, const QLocale &locale)
{
    switch (outcome.Problem) {
    case TBandLoadProblem::None:
        return {};
    case TBandLoadProblem::NoBands:
        return Tr("Choose at least one band.");
    case TBandLoadProblem::BandsOverlap:
        return Tr("The bands overlap: each must lie above the one before it.");
    case TBandLoadProblem::BandsApart:
        return Tr("The bands lie too far apart: the highest reaches more than %1 times the lowest band's centre.")
            .arg(Shortest(BandTuning::MostBandRatio, locale));
    case TBandLoadProblem::EmptyBand:
        return Tr("The band's lower edge, %1, is not below its upper edge, %2.")
            .arg(MHzText(lowerMHz, locale), MHzText(upperMHz, locale));
    case TBandLoadProblem::NoFrequencies:
        return Tr("The band from %1 to %2 MHz cannot be designed on: its %3 evenly spaced frequencies are not "
                  "finite and increasing.")
            .arg(GeneralText(lowerMHz, locale), GeneralText(upperMHz, locale))
            .arg(BandTuning::EvenSamples);
    case TBandLoadProblem::Uncovered:
        return Tr("The measurement does not reach %1 of this band.").arg(UncoveredParts(outcome, locale));
    case TBandLoadProblem::NoFiniteLoad:
        return Tr("The load is not finite at %1 (it reflects everything there): no pair of sections can "
                  "match it across this band.")
            .arg(MHzText(outcome.AtMHz, locale));
    }
    return {};
}

QString BandSetProblemText(const TBandSetOutcome &outcome, const std::vector<TChosenBand> &bands,
                           const QLocale &locale)
{
    switch (outcome.Problem) {
    case TBandLoadProblem::None:
        return {};
    case TBandLoadProblem::NoBands:
    case TBandLoadProblem::BandsOverlap:
    case TBandLoadProblem::BandsApart: {
        TBandLoadOutcome set;
        set.Problem = outcome.Problem;
        return BandProblemText(set, 0, 0, locale);
    }
    default:
        break;
    }
    const TFrequencyRange edges =
        outcome.FailedBand < bands.size() ? bands[outcome.FailedBand].Edges : TFrequencyRange{};
    const QString text = BandProblemText(outcome.Failed, edges.FromMHz, edges.ToMHz, locale);
    if (bands.size() <= 1 || outcome.FailedBand >= bands.size())
        return text;
    const QString name = BandName(bands[outcome.FailedBand], locale);
    if (outcome.Failed.Problem == TBandLoadProblem::Uncovered)
        return Tr("The measurement does not reach %1 of %2.").arg(UncoveredParts(outcome.Failed, locale), name);
    return Tr("%1: %2").arg(name, text);
}

QString BandName(const TChosenBand &band, const QLocale &locale)
{
    if (band.Preset && *band.Preset >= 0 && *band.Preset < BandPresetCount)
        return QString::fromUtf8(BandPresets[std::size_t(*band.Preset)].Name);
    return Tr("%1 to %2").arg(FixedText(band.Edges.FromMHz, 3, locale), MHzText(band.Edges.ToMHz, locale));
}

QString SearchProblemText(TBandSearchProblem problem)
{
    switch (problem) {
    case TBandSearchProblem::None:
        return {};
    case TBandSearchProblem::NoSamples:
        return Tr("The band has no load to design on.");
    case TBandSearchProblem::BadLine:
        return Tr("A line's impedance is not above 0 Ω, its velocity factor is not above 0 and at most 1, or its "
                  "loss figure is negative.");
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
    if (row.NoMatch) {
        view.NoMatch = true;
        view.Cables = QStringLiteral("\u2014");
        view.Design = NoMatchName();
        view.Score = row.Score;
        view.Loss = row.Loss;
        return view;
    }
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

QString NoMatchName()
{
    return Tr("no match");
}

QString SwrLimitName()
{
    return Tr("SWR limit");
}

QString BodeFanoName(const QString &band)
{
    return band.isEmpty() ? Tr("Bode–Fano limit") : Tr("Bode–Fano limit, %1").arg(band);
}

QStringList BandColumns(bool lossy, TBandGoal goal, const QStringList &bandNames)
{
    QStringList columns{Tr("Z1 cable"),   Tr("Design"),    Tr("ℓ2 (m)"),    Tr("ℓ1 (m)"),
                        Tr("ℓ2 (ft)"),    Tr("ℓ1 (ft)"),   Tr("Worst SWR"), Tr("Under the limit (%)")};
    if (lossy)
        columns << Tr("Worst SWR with loss") << Tr("Loss at centre (dB)");
    if (HasWorstLoss(lossy, goal))
        columns << Tr("Worst loss (dB)");
    for (const QString &name : bandNames)
        columns << Tr("Worst SWR %1").arg(name);
    return columns;
}

QStringList BandRowCells(const TBandRowView &row, bool lossy, TBandGoal goal, const QLocale &locale,
                         std::size_t bands)
{
    const qsizetype count = BandColumns(lossy, goal).size() + qsizetype(bands);
    QStringList cells{row.Cables, row.Design};
    if (!row.Failure.isEmpty()) {
        cells << row.Failure;
        while (cells.size() < count)
            cells << QString();
        return cells;
    }
    // With loss the share counts what the feed line sees through it.
    const double share = lossy && row.Loss ? row.Loss->ShareUnder : row.Score.ShareUnder;
    cells << LengthCell(row, row.L2.Metres, locale) << LengthCell(row, row.L1.Metres, locale)
          << LengthCell(row, row.L2.Feet, locale) << LengthCell(row, row.L1.Feet, locale)
          << SwrCell(row.Score.WorstSwr, locale) << FixedText(100 * share, 1, locale);
    if (lossy) {
        if (row.Loss)
            cells << SwrCell(row.Loss->WorstSwr, locale) << LossCell(row.Loss->CentreLossDb, locale)
                  << LossCell(row.Loss->WorstLossDb, locale);
        else
            cells << Tr("loss unknown") << Tr("loss unknown") << Tr("loss unknown");
    } else if (HasWorstLoss(lossy, goal)) {
        cells << LossCell(row.Score.WorstLossDb, locale);
    }
    // Each band's worst as the row was ranked.
    const std::vector<double> &each = lossy && row.Loss ? row.Loss->BandWorstSwr : row.Score.BandWorstSwr;
    for (std::size_t b = 0; b < bands; ++b)
        cells << (b < each.size() ? SwrCell(each[b], locale) : QString());
    return cells;
}

QString LimitText(const TBodeFano &limit, const std::optional<TBandBest> &best, double longestWavelengths,
                  const QLocale &locale, const std::optional<TBandLimitBands> &several)
{
    const QString centre = MHzText(limit.CentreMHz, locale);
    QString text;
    switch (limit.Case) {
    case TBodeFanoCase::Applies:
        if (several && limit.MinSwr < BandTuning::NearPerfectSwr)
            text = Tr("Of the chosen bands, %1 has the highest Bode–Fano limit, %2 (Q = %3 at its centre): the "
                      "load's Q is low enough for a near-perfect match across each.")
                       .arg(several->LimitBand, FixedText(limit.MinSwr, 2, locale), FixedText(limit.Q, 1, locale));
        else if (several)
            text = Tr("Of the chosen bands, %1 has the highest Bode–Fano limit: no lossless matching network can "
                      "keep the SWR under %2 across it for a load like this one (Q = %3 at its centre).")
                       .arg(several->LimitBand, FixedText(limit.MinSwr, 2, locale), FixedText(limit.Q, 1, locale));
        else if (limit.MinSwr < BandTuning::NearPerfectSwr)
            text = Tr("The load's Q at the band's centre, %1, is low enough for a near-perfect match across this "
                      "band (Bode–Fano limit %2).")
                       .arg(FixedText(limit.Q, 1, locale), FixedText(limit.MinSwr, 2, locale));
        else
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
    case TBodeFanoCase::NoFiniteLimit:
        if (limit.Q > 0)
            text = Tr("The Bode–Fano limit gives no finite SWR for this band: the load's Q at the band's centre, "
                      "%1, is %2; no lossless network can match a load this reactive across it.")
                       .arg(centre, GeneralText(limit.Q, locale));
        else
            text = Tr("The Bode–Fano limit cannot be estimated: the load's Q at the band's centre, %1, is not a "
                      "finite number.")
                       .arg(centre);
        break;
    }
    // For several bands the reason of the first, named; a typed load's is every band's.
    if (several && limit.Case != TBodeFanoCase::Applies && limit.Case != TBodeFanoCase::TypedLoad)
        text = Tr("None of the chosen bands has a Bode–Fano limit. For %1: %2").arg(several->LimitBand, text);
    if (!best)
        return text;
    const QString longest = FixedText(longestWavelengths, 2, locale);
    const TBandRanked &figures = best->Figures;
    if (several) {
        const QString at = MHzText(several->ReferenceMHz, locale);
        switch (best->Goal) {
        case TBandGoal::LowestWorstSwr:
            text += u' ' + Tr("The best pair of sections up to %1 λ at %2 reaches %3 across the chosen bands.")
                               .arg(longest, at, SwrText(figures.WorstSwr, locale));
            break;
        case TBandGoal::MostUnderLimit:
            text += u' ' + Tr("The best pair of sections up to %1 λ at %2 keeps %3 % of the chosen bands under %4.")
                               .arg(longest, at, FixedText(100 * figures.ShareUnder, 1, locale),
                                    FixedText(best->SwrLimit, 2, locale));
            break;
        case TBandGoal::MostPower:
            text += u' ' + Tr("The best pair of sections up to %1 λ at %2 loses %3 dB at worst across the chosen "
                              "bands.")
                               .arg(longest, at, LossCell(figures.WorstLossDb, locale));
            break;
        }
    } else {
        switch (best->Goal) {
        case TBandGoal::LowestWorstSwr:
            text += u' ' + Tr("The best pair of sections up to %1 λ reaches %2.")
                               .arg(longest, SwrText(figures.WorstSwr, locale));
            break;
        case TBandGoal::MostUnderLimit:
            text += u' ' + Tr("The best pair of sections up to %1 λ keeps %2 % of the band under %3.")
                               .arg(longest, FixedText(100 * figures.ShareUnder, 1, locale),
                                    FixedText(best->SwrLimit, 2, locale));
            break;
        case TBandGoal::MostPower:
            text += u' ' + Tr("The best pair of sections up to %1 λ loses %2 dB at worst.")
                               .arg(longest, LossCell(figures.WorstLossDb, locale));
            break;
        }
    }
    if (limit.Case == TBodeFanoCase::Applies && figures.ThroughLoss && figures.WorstSwr < limit.MinSwr)
        text += u' ' + Tr("With loss its SWR, %1, lies below that limit: the cables' loss lowers it, not the match.")
                           .arg(SwrText(figures.WorstSwr, locale));
    return text;
}

QString BandCopyText(const TBandRowView &row, const TBandCopyContext &context, const QLocale &locale)
{
    const bool several = context.Bands.size() > 1;
    const QString band = Tr("%1 to %2").arg(FixedText(context.LowerMHz, 3, locale), MHzText(context.UpperMHz, locale));
    QStringList lines{several                      ? Tr("Band design for %1 bands: %2")
                                                         .arg(QString::number(context.Bands.size()),
                                                              BandList(context.Bands, locale, false))
                      : context.BandName.isEmpty() ? Tr("Band design: %1").arg(band)
                                                   : Tr("Band design, %1: %2").arg(context.BandName, band)};
    // With several bands the lengths are given at the lowest's centre.
    const double centreMHz = several ? (context.Bands.front().Edges.FromMHz + context.Bands.front().Edges.ToMHz) / 2
                                     : (context.LowerMHz + context.UpperMHz) / 2;
    if (context.Inputs) {
        const TDesignInputs &in = *context.Inputs;
        lines << Tr("Z0 line (feed line and ℓ1): %1, %2 Ω, velocity factor %3")
                     .arg(LineName(in.Z0Line, locale), FixedText(in.Z0Line.Line.Ohms, 0, locale),
                          FixedText(in.Z0Line.Line.VelocityFactor, 2, locale));
        lines << (in.Measurement ? Tr("Load: %1").arg(LoadSourceText(in, locale))
                                 : Tr("Load: %1, typed, held constant across the band")
                                       .arg(LoadText(in.RL, in.XL, locale)));
    }
    if (!row.NoMatch)
        lines << Tr("Z1 line (ℓ2): %1, %2 Ω, velocity factor %3")
                     .arg(row.Cables, FixedText(row.Z1, 0, locale), FixedText(row.VF1, 2, locale));
    lines << (several ? Tr("Goal: %1; SWR limit %2; sections up to %3 λ at %4")
                            .arg(GoalText(context.Goal), FixedText(context.SwrLimit, 2, locale),
                                 FixedText(context.LongestWavelengths, 2, locale), MHzText(centreMHz, locale))
                      : Tr("Goal: %1; SWR limit %2; sections up to %3 λ")
                            .arg(GoalText(context.Goal), FixedText(context.SwrLimit, 2, locale),
                                 FixedText(context.LongestWavelengths, 2, locale)));
    lines << QString() << Tr("Design: %1").arg(row.Design);
    if (!row.Failure.isEmpty()) {
        lines << QStringLiteral("  ") + row.Failure;
    } else {
        if (row.NoMatch) {
            lines << Tr("  No sections: the load on the feed line as it is");
        } else {
            lines << Tr("  ℓ2, Z1 section at the feed line: %1 m, %2 ft")
                         .arg(FixedText(row.L2.Metres, 3, locale), FixedText(row.L2.Feet, 3, locale));
            lines << Tr("  ℓ1, Z0 section at the load: %1 m, %2 ft")
                         .arg(FixedText(row.L1.Metres, 3, locale), FixedText(row.L1.Feet, 3, locale));
        }
        const QString where = several ? Tr("the bands") : Tr("the band");
        lines << (std::isfinite(row.Score.WorstSwr)
                      ? Tr("  Worst SWR in %1: %2 at %3")
                            .arg(where, SwrCell(row.Score.WorstSwr, locale), MHzText(row.Score.WorstMHz, locale))
                      : Tr("  Worst SWR in %1: %2").arg(where, SwrCell(row.Score.WorstSwr, locale)));
        if (several)
            lines << Tr("  Worst SWR in each band: %1").arg(EachBand(context.Bands, row.Score.BandWorstSwr, locale));
        lines << Tr("  Under SWR %1: %2 % of %3")
                     .arg(FixedText(context.SwrLimit, 2, locale), FixedText(100 * row.Score.ShareUnder, 1, locale),
                          where);
        if (context.Lossy) {
            if (row.Loss) {
                lines << Tr("  With loss: worst SWR %1, loss %2 dB at %3")
                             .arg(SwrCell(row.Loss->WorstSwr, locale), LossCell(row.Loss->CentreLossDb, locale),
                                  MHzText(centreMHz, locale));
                if (several)
                    lines << Tr("  With loss, worst SWR in each band: %1")
                                 .arg(EachBand(context.Bands, row.Loss->BandWorstSwr, locale));
                lines << Tr("  With loss: %1 % of %2 under SWR %3; at worst %4 dB lost from the feed line "
                            "to the load")
                             .arg(FixedText(100 * row.Loss->ShareUnder, 1, locale), where,
                                  FixedText(context.SwrLimit, 2, locale), LossCell(row.Loss->WorstLossDb, locale));
            } else {
                lines << Tr("  With loss: loss unknown (a line has no loss figure)");
            }
        } else if (context.Goal == TBandGoal::MostPower) {
            lines << Tr("  At worst %1 dB lost from the feed line to the load (the mismatch alone)")
                         .arg(LossCell(row.Score.WorstLossDb, locale));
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
        if (context.Bands.size() > 1)
            lines << Tr("Designed for %1; lengths at %2 MHz; load %3")
                         .arg(BandList(context.Bands, QLocale::c(), true),
                              FileNumber((context.Bands.front().Edges.FromMHz + context.Bands.front().Edges.ToMHz) / 2, 3),
                              load);
        else
            lines << Tr("Designed for %1 to %2 MHz; load %3")
                         .arg(FileNumber(context.LowerMHz, 3), FileNumber(context.UpperMHz, 3), load);
    }
    lines << (context.Lossy ? Tr("Lines with their loss figures where known") : Tr("Lossless lines"));
    return lines;
}
