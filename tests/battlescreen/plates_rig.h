#pragma once
// What the tests of the squads' strength plates share: the battle window at
// a screen size with squads of a strength, and the naming and listing of
// what they find.

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "battlescreen/battle_field_view.h"
#include "tests/battlescreen/battle_window_rig.h"

namespace battlescreen_test {

// A screen size and the soldiers of every squad: the trainer's ten, the
// hundreds a campaign's armies grow to, five figures, a full squad, and the
// twice as many a defence beside a full garrison brings into one squad.
struct PlatesScreen {
    int width, height;
    int32_t count;
};

inline constexpr PlatesScreen kPlatesScreens[] = {
    {240, 320, 10}, {240, 320, 250}, {240, 320, 99999}, {240, 320, 131586}, {240, 320, 263172},
    {480, 640, 10}, {480, 640, 250}, {480, 640, 99999}, {480, 640, 131586}, {480, 640, 263172}};

inline std::string PlatesScreenName(const ::testing::TestParamInfo<PlatesScreen>& info)
{
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_squadsOf" +
           std::to_string(info.param.count);
}

using PlatesRig = screen_rig::SizedRig<BattleWindowRig, PlatesScreen>;

inline std::string Text(const PackedRect& r)
{
    std::ostringstream out;
    out << r.Left() << "," << r.Top() << "-" << r.Right() << "," << r.Bottom();
    return out.str();
}

inline std::string NameOf(const CBattleSprite& sprite)
{
    return std::string((sprite.flags & kSpriteSideLeft) ? "left" : "right") + " squad " +
           std::to_string(sprite.battleId);
}

// The squads that show a plate and the grid places they stand on, so that
// a test may move them about and send them back.
struct SquadsAtHome {
    std::vector<CBattleSprite*> squads;
    std::vector<PackedPoint> homes;

    explicit SquadsAtHome(CBattleFieldView& view)
    {
        for (int32_t i = 0; i < view.SpriteCount(); ++i)
            if (CBattleSprite* sprite = view.SpriteAt(i); view.SquadNumberRect(*sprite).IsDefined()) {
                squads.push_back(sprite);
                PackedPoint home = sprite->PixelPosition();
                home.Subtract(view.gridOrigin);
                homes.push_back(home);
            }
    }
    void SendHome(CBattleFieldView& view) const
    {
        for (size_t i = 0; i < squads.size(); ++i)
            view.PlaceSprite(squads[i], homes[i]);
    }
};

// The first faults, for a reader.
inline std::string FirstFaults(const std::set<std::string>& faults)
{
    std::string first;
    int listed = 0;
    for (auto f = faults.begin(); f != faults.end() && listed < 30; ++f, ++listed)
        first += *f + "\n";
    return first;
}

}  // namespace battlescreen_test
