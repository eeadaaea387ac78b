// The shipped squad types at an equal price, every type against every
// other one squad against one, as attacker and as defender over the first
// three obstacle layouts: no type is a buy that always wins, or one that is
// never worth its price.
#include <gtest/gtest.h>

#include <string>

#include "battle/battle_ai_player.h"
#include "battle/battle_flow.h"
#include "battle/battle_rules.h"
#include "battle/equal_price_battles.h"
#include "battle/side_ai.h"
#include "core/resource_mgr.h"
#include "game/squad_type.h"
#include "tests/support/build_folder.h"

namespace {

class EqualPriceBattles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CResourceMgr::InitFromFolder(TestDataFolder().c_str()));
        LoadSquadTypes();
        ASSERT_TRUE(LoadBattleRules("/rules/battle/battle"));
        m_saved = InstalledBattleAi();
        InstallBattleAiPlayer();
    }
    void TearDown() override
    {
        InstallBattleAi(m_saved);
        UnloadBattleRules();
        FreeSquadTypes();
        CResourceMgr::Shutdown();
    }
    BattleAiInstall m_saved;
};

TEST_F(EqualPriceBattles, EveryTypeWinsAndLosesSomeAndNoneOverwhelmsOrIsOverwhelmed)
{
    const EqualPriceDuels duels = FightEveryTypeAgainstEveryOther(300, 3);
    const size_t n = duels.types.size();
    ASSERT_GE(n, 12u) << "every shipped type that takes the field";
    for (size_t a = 0; a < n; ++a) {
        const OutcomeCount& c = duels.counts[a];
        SCOPED_TRACE(std::string(duels.types[a]->typeId.Chars()) + ": won " + std::to_string(c.won) +
                     ", lost " + std::to_string(c.lost) + ", won unhurt " + std::to_string(c.unhurt) +
                     " of " + std::to_string(c.fought));
        ASSERT_EQ(c.fought, int32_t(2 * 3 * (n - 1)));
        EXPECT_GT(c.won, 0) << "wins some";
        EXPECT_GT(c.lost, 0) << "loses some";
        EXPECT_LE(2 * c.unhurt, c.fought) << "wins no more than half its battles without losing a soldier";
        int32_t foesBeaten = 0;
        for (size_t b = 0; b < n; ++b)
            foesBeaten += b != a && duels.wins[a][b] > 0;
        EXPECT_GT(foesBeaten, 0) << "is not beaten by every other type";
    }
}

}  // namespace
