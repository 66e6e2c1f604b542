#pragma once

#include "calc/cables/cablemeasure.h"
#include "calc/cables/coax.h"
#include "calc/core/measurement.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

// A cable measured with the analyser, as the Measure cable window puts it
// into words.

// Why the measurement gives no result, in one line, with the numbers where
// they help ("velocity factor 8.400 is outside 0.1 to 1: is the length
// right?"); empty for a result.
QString CableRefusalText(const TCableMeasurement &measured, const QLocale &locale);

// What stands in the status line before a sweep is chosen.
QString ChooseSweepText();

// The nominal cable `name` gives no velocity factor (User defined) to tell
// the resonances or half waves apart by.
QString NoNominalText(const QString &name);

// A sweep chosen from a file: "open.s1p: 291 points, 1.000 to 30.000 MHz".
QString SweepText(const QString &name, const TMeasurement &sweep, const QLocale &locale);

// The catalogue cable's own values, as a nominal entry's tooltip gives them:
// "75 Ω, velocity factor 0.66"; for "User defined", that it has none.
QString NominalToolTip(const TCoax &cable, const QLocale &locale);

// A line of the main window's as a Use button would find it: the Z0 line or
// the Z1 line, its impedance and the name it goes by.
struct TLineInUse {
    bool Z0Line = false;
    double Ohms = 0;
    QString Name;
};

// The results table, rows "Velocity factor", "Impedance (Ω)", "Loss k1" and
// "Loss k2", each with the cells Value, Lowest and Highest: the velocity
// factor with 3 decimals, the impedance with 1, k1 and k2 with 4 and "—" for
// their spread. With one sweep the impedance row says what `line` keeps
// instead ("not measured: the Z1 line keeps its own, 300 Ω (Twin lead (300
// ohm))"; "needs both sweeps" where no line is given) and the loss rows
// "needs both sweeps", and a piece too short for its loss says so in the loss
// rows; such a note stands in the Value cell, the others empty. Every cell is
// empty on a refusal.
QList<QStringList> CableCells(const TCableMeasurement &measured, const TLineInUse *line, const QLocale &locale);

// What the results rest on: "291 frequencies, 1.000 to 30.000 MHz" with both
// sweeps, "9 resonances, 3.151 to 28.359 MHz" with one; empty on a refusal.
QString FrequenciesText(const TCableMeasurement &measured, const QLocale &locale);

// The tooltip of "Use for Z1" (z0Line false) or "Use for Z0": what the line
// takes, with the values as the main window's boxes keep them (impedance
// without decimals, velocity factor with 2), and with one sweep what `line`
// (that line, where given) keeps; measured is null or refused while there is
// nothing to use.
QString UseToolTip(bool z0Line, const TCableMeasurement *measured, const TLineInUse *line, const QLocale &locale);
