#pragma once
// A session that includes a widget: rooms of one rank include none of each other.
#include "window/widgets/tswrplot.h"
