#include "calc/transmissionline.h"

#include "calc/constants.h"

#include <cmath>
#include <numbers>

Complex ThroughAngle(Complex load, double zc, double theta)
{
    // Lossless line equation, Zin = Zc (ZL + j Zc tan bl) / (Zc + j ZL tan bl)
    // (Pozar, Microwave Engineering, 4th ed., eq. 2.44), multiplied through by
    // cos bl so that a quarter wave needs no infinite tangent.
    const Complex j(0, 1);
    const double c = std::cos(theta), s = std::sin(theta);
    return zc * (load * c + j * zc * s) / (zc * c + j * load * s);
}

Complex ThroughLine(Complex load, double zc, double metres, double vf, double freqMHz)
{
    // b l = 2 pi f l / (c VF).
    return ThroughAngle(load, zc, 2 * std::numbers::pi * freqMHz * metres / (SpeedOfLight * vf));
}

Complex Reflection(Complex z, double zc)
{
    return (z - zc) / (z + zc);
}

Complex ImpedanceOf(Complex gamma, double zc)
{
    return zc * (1.0 + gamma) / (1.0 - gamma);
}
