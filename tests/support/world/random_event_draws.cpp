/*
 * Searches the random generator for a state whose next random event for a player is the one
 * wanted. Brings plays one draw through RandomEvents with the loaded chances and puts back the
 * garrison or treasury it changed. RandomStateBringing makes the player current with full move
 * points and tries states in order. It then restores the generator, the move points and the
 * current player, and rebuilds the reach. GiveAFarUnguardedProvince gives the player a far
 * province that is not guarded and empties its garrison.
 */
#include "tests/support/world/random_event_draws.h"

#include <algorithm>

#include "core/random.h"
#include "game/army.h"
#include "game/game_reach.h"
#include "game/game_world.h"
#include "game/player_controller.h"
#include "game/player_record.h"
#include "game/province_distance_map.h"
#include "game/province_record.h"
#include "game/random_events.h"
#include "game/resource_bundle.h"
#include "game/running_game.h"

namespace {

bool Brings(PlayerRecord& player, Drawn wanted, const RandomEventChances& table)
{
    ProvinceRecord* province = nullptr;
    // The event and its province come from one draw of the current generator state.
    const RandomEventKind kind = RandomEvents::Pick(table, &player, &province);
    const bool revolt = kind == kEventRevolt && province != nullptr;
    // A desertion or a loss of taxes is told only when it takes something:
    // it is played out, and what it took given back.
    bool desertion = false;
    // A garrison loss counts only when it lowers the garrison's strength; the garrison is then
    // restored from the copy.
    if (kind == kEventGarrisonLosses && province != nullptr && province->garrison.HasUnits()) {
        const int64_t before = province->garrison.Strength();
        CArmy kept;
        kept.CopyFrom(province->garrison);
        RandomEvents::ApplyGarrisonLosses(table, province);
        desertion = province->garrison.Strength() < before;
        province->garrison.CopyFrom(kept);
    }
    bool lostTaxes = false;
    // A loss of taxes counts when the amount taken is not zero; the owner's treasury is then put
    // back.
    if (kind == kEventLostTaxes && province != nullptr && province->owner != nullptr) {
        const CResourceBundle kept = province->owner->treasury;
        lostTaxes = !RandomEvents::ApplyIncomeLoss(table, province).IsZero();
        province->owner->treasury = kept;
    }
    switch (wanted) {
    case Drawn::kNothing:
        // An event that found no province also counts as nothing.
        return kind == kEventNone || province == nullptr;
    case Drawn::kVolunteers:
        if (kind == kEventVolunteers && province != nullptr) {
            CSquad squad;
            CResourceBundle price;
            RandomEvents::ApplyVolunteers(table, province, &squad, &price);
            // Volunteers count only when the offered squad has at least one unit.
            return squad.count > 0;
        }
        return false;
    case Drawn::kRevolt:
        return revolt;
    case Drawn::kDesertion:
        return desertion;
    case Drawn::kLostTaxes:
        return lostTaxes;
    case Drawn::kOtherEvent:
        // A revolt the garrison holds off is told too.
        return revolt || desertion || lostTaxes;
    }
    return false;
}

}  // namespace

int64_t RandomStateBringing(PlayerRecord& player, Drawn wanted, bool fromTicks)
{
    // The generator's state is kept so that the search leaves it as it found it.
    const uint32_t kept = RandomState();
    CGameWorld& world = *GameWorld();
    const uint8_t current = world.currentPlayer;
    // The player is found by address. When he is not in the world, the current player stays as it
    // was.
    for (int i = 0; i < world.PlayerCount(); ++i)
        if (&world.Player(i) == &player)
            world.currentPlayer = uint8_t(i);
    // His reach as his turn is begun, with every move his.
    const int16_t moves = player.controller->movePoints;
    player.controller->movePoints = kTurnMovePoints;
    player.controller->UpdateReach();
    RandomEventChances table;
    RandomEvents::LoadChances(table);
    int64_t found = -1;
    // With fromTicks, seeds 0 to 65535 go through SeedRandom; otherwise states 0 to 99999 are set
    // directly. The first match is returned, e.g. 37 when state 37 brings the event, and -1 when
    // none does.
    for (uint32_t n = 0; n < (fromTicks ? 0x10000u : 100000u) && found < 0; ++n) {
        if (fromTicks)
            SeedRandom(n);
        else
            SetRandomState(n);
        if (Brings(player, wanted, table))
            found = n;
    }
    SetRandomState(kept);
    player.controller->movePoints = moves;
    world.currentPlayer = current;
    // The reach is rebuilt for the restored current player, when he has a controller.
    if (CPlayerController* controller = world.Player(current).controller)
        controller->UpdateReach();
    return found;
}

ProvinceRecord* GiveAFarUnguardedProvince(PlayerRecord& player)
{
    CGameWorld& w = *GameWorld();
    CProvinceDistanceMap& distances = *GameDistanceMap();
    // Distances are computed from the player's capital.
    distances.ComputeAll(uint8_t(player.capital), 0);
    ProvinceRecord* far = nullptr;
    for (int i = 0; i < w.ProvinceCount(); ++i) {
        ProvinceRecord& p = w.Province(i);
        const bool capital = p.owner != nullptr && p.owner->capital == i;
        const bool armyThere = p.owner != nullptr && p.owner->armyLocation == i;
        // Castles, capitals and provinces holding their owner's army are skipped. The strict >
        // keeps the lower index on a tie.
        if (!p.HasCastle() && !capital && !armyThere &&
            (far == nullptr || distances.Distance(uint8_t(i)) > distances.Distance(far->index)))
            far = &p;
    }
    // Null when every province is skipped; nothing changes hands then.
    if (far == nullptr)
        return nullptr;
    far->SetOwner(&player);
    // Each garrison entry stays but its count becomes zero.
    for (int k = 0; k < far->garrison.Count(); ++k)
        far->garrison.Item(k)->count = 0;
    return far;
}
