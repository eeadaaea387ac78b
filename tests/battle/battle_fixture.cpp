/*
 * Builds the small battles that the engine's tests share. It writes a whole rule set and siege
 * layout into the globals g_battleRules and g_siegeLayout. It registers three squad types for the
 * lifetime of a BattleSquadTypes object and fills armies with copied squads. It also sets up a
 * two-player parameter block that plays without a screen, and a screen double that answers the
 * engine's hooks. Types must exist before AddSquad is called, because the squads point at them. A
 * ScreenDouble binds its hooks when it is built and removes every hook when it is destroyed.
 */
#include "tests/battle/battle_fixture.h"

#include "battle/battle_rules.h"
#include "game/army.h"

// Builds the rule set in a local and assigns it whole, so no field of an earlier test's rules
// survives; cellCosts has ten entries.
void SetShippedBattleRules()
{
    BattleRules r;
    r.meleeBase = 41;
    r.meleeAttackerSkill = 7;
    r.meleeDefenderSkill = 4;
    r.rangedPercent = 100;
    r.rangedBase = 52;
    r.rangedAttackerSkill = 6;
    r.rangedDefenderSkill = 4;
    r.trebuchetDamage = 1;
    r.trebuchetHitChance = 95;
    r.trebuchetValue3 = 5;
    r.trebuchetReload = 3;
    r.trebuchetValue5 = 1;
    r.trebuchetValue6 = 42;
    r.trebuchetValue7 = 32;
    r.catapultDamage = 4;
    r.siegeDamageCut = 30;
    r.catapultValue3 = 47;
    r.catapultValue4 = 34;
    r.siegeCountMax = 230;
    r.siegeCountMin = 50;
    r.cellCosts = {1, 2, 2, 3, 3, 3, 4, 5, 5, 6};
    g_battleRules = r;
    // Four wall cells, four tower cells and nine moat cells, with each count matching its list;
    // the gate cell 60 also appears among the moat cells.
    SiegeLayout s;
    s.wallCells = {29, 39, 83, 95};
    s.wallCount = 4;
    s.towerCells = {50, 72, 18, 106};
    s.towerCount = 4;
    s.gateCell = 60;
    s.moatCells = {17, 28, 38, 49, 60, 71, 82, 94, 105};
    s.moatCount = 9;
    g_siegeLayout = s;
}

namespace {
// Allocates a type with new and returns it raw; this function never frees it. The id is used as
// both typeId and name, and forceCoefficient is fixed at 1.
CSquadType* MakeType(const char* id, uint8_t melee, uint8_t strikes, uint8_t ranged, uint8_t shots,
                     uint8_t hp, uint8_t move)
{
    auto* t = new CSquadType;
    t->typeId = CStr(id);
    t->name = CStr(id);
    t->meleeAttack = melee;
    t->meleeSecond = strikes;
    t->rangedAttack = ranged;
    t->rangedSecond = shots;
    t->hp = hp;
    t->moveSpeed = move;
    t->forceCoefficient = 1;
    return t;
}
}  // namespace

BattleSquadTypes::BattleSquadTypes()
{
    // Frees any types already registered first, so only these three stay in the registry while the
    // object lives.
    FreeSquadTypes();
    CSquadType* s = MakeType("Sword", 3, 1, 0, 0, 10, 2);
    CSquadType* b = MakeType("Bow", 1, 1, 2, 1, 6, 2);
    CSquadType* a = MakeType("Axe", 4, 2, 0, 0, 12, 1);
    RegisterSquadType(s);
    RegisterSquadType(b);
    RegisterSquadType(a);
    sword = s;
    bow = b;
    axe = a;
}

BattleSquadTypes::~BattleSquadTypes()
{
    // Every registered type is freed here, so squads that point at these types must not be used
    // after the object is gone.
    FreeSquadTypes();
}

// The local squad is copied into the army by AddSquadCopy, so it can go out of scope when the
// function returns.
void AddSquad(PlayerRecord& player, const CSquadType* type, int32_t count)
{
    CSquad squad;
    squad.SetType(type);
    squad.count = count;
    player.army.AddSquadCopy(squad);
}

// Both players get playerId 0 and 1 with hero skills at 0. The castle is reset, noScreen is set,
// and both sides use side kind 2.
BattleSides::BattleSides()
{
    attacker.playerId = 0;
    defender.playerId = 1;
    attacker.hero.battle = 0;
    attacker.hero.builder = 0;
    defender.hero.battle = 0;
    defender.hero.builder = 0;
    castle.Reset();
    params.noScreen = 1;
    params.attacker = &attacker;
    params.defender = &defender;
    params.attackerSideKind = 2;
    params.defenderSideKind = 2;
}

// Turns an existing parameter block into an on-screen battle: noScreen is cleared and both side
// kinds become 1, with fixed names and flags 0 and 1.
void ShowOnScreen(PlayerRecord& attacker, PlayerRecord& defender, BattleParams& params)
{
    attacker.playerId = 0;
    defender.playerId = 1;
    attacker.flagNumber = 0;
    defender.flagNumber = 1;
    attacker.name = CStr("Aldric");
    defender.name = CStr("Berun");
    params.noScreen = 0;
    params.attacker = &attacker;
    params.defender = &defender;
    params.attackerSideKind = 1;
    params.defenderSideKind = 1;
}

std::vector<int32_t> Counts(const CArmy& army)
{
    std::vector<int32_t> counts;
    for (int i = 0; i < army.Count(); ++i)
        counts.push_back(army.Item(i)->count);
    return counts;
}

#include "battle/battle_hooks.h"

ScreenDouble::ScreenDouble()
{
    // Hands out visual ids counting up from nextId, which starts at 100, and sets each request's
    // second field to 8.
    g_battleHooks.visualCreation.Bind([this](VisualRequest* r) {
        r->battleId = nextId++;
        r->second = 8;
    });
    g_battleHooks.battleEvent.Bind([this](const BattleEvent* e) { events.push_back(*e); });
    g_battleHooks.strength.Bind([this](uint32_t, int32_t count) { strengths.push_back(uint32_t(count)); });
    // Every engine wait is counted, and the queue is then emptied from the back, so no animation
    // ever holds the battle up.
    g_battleHooks.waitStep.Bind([this]() {
        ++waitSteps;
        while (!g_battleEventQueue.empty())
            RemoveQueuedBattleEvent(g_battleEventQueue.back());
    });
}

ScreenDouble::~ScreenDouble()
{
    // The lambdas capture this, so every hook is removed here; otherwise a hook would outlive the
    // double it writes to.
    DeleteBattleHooks();
}
