#pragma once
// A core header that reaches up into the band design: a climb.
#include "calc/band/bandsearch.h"
