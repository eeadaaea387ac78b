/*
 * Implements the kind checks, hit-point bookkeeping and battle-event posting of army items,
 * squads, walls, gates, missiles and siege engines. A CArmyItem's hit points drop through
 * SetHitPoints or Damage, which call the virtual OnDamaged or OnDestroyed. Subclasses override
 * those to post their own event codes through PostBattleEvent, which builds a BattleEvent and
 * hands it to DispatchBattleEvent. One file-scope hook, set by SetBattleHook, is what
 * SignalBattleHook calls. Walls, fort walls, gates and siege engines read their hit points by name
 * in their constructors and keep only the low byte.
 */
#include "game/game_object.h"

#include <algorithm>

#include "game/battle_seam.h"
#include "game/squad_type.h"

namespace {
// Shared by all objects; while it is null, SignalBattleHook does nothing.
BattleHookFn g_battleHook = nullptr;

// Second argument to ReadBattleObjectNumber for the catapult and the trebuchet; walls and gates
// pass 0.
constexpr int32_t kCatapultDefaultHp = 4;
constexpr int32_t kTrebuchetDefaultHp = 50;
}  // namespace

void SetBattleHook(BattleHookFn hook)
{
    g_battleHook = hook;
}

// The base object matches no kind, not even kKindGameObject.
bool CGameObject::IsKindOf(uint32_t) const
{
    return false;
}

void CGameObject::SignalBattleHook()
{
    if (g_battleHook)
        g_battleHook(battleHandle, 0);
}

bool CArmyItem::IsKindOf(uint32_t kind) const
{
    return kind == kKindArmyItem;
}

// Only a drop notifies: 0 calls OnDestroyed, any other lower value calls OnDamaged, and a rise is
// stored silently. The handlers run before the store, so they still see the old value (10 then
// SetHitPoints(4): OnDamaged sees 10).
void CArmyItem::SetHitPoints(int32_t hp)
{
    if (hp < hitPoints) {
        if (hp != 0)
            OnDamaged();
        else
            OnDestroyed();
    }
    hitPoints = hp;
}

void CArmyItem::Damage(int32_t amount)
{
    // A destroyed item ignores further damage, so OnDestroyed is not posted twice.
    if (hitPoints == 0)
        return;
    // Clamped at 0: 5 hit points and 8 damage gives 0 and OnDestroyed. A zero amount on a live
    // item still calls OnDamaged.
    hitPoints = amount <= hitPoints ? hitPoints - amount : 0;
    if (hitPoints > 0)
        OnDamaged();
    else
        OnDestroyed();
}

void CArmyItem::OnDamaged()
{
    PostBattleEvent(kEventDamaged, 0);
}
void CArmyItem::OnDestroyed()
{
    PostBattleEvent(kEventDestroyed, 0);
}

// The event lives on the stack only for the dispatch call. Its coordinates keep the struct's
// default of -2048.
void CArmyItem::PostBattleEvent(uint16_t code, uint8_t wait)
{
    BattleEvent event;
    event.source = this;
    event.battleHandle = battleHandle;
    event.sourceKind = Kind();
    event.code = code;
    event.flag = 1;
    DispatchBattleEvent(&event, wait);
}

CMissile::CMissile()
{
    name = CStr("missile");
}

CMissile::CMissile(const CStr& folder)
{
    name = CStr("missile");
    LoadMissileDescr(*this, folder);
}

// The missile is copied field by field into this state's own missile, which is created when
// missing and dropped when the other has none.
void BattleState::Assign(const BattleState& other)
{
    if (this == &other)
        return;
    wordA = other.wordA;
    byteA = other.byteA;
    wordB = other.wordB;
    byteB = other.byteB;
    half = other.half;
    byteC = other.byteC;
    byteD = other.byteD;
    if (other.missile) {
        if (!missile) {
            missile = std::make_unique<CMissile>();
            missile->name = other.missile->name;
        }
        missile->paramA = other.missile->paramA;
        missile->paramB = other.missile->paramB;
        missile->name = other.missile->name;
    } else {
        missile.reset();
    }
}

// Restores the front unit to the type's full hit points; a null type leaves 0 and an empty name.
// The unit count is left alone.
void CSquad::SetType(const CSquadType* t)
{
    type = t;
    hitPoints = t ? t->hp : 0;
    name = t ? t->typeId : CStr();
}

// The count stops at its limit, and the front unit is healed to full.
void CSquad::AddUnits(int32_t n)
{
    count.Add(n);
    hitPoints = type ? type->hp : 0;
}

// A tally's count may pass kMaxSquadUnits; Room is then 0, not negative.
int32_t CSquad::Room() const
{
    return std::max(0, kMaxSquadUnits - int32_t(count));
}

// All units but the front one at full, plus the front's: 3 units, type hp 10, front 4 gives 24.
int32_t CSquad::TotalHitPoints() const
{
    const int32_t hp = type ? type->hp : 0;
    return (count - 1 > 0 ? count - 1 : 0) * hp + hitPoints;
}

void CSquad::TakeDamage(int32_t d)
{
    const int32_t hp = type ? type->hp : 0;
    if (hp == 0)
        return;
    // From 24 total and 7 damage: t 17 gives count 1, front 7, then count 2. With 4 damage: t 20
    // gives count 2, front 0, so front becomes a full 10. The count's assignment clamps a negative
    // quotient to 0.
    const int32_t t = TotalHitPoints() - d;
    count = t / hp;
    int32_t front = t % hp;
    if (front >= 1)
        count.Add(1);
    else if (count >= 1)
        front = hp;
    else
        front = 0;
    if (count < 0)
        count = 0;
    hitPoints = front < 0 ? 0 : front;
}

void CSquad::CreateBattleState()
{
    battleState = std::make_unique<BattleState>();
}
void CSquad::FreeBattleState()
{
    battleState.reset();
}

CWall::CWall()
{
    name = CStr("Wall");
    flags = 0;
    hitPoints = ReadBattleObjectNumber(name, 0) & 0xFF;
}

void CWall::OnDamaged()
{
    PostBattleEvent(kEventWallDamaged, 0);
}

void CWall::OnDestroyed()
{
    PostBattleEvent(kEventDestroyed, 0);
    // Set after the event is posted, so handlers still see 0.
    flags = 1;
}

// The NoLoad base skips the wall's own description, so only the fort wall's is read.
CFortWall::CFortWall() : CWall(NoLoad{})
{
    name = CStr("FortWall");
    flags = 0;
    hitPoints = ReadBattleObjectNumber(name, 0) & 0xFF;
}

CGates::CGates()
{
    name = CStr("Gates");
    flags = 1;
    hitPoints = ReadBattleObjectNumber(name, 0) & 0xFF;
}

CCatapult::CCatapult()
{
    name = CStr("Catapult");
    LoadDescr();
}

void CCatapult::LoadDescr()
{
    hitPoints = ReadBattleObjectNumber(name, kCatapultDefaultHp) & 0xFF;
}

void CCatapult::OnDamaged()
{
    PostBattleEvent(kEventDamaged, 1);
    PostBattleEvent(kEventActivate, 0);
}

CTrebuchet::CTrebuchet()
{
    name = CStr("Trebuchet");
    LoadDescr();
}

void CTrebuchet::LoadDescr()
{
    hitPoints = ReadBattleObjectNumber(name, kTrebuchetDefaultHp) & 0xFF;
    fullHitPoints = hitPoints;
}

void CTrebuchet::OnDamaged()
{
    PostBattleEvent(kEventDamaged, 1);
    PostBattleEvent(kEventActivate, 0);
}

void CTrebuchet::OnDestroyed()
{
    PostBattleEvent(kEventDestroyed, 1);
    reloadCounter = TrebuchetReloadTurns();
}

// A temporary object is built only to read its description's hit points.
int32_t GatesFullHitPoints()
{
    CGates gates;
    return gates.hitPoints;
}

int32_t WallFullHitPoints(bool fortified)
{
    if (fortified) {
        CFortWall wall;
        return wall.hitPoints;
    }
    CWall wall;
    return wall.hitPoints;
}
