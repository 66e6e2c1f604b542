// The headers nearly every test program includes, precompiled once for all.
#include <QtTest>
#include <QtWidgets>

#include <cmath>
#include <complex>
#include <memory>
#include <optional>
#include <vector>
