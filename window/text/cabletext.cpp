#include "window/text/cabletext.h"

#include "window/text/numbertext.h"

#include <QCoreApplication>

namespace {

namespace Limits = CableMeasureLimits;

QString Tr(const char *text)
{
    return QCoreApplication::translate("CableText", text);
}

QString MHzSpan(double from, double to, const QLocale &locale)
{
    return Tr("%1 to %2 MHz").arg(FixedText(from, 3, locale), FixedText(to, 3, locale));
}

} // namespace

QString CableRefusalText(const TCableMeasurement &measured, const QLocale &locale)
{
    switch (measured.Refusal) {
    case TCableRefusal::None:
        return {};
    case TCableRefusal::NoSweep:
        return Tr("no sweep to measure: choose an open-end sweep, a short-end sweep or both, each against a "
                  "positive reference resistance");
    case TCableRefusal::TooFewFrequencies:
        return Tr("too few frequencies from %1 to %2 MHz: the two sweeps must share at least %3, and one "
                  "sweep needs 2")
            .arg(Shortest(Limits::LowestMHz, locale), Shortest(Limits::HighestMHz, locale))
            .arg(Limits::FewestFrequencies);
    case TCableRefusal::ReflectionAboveOne:
        return Tr("a sweep reflects more than reaches the cable (|Γ| above %1): check the analyser's "
                  "calibration and the connection")
            .arg(Shortest(Limits::MostReflection, locale));
    case TCableRefusal::PointsTooFarApart:
        return Tr("points too far apart for a cable this long");
    case TCableRefusal::TooShortForOneSweep:
        return Tr("too short for one sweep; measure open and short, or a longer piece");
    case TCableRefusal::VelocityFactorOutOfRange:
        return Tr("velocity factor %1 is outside %2 to %3: is the length right?")
            .arg(FixedText(measured.VelocityFactor.Value, 3, locale),
                 Shortest(Limits::LowestVelocityFactor, locale), Shortest(Limits::HighestVelocityFactor, locale));
    case TCableRefusal::NoPositiveLoss:
        return Tr("the cable shows no loss (k1 of 0 or less after the fit): check the analyser's calibration "
                  "with its open and short");
    }
    return {};
}

QString ChooseSweepText()
{
    return Tr("choose an open-end sweep, a short-end sweep or both");
}

QString NoNominalText(const QString &name)
{
    return Tr("pick the nominal cable, or one like it: %1 has no velocity factor to number the resonances by")
        .arg(name);
}

QString SweepText(const QString &name, const TMeasurement &sweep, const QLocale &locale)
{
    if (sweep.Points.empty())
        return Tr("%1: no points").arg(name);
    return Tr("%1: %2 points, %3")
        .arg(name)
        .arg(sweep.Points.size())
        .arg(MHzSpan(sweep.Points.front().MHz, sweep.Points.back().MHz, locale));
}

QString NominalToolTip(const TCoax &cable, const QLocale &locale)
{
    if (!(cable.Impedance > 0 && cable.VelocityFactor > 0))
        return Tr("no impedance or velocity factor of its own");
    return Tr("%1 Ω, velocity factor %2")
        .arg(FixedText(cable.Impedance, 0, locale), FixedText(cable.VelocityFactor, 2, locale));
}

namespace {

// What a line keeps where one sweep measures no impedance: "the Z1 line keeps
// its own, 300 Ω (Twin lead (300 ohm))".
QString KeptText(const TLineInUse &line, const QLocale &locale)
{
    return (line.Z0Line ? Tr("the Z0 line keeps its own, %1 Ω (%2)") : Tr("the Z1 line keeps its own, %1 Ω (%2)"))
        .arg(FixedText(line.Ohms, 0, locale), line.Name);
}

} // namespace

QList<QStringList> CableCells(const TCableMeasurement &measured, const TLineInUse *line, const QLocale &locale)
{
    const QStringList empty(3);
    QList<QStringList> cells(4, empty);
    if (measured.Refusal != TCableRefusal::None)
        return cells;
    const auto range = [&](const TRange &r, int decimals) {
        return QStringList{FixedText(r.Value, decimals, locale), FixedText(r.Lowest, decimals, locale),
                           FixedText(r.Highest, decimals, locale)};
    };
    const auto note = [](const QString &text) { return QStringList{text, QString(), QString()}; };
    const QString noSpread = QStringLiteral("—");
    cells[0] = range(measured.VelocityFactor, 3);
    if (!measured.HasImpedance) {
        cells[1] = cells[2] = cells[3] = note(Tr("needs both sweeps"));
        if (line)
            cells[1] = note(Tr("not measured: %1").arg(KeptText(*line, locale)));
        return cells;
    }
    cells[1] = range(measured.Impedance, 1);
    if (measured.HasLoss) {
        cells[2] = QStringList{FixedText(measured.K1, 4, locale), noSpread, noSpread};
        cells[3] = QStringList{FixedText(measured.K2, 4, locale), noSpread, noSpread};
    } else if (measured.TooShortForLoss) {
        cells[2] = cells[3] = note(Tr("too short to measure its loss"));
    }
    return cells;
}

QString FrequenciesText(const TCableMeasurement &measured, const QLocale &locale)
{
    if (measured.Refusal != TCableRefusal::None || measured.MHz.empty())
        return {};
    const QString span = MHzSpan(measured.MHz.front(), measured.MHz.back(), locale);
    if (measured.HasImpedance)
        return Tr("%1 frequencies, %2").arg(measured.Frequencies).arg(span);
    if (measured.Frequencies == 1)
        return Tr("1 resonance, at %1 MHz").arg(FixedText(measured.MHz.front(), 3, locale));
    return Tr("%1 resonances, %2").arg(measured.Frequencies).arg(span);
}

QString UseToolTip(bool z0Line, const TCableMeasurement *measured, const TLineInUse *line, const QLocale &locale)
{
    const QString taker = z0Line ? Tr("The Z0 line") : Tr("The Z1 section");
    if (!measured || measured->Refusal != TCableRefusal::None)
        return Tr("%1 takes what is measured here, once a sweep gives a result").arg(taker);
    const QString vf = FixedText(measured->VelocityFactor.Value, 2, locale);
    if (!measured->HasImpedance && !line)
        return Tr("%1 takes only the measured velocity factor, %2: one sweep gives no impedance or loss")
            .arg(taker, vf);
    if (!measured->HasImpedance)
        return Tr("%1 takes only the measured velocity factor, %2: one sweep gives no impedance or loss, and %3")
            .arg(taker, vf, KeptText(*line, locale));
    const QString ohms = FixedText(measured->Impedance.Value, 0, locale);
    if (!measured->HasLoss)
        return Tr("%1 takes the measured impedance, %2 Ω, and velocity factor, %3; this piece is too short to "
                  "measure its loss")
            .arg(taker, ohms, vf);
    return Tr("%1 takes the measured impedance, %2 Ω, velocity factor, %3, and loss, k1 %4 and k2 %5")
        .arg(taker, ohms, vf, FixedText(measured->K1, 4, locale), FixedText(measured->K2, 4, locale));
}
