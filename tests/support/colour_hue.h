#pragma once
// Telling colours apart as a person names them: by hue. A player's colour
// shows in shades (a banner shaded in folds, lands in a ramp, squads in
// eighteen shades), and those shades share a hue while their lightness
// differs; colours of different players differ in hue.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

using Rgb3 = std::array<uint8_t, 3>;

// The hue in degrees [0, 360) and the saturation [0, 1] of a colour.
double HueOf(const Rgb3& colour);
double SaturationOf(const Rgb3& colour);
// The mean hue of colours, each weighing by its saturation (greys and
// near-blacks say little about a hue); -1 when every colour is grey.
double MeanHue(std::span<const Rgb3> colours);
// The distance of two hues around the circle, 0..180.
double HueDistance(double a, double b);
// The index of the hue nearest to `hue` among `hues`.
int NearestHue(double hue, std::span<const double> hues);
// The colour of a palette entry.
Rgb3 PaletteColour(const uint8_t* palette, uint8_t entry);
