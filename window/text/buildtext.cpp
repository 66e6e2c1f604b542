#include "window/text/buildtext.h"

#include "calc/band/bandpresets.h"
#include "calc/core/constants.h"
#include "window/text/linetext.h"
#include "window/text/numbertext.h"

#include <QCoreApplication>

#include <cmath>

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("BuildText", text);
}

QString MHzText(double mhz, const QLocale &locale)
{
    return FixedText(mhz, 3, locale) + QStringLiteral(" MHz");
}

QString LineText(const char *role, const TLineChoice &line, const QLocale &locale)
{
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
    const QString range = Tr("%1 to %2").arg(FixedText(edges.FromMHz, 3, locale), MHzText(edges.ToMHz, locale));
    const QString name = PresetName(preset);
    return name.isEmpty() ? range : Tr("%1 (%2)").arg(name, range);
}

} // namespace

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
        QString band = BandText(design.Band, origin.Preset, locale);
        if (design.Bands.size() > 1) {
            // Several bands by their names, "40 m, 20 m and 15 m".
            QStringList names;
            for (const TChosenBand &each : design.Bands) {
                const QString name = PresetName(each.Preset);
                names << (name.isEmpty() ? BandText(each.Edges, {}, locale) : name);
            }
            const QString last = names.takeLast();
            band = Tr("%1 and %2").arg(names.join(QStringLiteral(", ")), last);
        }
        QString cable = LineName(design.Z1Line, locale);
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
        break;
    }
    return Tr("Main window, solution %1, %2").arg(origin.Solution + 1).arg(MHzText(origin.FreqMHz, locale));
}

QStringList BuildLineTexts(const TBuildDesign &design, bool lossy, const QLocale &locale)
{
    QStringList lines{LineText("Z0 line (feed line and ℓ1): %1, %2 Ω, velocity factor %3", design.Z0Line, locale),
                      LineText("Z1 line (ℓ2): %1, %2 Ω, velocity factor %3", design.Z1Line, locale)};
    const TBuildLoad &load = design.Load;
    if (load.Measurement && !load.Measurement->Points.empty()) {
        const std::vector<TMeasuredPoint> &points = load.Measurement->Points;
        lines << Tr("Load: measured, %1 (%2 points, %3 to %4)")
                     .arg(QString::fromStdString(load.MeasurementName))
                     .arg(points.size())
                     .arg(FixedText(points.front().MHz, 3, locale), MHzText(points.back().MHz, locale));
    } else {
        lines << Tr("Load: %1, typed, held constant across the band")
                     .arg(LoadText(load.Typed.real(), load.Typed.imag(), locale));
    }
    QStringList known, unknown;
    for (const TLineChoice *line : {&design.Z0Line, &design.Z1Line}) {
        QStringList &list = line->Line.Loss.Known ? known : unknown;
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
    const QString vf = Shortest(std::round(tolerances.VfFraction * 1000) / 10, locale);
    const QString where = severalBands ? Tr("in the bands") : Tr("in the band");
    if (!std::isfinite(worstSwr))
        return Tr("Cut to ±%1 cm, with velocity factors within ±%2 %, the worst SWR %3 has no bound "
                  "(%4 as designed).")
            .arg(cut, vf, where, SwrText(designedSwr, locale));
    // The figure it stays under: the next hundredth above it (one it holds
    // but for the rounding of the product counts as reached).
    const double under = (std::floor(worstSwr * 100 + 1e-9) + 1) / 100;
    return Tr("Cut to ±%1 cm, with velocity factors within ±%2 %, the worst SWR %3 stays under %4 "
              "(%5 as designed).")
        .arg(cut, vf, where, FixedText(under, 2, locale), SwrText(designedSwr, locale));
}

QString DrawingLengthText(const char *symbol, double metres, const QLocale &locale)
{
    return QStringLiteral("%1 = %2 m\n%3")
        .arg(QString::fromUtf8(symbol), FixedText(metres, 3, locale), FeetInchesText(metres));
}
