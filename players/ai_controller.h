// The controller of every computer player: income scaled by difficulty, a
// random skill on level-up, and the planner for its turn.
#pragma once

#include <cstdint>

#include "game/non_interactive_controller.h"

class CAIController : public NonInteractiveController {
public:
    explicit CAIController(PlayerRecord* player);
    ~CAIController() override;

    bool IsHuman() const override { return false; }

    bool PlayTurn() override;
    bool ContinueTurn() override;
    void LevelUp() override;
    void CollectIncome() override;
    void AttackProvince(ProvinceRecord* province, uint8_t automatic, uint8_t resume) override;
    void ReportBattleResult(uint8_t defenderWon, PlayerRecord* attacker, ProvinceRecord* province,
                            CArmy* attackerLosses, CArmy* defenderLosses, int16_t experience) override;

private:
    void RunPlanner();
};

// Scales a computer player's collected income by the game's difficulty:
// Easy 3/4, Normal unchanged, Hard 4/3, Expert 5/3, amount by amount.
int32_t ScaleComputerIncome(int32_t amount, int32_t difficulty);
