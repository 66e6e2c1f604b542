#pragma once
// Text that stands on the calculations and on support alone: no climb.
#include "calc/match/design.h"
#include "window/support/asker.h"
