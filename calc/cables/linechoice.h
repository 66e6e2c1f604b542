#pragma once

// A line as the user has chosen it: what it is (its impedance, velocity
// factor and loss figure) and where that comes from (a catalogue row, values
// typed for "User defined", or a piece of cable measured with the analyser).
// A plain value: two of them are the same line exactly when they compare
// equal, whatever their names would read.

#include "calc/cables/coax.h"
#include "calc/cables/coaxloss.h"
#include "calc/cables/lossyline.h"

#include <optional>

enum class TLineSource {
    Catalogue,   // CoaxTable's row CatalogueIndex, with its loss figure
    UserDefined, // values typed by the user, no loss figure known
    Measured,    // a cable measured from sweeps, MeasuredMetres long
};

struct TLineChoice {
    TLine Line;
    TLineSource Source = TLineSource::UserDefined;
    int CatalogueIndex = 0;  // the row, for Catalogue
    double MeasuredMetres = 0; // the length measured, for Measured
    bool operator==(const TLineChoice &) const = default;
};

// The catalogue's row `index` (1 to CoaxCount - 1) with its loss figure;
// none for the "User defined" row 0 and outside the table.
inline std::optional<TLineChoice> CatalogueLine(int index)
{
    const TCoax *coax = CoaxAt(index);
    if (index <= 0 || !coax)
        return std::nullopt;
    return TLineChoice{{static_cast<double>(coax->Impedance), coax->VelocityFactor, *CoaxLossAt(index)},
                       TLineSource::Catalogue, index, 0};
}

// Values typed by the user: no loss figure.
inline TLineChoice UserDefinedLine(double ohms, double velocityFactor)
{
    return {{ohms, velocityFactor, {}}, TLineSource::UserDefined, 0, 0};
}

// A piece of cable `metres` long measured with the analyser.
inline TLineChoice MeasuredLine(const TLine &line, double metres)
{
    return {line, TLineSource::Measured, 0, metres};
}
