// The resource icons of the reports (pack "game"): a coin, an ingot and a
// stone, drawn in the base palette's ramps and fully deterministic. The
// squad icons the reports show are the battle screen's portraits.

#include <string>

#include "tools/artgen/art_screens.h"
#include "tools/artgen/canvas.h"

namespace {

// Ramps of the base palette.
constexpr uint8_t kWhite = 15;
constexpr uint8_t kGold = 74, kGoldDark = 68, kBrown = 88, kBrownDark = 83;
constexpr uint8_t kSteel = 202, kSteelDark = 196;

Canvas Coin()
{
    Canvas p(12, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const int dx = 2 * x - 11, dy = 2 * y - 11;
            const int d = dx * dx + dy * dy;
            if (d <= 121)
                p.Set(x, y, d > 81 ? kGoldDark : (x + y) % 7 == 0 ? kWhite : kGold);
        }
    return p;
}

Canvas Ingot()
{
    Canvas p(12, 12);
    for (int y = 3; y < 10; ++y) {
        const int inset = (9 - y) / 2;
        for (int x = 1 + inset; x < 11 - inset; ++x)
            p.Set(x, y, y == 3 || y == 9 ? kSteelDark : y == 4 ? kWhite : kSteel);
    }
    return p;
}

Canvas Stone()
{
    Canvas p(12, 12);
    for (int y = 2; y < 11; ++y)
        for (int x = 1; x < 11; ++x) {
            const int dx = 2 * x - 11, dy = 3 * y - 19;
            const int d = dx * dx + dy * dy;
            if (d <= 100)
                p.Set(x, y, d > 64 ? kBrownDark : (x * 3 + y) % 5 == 0 ? kBrownDark : kBrown);
        }
    return p;
}

}  // namespace

bool DrawGameIcons(const ArtInput&, ArtWriter& out)
{
    out.Image("Images/Icons/golds", Coin());
    out.Image("Images/Icons/metls", Ingot());
    out.Image("Images/Icons/stons", Stone());
    return out.Ok();
}
