#pragma once
// A controller for the game model's tests: it plays nothing and records the
// castle notifications it receives. Installed as the controller factory for
// the lifetime of a TestControllers object.

#include <string>
#include <vector>

#include "game/controller_factory.h"
#include "game/non_interactive_controller.h"

class RecordingController : public NonInteractiveController {
public:
    RecordingController(PlayerRecord* player, bool human) : NonInteractiveController(player), m_human(human)
    {}

    bool IsHuman() const override { return m_human; }
    void ReportBattleResult(uint8_t, PlayerRecord*, ProvinceRecord*, CArmy*, CArmy*, int16_t) override {}

    void OnCastleBuilt(ProvinceRecord*) override { calls.push_back("castle built"); }
    void OnCastleCompleted(ProvinceRecord*) override { calls.push_back("castle completed"); }
    void OnMarketBuilt(ProvinceRecord*) override { calls.push_back("market"); }
    void OnBankBuilt(ProvinceRecord*) override { calls.push_back("bank"); }
    void OnMetalMineBuilt(ProvinceRecord*) override { calls.push_back("metal mine"); }
    void OnStoneMineBuilt(ProvinceRecord*) override { calls.push_back("stone mine"); }

    std::vector<std::string> calls;

private:
    bool m_human;
};

class TestControllers {
public:
    TestControllers() { SetControllerFactory(&Make); }
    ~TestControllers() { SetControllerFactory(nullptr); }

private:
    static CPlayerController* Make(PlayerRecord* player, bool human)
    {
        return new RecordingController(player, human);
    }
};
