// The experience of a won siege: the battle's value (raised for a standing
// castle) and a share for every catapult the siege destroyed.
#include "game/battle_seam.h"
#include "tests/game/model_fixture.h"

namespace {

class SiegeExperienceTest : public ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        // Player 0: 0 (capital, castle), 1. Player 1: 2 (castle), 3 (capital, castle).
        BuildWorld(2, {{0, {1}, true}, {0, {2}}, {1, {3}, true}, {1, {}, true}}, {0, 3});
        GiveTestControllers();
        Player(0).armyLocation = 1;
        SetArmy(0, 10, 0);  // strength 20
        SetGold(0, 500);
        Rules().battleBase = 10;
        Rules().battleFactor = 1;
        Rules().catapultExperience = 5;
    }
};

TEST_F(SiegeExperienceTest, EveryCatapultTheSiegeDestroyedAddsToTheWinnersExperience)
{
    // The attacker loses nothing and the 4 defending swords (strength 8) all
    // fall: the battle is worth 10 + 8 = 18, and half as much again against
    // a standing castle that is not a capital.
    const struct {
        const char* what;
        uint8_t percent;
        uint8_t catapultsBefore, catapultsAfter;
        int32_t experience;
    } cases[] = {
        {"two of three catapults destroyed", 60, 3, 1, 27 + 2 * 5},
        {"every catapult destroyed", 100, 4, 0, 27 + 4 * 5},
        {"no catapult destroyed", 60, 3, 3, 27},
        // A castle at 0 % stands no siege: neither the castle's share nor the
        // catapults' count.
        {"a castle that does not stand", 0, 3, 1, 18},
    };
    for (const auto& c : cases) {
        SetUp();
        SCOPED_TRACE(c.what);
        SetGarrison(2, 4, 0);
        Province(2).castle.percent = c.percent;
        Province(2).castle.catapults = c.catapultsBefore;
        const uint8_t after = c.catapultsAfter;
        SigMapBattle.Connect([this, after](MapBattleRecord*, uint8_t) {
            BattleResult = kBattleEnded;
            Player(1).army.Item(0)->count = 0;
            Province(2).castle.catapults = after;
        });
        Test(0).movePoints = 3;
        Test(0).UpdateReach();
        Test(0).AttackProvince(&Province(2), 0, 0);
        ASSERT_EQ(Province(2).owner, &Player(0));
        EXPECT_EQ(Player(0).hero.experience, c.experience);
        TearDown();
    }
    SetUp();
}

}  // namespace
