/*
 * Converts 8-bit RGB triples to hue and saturation, averages hues as saturation-weighted vectors
 * on the circle, and compares or matches hues by their shorter angular distance.
 */
#include "tests/support/colour_hue.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
}

double HueOf(const Rgb3& c)
{
    const double r = c[0] / 255.0, g = c[1] / 255.0, b = c[2] / 255.0;
    const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
    const double d = hi - lo;
    // Grey, with all channels equal, has no hue and reports 0.
    if (d <= 0)
        return 0;
    double h = 0;
    if (hi == r)
        h = std::fmod((g - b) / d, 6.0);
    else if (hi == g)
        h = (b - r) / d + 2;
    else
        h = (r - g) / d + 4;
    h *= 60;
    return h < 0 ? h + 360 : h;
}

double SaturationOf(const Rgb3& c)
{
    const int hi = std::max({c[0], c[1], c[2]}), lo = std::min({c[0], c[1], c[2]});
    return hi == 0 ? 0.0 : static_cast<double>(hi - lo) / hi;
}

double MeanHue(std::span<const Rgb3> colours)
{
    double x = 0, y = 0;
    for (const Rgb3& c : colours) {
        const double s = SaturationOf(c), h = HueOf(c) * kPi / 180;
        x += s * std::cos(h);
        y += s * std::sin(h);
    }
    // Opposite hues cancel: pure red plus pure cyan sum to zero, so the result is -1, as for all
    // grey.
    if (std::abs(x) < 1e-9 && std::abs(y) < 1e-9)
        return -1;
    const double h = std::atan2(y, x) * 180 / kPi;
    return h < 0 ? h + 360 : h;
}

double HueDistance(double a, double b)
{
    // For example, 350 and 10 give 340, which is above 180, so the distance is 20.
    const double d = std::fmod(std::abs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
}

int NearestHue(double hue, std::span<const double> hues)
{
    // An empty list leaves -1, and on a tie the earlier index wins.
    int best = -1;
    for (size_t i = 0; i < hues.size(); ++i)
        if (best < 0 || HueDistance(hue, hues[i]) < HueDistance(hue, hues[static_cast<size_t>(best)]))
            best = static_cast<int>(i);
    return best;
}

Rgb3 PaletteColour(const uint8_t* palette, uint8_t entry)
{
    return {palette[3 * entry], palette[3 * entry + 1], palette[3 * entry + 2]};
}
