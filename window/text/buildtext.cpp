/*
 * Turns a build design, its cut tolerances and a fitted sweep of the built match into translated
 * words: table cells, single sentences and lists of lines. The functions keep nothing between
 * calls; each reads its arguments and formats numbers through the shared text helpers with the
 * caller's locale. Lengths arrive in metres and become centimetres or millimetres only as they are
 * written. The first half describes the design (bands, origin, lines, load, tolerances), the
 * second the trim (fit, table cells, advice). In the trim half, index 0 of a pair stands for ℓ2
 * and index 1 for ℓ1, and the arrays read there follow that order.
 */
#include "window/text/buildtext.h"

#include "calc/band/bandpresets.h"
#include "calc/core/constants.h"
#include "window/text/feedlinetext.h"
#include "window/text/linetext.h"
#include "window/text/numbertext.h"

#include <QCoreApplication>

#include <cmath>

namespace {

// Gives the free functions here one translation context, "BuildText"; Qt returns the source text
// itself where no translation is found.
QString Tr(const char *text)
{
    return QCoreApplication::translate("BuildText", text);
}

// `role` is a whole sentence pattern, not just a label: it must hold %1 for the name, %2 for the
// ohms and %3 for the velocity factor.
QString LineText(const char *role, const TLineChoice &line, const QLocale &locale)
{
    // One arg() call with three strings fills the places in a single pass, so a "%2" inside a
    // cable's name is not taken for a place to fill.
    return Tr(role).arg(LineName(line, locale), OhmsText(line.Line.Ohms, locale),
                        FixedText(line.Line.VelocityFactor, 2, locale));
}

// A preset's name, or none for an index that is not a preset's.
QString PresetName(const std::optional<int> &preset)
{
    return preset && *preset >= 0 && *preset < BandPresetCount
               ? QString::fromUtf8(BandPresets[std::size_t(*preset)].Name)
               : QString();
}

// A band as "40 m (7.000 to 7.300 MHz)", or its edges alone.
QString BandText(const TFrequencyRange &edges, const std::optional<int> &preset, const QLocale &locale)
{
    // The unit stands once, after the upper edge; the lower edge is a bare number.
    const QString range = Tr("%1 to %2").arg(FixedText(edges.FromMHz, 3, locale), MHzText(edges.ToMHz, locale));
    const QString name = PresetName(preset);
    return name.isEmpty() ? range : Tr("%1 (%2)").arg(name, range);
}

} // namespace

// Empty for a single band, which BuildFromText() already gives with its edges. With several, that
// text uses bare preset names, and this list adds the edges.
QStringList BuildBandTexts(const TBuildDesign &design, const QLocale &locale)
{
    QStringList texts;
    if (design.Bands.size() > 1)
        for (const TChosenBand &band : design.Bands)
            texts << BandText(band.Edges, band.Preset, locale);
    return texts;
}

QString BuildFromText(const TBuildDesign &design, const QLocale &locale)
{
    const TBuildOrigin &origin = design.Origin;
    switch (origin.Source) {
    case TBuildSource::BandDesign: {
        // Right as it stands for a single band; several bands replace it below.
        QString band = BandText(design.Band, origin.Preset, locale);
        if (design.Bands.size() > 1) {
            // Several bands by their names, "40 m, 20 m and 15 m".
            QStringList names;
            for (const TChosenBand &each : design.Bands) {
                const QString name = PresetName(each.Preset);
                // A band without a valid preset has no name to give, so its edges stand in for it.
                names << (name.isEmpty() ? BandText(each.Edges, {}, locale) : name);
            }
            // The last name is taken off before the rest are joined, so that "and" stands before
            // it alone. At least two bands are certain here, so the list left to join is not
            // empty.
            const QString last = names.takeLast();
            band = Tr("%1 and %2").arg(names.join(QStringLiteral(", ")), last);
        }
        QString cable = LineName(design.Z1Line, locale);
        // Solutions count from 0 and are shown from 1; a negative one means that the row is not
        // one of the solutions, and the cable then stands alone.
        if (origin.Solution >= 0)
            cable = Tr("solution %1 now, %2").arg(origin.Solution + 1).arg(cable);
        QString text = Tr("Band design, %1: %2").arg(band, cable);
        if (!origin.OtherLines.empty()) {
            QStringList others;
            for (const TLineChoice &line : origin.OtherLines)
                others << LineName(line, locale);
            text += Tr("; the same lengths serve %1").arg(others.join(QStringLiteral(", ")));
        }
        return text;
    }
    case TBuildSource::Details:
        return Tr("Design details, solution %1, %2").arg(origin.Solution + 1).arg(MHzText(origin.FreqMHz, locale));
    case TBuildSource::MainWindow:
        // Leaves the switch for the return at the end, which also gives the function a result for
        // a value that no case names.
        break;
    }
    return Tr("Main window, solution %1, %2").arg(origin.Solution + 1).arg(MHzText(origin.FreqMHz, locale));
}

// The order is fixed: the Z0 line, the Z1 line, the load, then one line on the loss.
QStringList BuildLineTexts(const TBuildDesign &design, bool lossy, const QLocale &locale)
{
    QStringList lines{LineText("Z0 line (feed line and ℓ1): %1, %2 Ω, velocity factor %3", design.Z0Line, locale),
                      LineText("Z1 line (ℓ2): %1, %2 Ω, velocity factor %3", design.Z1Line, locale)};
    const TBuildLoad &load = design.Load;
    // The file as it was read, whatever was taken out of it.
    const TMeasurement *asRead =
        load.FeedLine && load.FeedLine->Measured ? load.FeedLine->Measured.get() : load.Measurement.get();
    // A measurement without points is worded as the typed load. `load.Measurement` must be set
    // even where the points described come from the feed line's own `Measured`.
    if (load.Measurement && asRead && !asRead->Points.empty()) {
        lines << Tr("Load: %1").arg(MeasuredLoadText(*asRead, load.MeasurementName, load.FeedLine.get(), locale));
    } else {
        lines << Tr("Load: %1, typed, held constant across the band")
                     .arg(LoadText(load.Typed.real(), load.Typed.imag(), locale));
    }
    // Sorts the two lines by whether their loss is known. The first line always lands in one of
    // the lists, so they are never both empty, and the tests below can name the unknown ones as
    // soon as `known` is empty.
    QStringList known, unknown;
    for (const TLineChoice *line : {&design.Z0Line, &design.Z1Line}) {
        QStringList &list = line->Line.Loss.Known ? known : unknown;
        // The same cable used for both sections is named once.
        if (const QString name = LineName(*line, locale); !list.contains(name))
            list << name;
    }
    if (!lossy)
        lines << Tr("Lossless lines.");
    else if (known.isEmpty())
        lines << Tr("Lossless lines: no loss figure for %1.").arg(unknown.join(QStringLiteral(", ")));
    else if (unknown.isEmpty())
        lines << Tr("Lossy lines, through each cable's loss figure.");
    else
        lines << Tr("Lossy lines, through the loss figure of %1; no loss figure for %2: computed lossless.")
                     .arg(known.join(QStringLiteral(", ")), unknown.join(QStringLiteral(", ")));
    return lines;
}

// Within the limit the text is a bare number of centimetres (0.012 m gives "1.2"), while the
// "over" text carries its own unit. That figure is the product of the two tuning constants, so it
// follows them when they change.
QString CutToleranceText(const TCutTolerance &cut, const QLocale &locale)
{
    switch (cut.Kind) {
    case TCutToleranceKind::Within:
        return FixedText(cut.Metres * 100, 1, locale);
    case TCutToleranceKind::Beyond:
        return Tr("over %1 cm").arg(Shortest(BuildTuning::CutSteps * BuildTuning::CutStepMetres * 100, locale));
    case TCutToleranceKind::DesignExceeds:
        break;
    }
    return Tr("none: the design exceeds the limit");
}

// Always five cells, in this order: cable, metres, feet and inches, degrees, tolerance. Degrees
// that are not finite leave an empty cell, so the tolerance keeps its column.
QStringList CutListCells(const TLineChoice &line, double metres, double degrees, const TCutTolerance &cut,
                         const QLocale &locale)
{
    return {LineName(line, locale), FixedText(metres, 3, locale), FeetInchesText(metres),
            Finite(degrees) ? FixedText(degrees, 1, locale) : QString(), CutToleranceText(cut, locale)};
}

QString ToleranceText(const TBuildTolerances &tolerances, double worstSwr, double designedSwr, const QLocale &locale,
                      bool severalBands)
{
    const QString cut = FixedText(tolerances.CutMetres * 100, 1, locale);
    // Rounds to a tenth of a percent before formatting: 0.015 becomes 15, then 1.5. This drops
    // binary remainders that the shortest form could otherwise spell out.
    const QString vf = Shortest(std::round(tolerances.VfFraction * 1000) / 10, locale);
    const QString where = severalBands ? Tr("in the bands") : Tr("in the band");
    // An infinite or undefined worst SWR has no next hundredth, so it has to leave before the
    // rounding below.
    if (!std::isfinite(worstSwr))
        return Tr("Cut to ±%1 cm, with velocity factors within ±%2 %, the worst SWR %3 has no bound "
                  "(%4 as designed).")
            .arg(cut, vf, where, SwrText(designedSwr, locale));
    // The figure it stays under: the next hundredth above it (one it holds
    // but for the rounding of the product counts as reached).
    const double under = (std::floor(worstSwr * 100 + 1e-9) + 1) / 100;
    // The figure is strictly above the worst SWR: 1.534 gives 1.54, and 1.50 gives 1.51, since
    // 1.50 does not stay under itself. The small 1e-9 matters for a value such as 1.15, whose
    // product with 100 falls just below 115: without it the text would say "under 1.15" instead of
    // "under 1.16".
    return Tr("Cut to ±%1 cm, with velocity factors within ±%2 %, the worst SWR %3 stays under %4 "
              "(%5 as designed).")
        .arg(cut, vf, where, FixedText(under, 2, locale), SwrText(designedSwr, locale));
}

// Two lines of text, parted by a line break: the symbol with the metres, then the feet and inches.
// `symbol` must be UTF-8.
QString DrawingLengthText(const char *symbol, double metres, const QLocale &locale)
{
    return QStringLiteral("%1 = %2 m\n%3")
        .arg(QString::fromUtf8(symbol), FixedText(metres, 3, locale), FeetInchesText(metres));
}

// ---------------------------------------------------------------------------
// The trim

namespace {

// The order is that of the cut, first step, short and lengthen arrays, ℓ2 before ℓ1. Swapping the
// names would put the advice on the wrong section.
const char *const SectionNames[2] = {"\u2113" "2", "\u2113" "1"};

// `section` must be 0 or 1; it is not checked here.
QString SectionName(std::size_t section)
{
    return QString::fromUtf8(SectionNames[section]);
}

QString CentimetresText(double metres, const QLocale &locale)
{
    return Tr("%1 cm").arg(FixedText(metres * 100, 1, locale));
}

// "the worst SWR in the band goes from 1.71 to 1.53", or "stays at 1.53"
// where the two read the same.
QString WorstChangeText(const TTrimChoice &choice, const QLocale &locale)
{
    const QString before = SwrText(choice.WorstBefore, locale), after = SwrText(choice.WorstAfter, locale);
    // Compares the texts, not the numbers, so a change too small to show never reads as going from
    // a figure to the same figure.
    if (before == after)
        return Tr("the worst SWR in the band stays at %1").arg(after);
    return Tr("the worst SWR in the band goes from %1 to %2").arg(before, after);
}

// "3.8 cm from ℓ2 and 0.6 cm from ℓ1": the cuts of a choice; empty where none.
QString CutsText(const TTrimChoice &choice, const QLocale &locale)
{
    // TrimAdviceLines() takes an empty result to mean that nothing is to be cut.
    QStringList cuts;
    for (std::size_t i = 0; i < 2; ++i)
        if (choice.CutMetres[i] > 0)
            cuts << Tr("%1 from %2").arg(CentimetresText(choice.CutMetres[i], locale), SectionName(i));
    return cuts.join(Tr(" and "));
}

// "Cut ℓ2 in two steps, with a sweep between: 37.7 cm first, then what the
// new sweep advises." for each cut over 20 cm, after `way` where given
// ("With ℓ1 as it is, cut ℓ2 ...").
QStringList TwoStepLines(const TTrimChoice &choice, const QLocale &locale, const QString &way = {})
{
    QStringList lines;
    for (std::size_t i = 0; i < 2; ++i)
        if (choice.FirstStepMetres[i] > 0) {
            QString step = Tr("cut %1 in two steps, with a sweep between: %2 first, then what the new sweep advises.")
                               .arg(SectionName(i), CentimetresText(choice.FirstStepMetres[i], locale));
            // Without `way` the step opens the sentence and needs a capital; after `way` and its
            // comma it stays in lower case.
            if (way.isEmpty())
                step[0] = step[0].toUpper();
            else
                step = Tr("%1, %2").arg(way, step);
            lines << step;
        }
    return lines;
}

// "ℓ2 and ℓ1": the sections where `which` holds.
QString SectionsText(const std::array<bool, 2> &which)
{
    QStringList names;
    for (std::size_t i = 0; i < 2; ++i)
        if (which[i])
            names << SectionName(i);
    return names.join(Tr(" and "));
}

} // namespace

// Always four cells: designed length in metres, built length in metres, its standard error in
// millimetres, and built less designed in centimetres. Without a usable fit the last three are
// empty and the designed length still shows.
QStringList TrimCells(double designedMetres, const TTrimFit &fit, std::size_t section, const QLocale &locale)
{
    QStringList cells{Finite(designedMetres) ? FixedText(designedMetres, 3, locale) : QString()};
    // `section < 2` has to come before the array is read, as the test stops at the first part that
    // fails.
    const bool found = fit.Refusal == TTrimRefusal::None && section < 2 && Finite(fit.Metres[section]);
    if (!found)
        return cells << QString() << QString() << QString();
    const double built = fit.Metres[section], error = fit.StandardError[section];
    // Positive where the built section is too long: 5.012 m built against 5.000 m designed gives
    // 1.2, shown as "+1.2".
    const double difference = (built - designedMetres) * 100;
    QString differenceText = FixedText(difference, 1, locale);
    // A difference that rounds to zero gets no plus: 0.03 cm reads as "0.0". Zero is formatted the
    // same way for the comparison, so the locale's decimal sign does not matter.
    if (Finite(difference) && difference > 0 && differenceText != FixedText(0, 1, locale))
        differenceText.prepend(u'+');
    return cells << FixedText(built, 3, locale)
                 << (Finite(error) ? FixedText(error * 1000, 1, locale) : Tr("unknown"))
                 << (Finite(difference) ? differenceText : QString());
}

// A fit refused for want of a design or of points gives one line with the reason. Otherwise the
// fit's figures come first, then any part of the band not reached, then the warning of a poor fit.
QStringList FitLines(const TTrimFit &fit, const QString &fileName, const TFeedPoint *feedLine,
                     const QLocale &locale)
{
    const auto span = [&locale](const TFrequencyRange &range) {
        return Tr("%1 to %2").arg(FixedText(range.FromMHz, 3, locale), MHzText(range.ToMHz, locale));
    };
    switch (fit.Refusal) {
    case TTrimRefusal::NoDesign:
        return {Tr("%1 cannot be fitted to this design: its reference resistance, the band or the lines cannot be "
                   "worked with.")
                    .arg(fileName)};
    case TTrimRefusal::TooFewPoints:
        return {Tr("%1 has %2 from %3, the band and a quarter of its width either side, where the load is known: "
                   "the fit needs at least %4.")
                    .arg(fileName,
                         fit.Points == 0   ? Tr("no points")
                         : fit.Points == 1 ? Tr("only 1 point")
                                           : Tr("only %1 points").arg(fit.Points),
                         span(fit.Span), QString::number(BuildTuning::TrimLeastPoints))};
    case TTrimRefusal::None:
    case TTrimRefusal::OnEdge:
        // A fit that ended on an edge still has figures to show, so it goes on like one without a
        // refusal.
        break;
    }
    // The number of points goes in first and the strings follow together in one arg() call. A file
    // name holding "%3" therefore cannot swallow a later value.
    QStringList lines{feedLine ? Tr("Fitted to %1 points of %2 (measured %3) from %4: rms |ΔΓ| %5.")
                                     .arg(fit.Points)
                                     .arg(fileName, FeedLineTakenOutText(*feedLine, locale), span(fit.Fitted),
                                          FixedText(fit.Rms, 4, locale))
                               : Tr("Fitted to %1 points of %2 from %3: rms |ΔΓ| %4.")
                                     .arg(fit.Points)
                                     .arg(fileName, span(fit.Fitted), FixedText(fit.Rms, 4, locale))};
    if (!fit.Missing.empty()) {
        QStringList parts;
        for (const TFrequencyRange &part : fit.Missing)
            parts << span(part);
        lines << Tr("%1 does not reach %2 of the band: the fit uses the rest.").arg(fileName, parts.join(Tr(" and ")));
    }
    if (!fit.Fits())
        lines << Tr("The measurement does not fit this design: check the load, the cables and the joints.");
    return lines;
}

// `feedLine` may be null: the sweep is then asked for at the match's own input, not from the
// shack.
QString NoBuiltSweepText(const TFeedPoint *feedLine, const QLocale &locale)
{
    if (feedLine)
        return Tr("Open a sweep of the built match, taken from the shack as the load was (%1), to find its lengths "
                  "as built and what to cut.")
            .arg(FeedLineTakenOutText(*feedLine, locale));
    return Tr("Open a sweep of the built match, taken at its input, to find its lengths as built and what to cut.");
}

// Has two forms, chosen by whether `Lengthened` is set: a single piece of advice to cut or leave,
// or the shortage followed by two ways on, as it is and lengthened. Steps for long cuts come last
// in both.
QStringList TrimAdviceLines(const TTrimAdvice &advice, const QLocale &locale)
{
    const std::array<bool, 2> shortOnes{advice.ShortMetres[0] > 0, advice.ShortMetres[1] > 0};
    QStringList lines;
    if (!advice.Lengthened) {
        // Every section not cut is named: the fit cannot tell its cut from none.
        const TTrimChoice &choice = advice.AsItIs;
        const QString cuts = CutsText(choice, locale);
        QStringList left;
        for (std::size_t i = 0; i < 2; ++i)
            if (!(choice.CutMetres[i] > 0))
                left << Tr("%1: leave it.").arg(SectionName(i));
        // With no cuts both sections are in `left`, so the line opens with "leave it" for each.
        // With cuts, `left` holds only the section not cut, if there is one, and joining the list
        // adds no stray space when it is empty.
        if (cuts.isEmpty())
            lines << left.join(u' ') + u' ' +
                         Tr("The worst SWR in the band is %1.").arg(SwrText(choice.WorstAfter, locale));
        else
            lines << (QStringList{Tr("Cut %1: %2.").arg(cuts, WorstChangeText(choice, locale))} + left).join(u' ');
        return lines + TwoStepLines(choice, locale);
    }
    // A section short: say so, and give both ways on.
    if (shortOnes[0] && shortOnes[1]) {
        lines << Tr("Both sections are short: %1 by %2 and %3 by %4.")
                     .arg(SectionName(0), CentimetresText(advice.ShortMetres[0], locale), SectionName(1),
                          CentimetresText(advice.ShortMetres[1], locale));
    } else {
        // Needs at least one section to be short once `Lengthened` is set: whatever is not ℓ2
        // alone is named as ℓ1.
        const std::size_t i = shortOnes[0] ? 0 : 1;
        lines << Tr("%1 is %2 short.").arg(SectionName(i), CentimetresText(advice.ShortMetres[i], locale));
    }
    // `Lengthened` may be dereferenced here only because the branch above returned where it is not
    // set.
    const TTrimChoice &asItIs = advice.AsItIs, &lengthened = *advice.Lengthened;
    // "<way>: the worst SWR ...", "<way> and cut ...: the worst SWR ..."
    const auto choiceLine = [&locale](const QString &way, const TTrimChoice &choice) {
        const QString cuts = CutsText(choice, locale);
        return (cuts.isEmpty() ? way : Tr("%1 and cut %2").arg(way, cuts)) +
               Tr(": %1.").arg(WorstChangeText(choice, locale));
    };
    lines << choiceLine(shortOnes[0] && shortOnes[1] ? Tr("Either leave %1 as they are").arg(SectionsText(shortOnes))
                                                     : Tr("Either leave %1 as it is").arg(SectionsText(shortOnes)),
                        asItIs);
    // Goes by the lengths to add in this choice, not by the shortages reported above, which are
    // separate figures.
    QStringList lengthen;
    for (std::size_t i = 0; i < 2; ++i)
        if (lengthened.LengthenMetres[i] > 0)
            lengthen << Tr("%1 by %2").arg(SectionName(i), CentimetresText(lengthened.LengthenMetres[i], locale));
    lines << choiceLine(Tr("Or lengthen %1").arg(lengthen.join(Tr(" and "))), lengthened);
    // Two steps for a long cut, said once where both ways cut the same.
    const QString section = SectionsText(shortOnes);
    const bool both = shortOnes[0] && shortOnes[1];
    // Compared without a lead-in, since different lead-ins would make equal steps differ. Where
    // neither way has a long cut both lists are empty, and nothing is added.
    if (TwoStepLines(asItIs, locale) == TwoStepLines(lengthened, locale))
        return lines + TwoStepLines(asItIs, locale, Tr("Either way"));
    // The ways differ in their steps, so each step names the way it belongs to; a way without a
    // long cut adds no line.
    const QStringList steps = TwoStepLines(asItIs, locale,
                                  both ? Tr("With %1 as they are").arg(section) : Tr("With %1 as it is").arg(section))
        + TwoStepLines(lengthened, locale, Tr("With %1 lengthened").arg(section));
    return lines + steps;
}
