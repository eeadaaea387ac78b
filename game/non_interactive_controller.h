#pragma once
// A controller that no person plays through the screen: the taps and menu
// commands the map screen passes on reach nobody, the hold holds nothing,
// every proposal of another player is declined and the answers to its own go
// unheard. The computer player is one; so are the doubles that play nothing.

#include <cstdint>

#include "game/player_controller.h"

class NonInteractiveController : public CPlayerController {
public:
    using CPlayerController::CPlayerController;

    void OnProvinceSelected(uint8_t) override {}
    void OnProvinceDefaultAction(uint8_t) override {}
    void OnMenuCommand(MapCommand) override {}
    void OnCommand(MapMenuItem) override {}
    void SetHold() override {}
    bool AnswerDiplomacyProposal(uint8_t, uint32_t) override { return false; }
    void OnDiplomacyAccepted(uint8_t, uint32_t, uint32_t) override {}
    void OnDiplomacyDeclined(uint8_t, uint32_t, uint32_t) override {}
};
