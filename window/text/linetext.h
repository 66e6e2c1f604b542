#pragma once

#include "calc/cables/linechoice.h"

#include <QLocale>
#include <QString>

// The name a line goes by wherever it is shown: its catalogue name, "User
// defined" for values of the user's own, or "measured cable, 5.000 m" for a
// piece of cable measured with the analyser.
QString LineName(const TLineChoice &line, const QLocale &locale);
