/*
 * Keeps a province's castle and garrison in step with its owner and with saved data. A castle's
 * build percent and its gate and wall hit points are tied together: DefencesFromPercent raises the
 * defences to what the percent allows, and PercentFromDefences works the percent back out from
 * damaged ones. Each turn EndTurnStep advances building and counts down the running work, and the
 * next BeginTurnStep finishes that work through the owner's controller once the count is zero.
 * BeforeSave fills the mission's packed fields from the live owner, castle and garrison, and
 * AfterLoad rebuilds the live state from them.
 */
#include "game/province_record.h"

#include "core/ui_mgr.h"
#include "game/game_object.h"
#include "game/game_world.h"
#include "game/player_controller.h"
#include "game/player_record.h"
#include "game/report_list.h"
#include "game/squad_type.h"
#include "game/stream_util.h"

namespace {
// The sum is taken in int32_t and clamped to 0..100, so 95 plus 10 gives 100 and 5 minus 10 gives
// 0 instead of wrapping.
uint8_t AddPercent(uint8_t percent, int32_t step)
{
    const int32_t p = int32_t(percent) + step;
    return uint8_t(p > 100 ? 100 : p < 0 ? 0 : p);
}

// One squad per owner slot type, in slot order, so garrison squad i matches slot i. With
// useDefinition its count comes from the saved count of that slot, and missing or negative entries
// give 0; otherwise every squad starts empty.
void AddSlotSquads(CArmy& garrison, const PlayerRecord& owner, bool useDefinition)
{
    for (size_t i = 0; i < owner.slotTypes.size(); ++i) {
        CSquad squad;
        squad.SetType(FindSquadType(owner.slotTypes[i]));
        int32_t n = 0;
        if (useDefinition && int(i) < garrison.definitionCounts.Count())
            n = garrison.definitionCounts[int(i)];
        squad.count = n < 0 ? 0 : n;
        garrison.AddSquadCopy(squad);
    }
}
}  // namespace

PlayerRecord* FindPlayerById(CGameWorld& world, uint8_t id)
{
    for (int i = 0; i < world.PlayerCount(); ++i)
        if (world.Player(i).playerId == id)
            return &world.Player(i);
    return nullptr;
}

void CastleState::Reset()
{
    ProvinceRecord* keep = province;
    *this = CastleState();
    province = keep;
}

void CastleState::StartBuild(uint32_t kind, uint8_t turns, uint8_t perTurn)
{
    // progress is the percent castle work adds at each end of turn, and turnsLeft counts the
    // end-of-turn steps until BeginTurnStep completes it; kWorkNone with 0 and 0 cancels any
    // running work.
    work = kind;
    turnsLeft = turns;
    progress = perTurn;
}

void CastleState::PackDefinition()
{
    // Bit value 2 is the moat, 4 the fort walls, and the catapult count sits from bit 3 up: a moat
    // and two catapults pack to 2 | 16 = 18. UnpackDefinition reads back only three catapult bits.
    definition = uint8_t((moat ? 2 : 0) | (fortWalls ? 4 : 0) | (catapults * 8));
}

void CastleState::UnpackDefinition()
{
    moat = (definition & 2) ? 1 : 0;
    fortWalls = (definition & 4) ? 1 : 0;
    catapults = uint8_t((definition >> 3) & 7);
    work = kWorkNone;
    DefencesFromPercent();
}

void CastleState::EndTurnStep(PlayerRecord& player)
{
    if (work == kWorkBuildCastle || work == kWorkRepair || work == kWorkCompleteCastle) {
        percent = AddPercent(percent, progress);
        DefencesFromPercent();
        if (turnsLeft > 0)
            --turnsLeft;
        return;
    }
    if (percent < 100) {
        // A castle below 100 percent grows at the rate from the hero's builder skill, cut to two
        // thirds with fort walls and rounded down: a rate of 9 becomes 6.
        int32_t step = CastleBuildRate(player.hero.builder);
        if (fortWalls)
            step = step * 2 / 3;
        percent = AddPercent(percent, step);
        DefencesFromPercent();
    }
    if (turnsLeft > 0)
        --turnsLeft;
}

void CastleState::BeginTurnStep(PlayerRecord& player)
{
    // Work ends at the start of the turn after its last end-of-turn step, so a build started with
    // 3 turns completes after three EndTurnStep calls.
    if (work != kWorkNone && turnsLeft == 0)
        CompleteWork(player);
}

void CastleState::CompleteWork(PlayerRecord& player)
{
    CPlayerController* controller = player.controller;
    // Without a controller the work is not cleared and stays due, so the next BeginTurnStep tries
    // again.
    if (!controller)
        return;
    const uint32_t done = work;
    StartBuild(kWorkNone, 0, 0);
    const char* key = nullptr;
    switch (done) {
    case kWorkBuildCastle:
        percent = 100;
        DefencesFromPercent();
        controller->OnCastleBuilt(province);
        key = "CaslBuildComp";
        break;
    case kWorkRepair:
        percent = 100;
        DefencesFromPercent();
        break;
    case kWorkCompleteCastle:
        percent = 100;
        DefencesFromPercent();
        controller->OnCastleCompleted(province);
        key = "CaslComplComp";
        break;
    case kWorkMoat:
        moat = 1;
        break;
    case kWorkCatapult:
        ++catapults;
        break;
    case kWorkFortWalls:
        fortWalls = 1;
        player.hero.OnEvent(this);
        break;
    case kWorkMarket:
        buildings |= kBuildingMarket;
        controller->OnMarketBuilt(province);
        key = "CaslBuildCompMark";
        break;
    case kWorkBank:
        buildings |= kBuildingBank;
        controller->OnBankBuilt(province);
        key = "CaslBuildCompBank";
        break;
    case kWorkTavern:
        buildings |= kBuildingTavern;
        break;
    case kWorkGuildLevel:
        if (guildLevel < 4) {
            ++guildLevel;
            buildings |= kBuildingGuild;
        }
        break;
    case kWorkMetalMine:
        buildings |= kBuildingMetalMine;
        controller->OnMetalMineBuilt(province);
        key = "CaslBuildCompMetlMine";
        break;
    case kWorkStoneMine:
        buildings |= kBuildingStoneMine;
        controller->OnStoneMineBuilt(province);
        key = "CaslBuildCompStonMine";
        break;
    default:
        break;
    }
    if (key) {
        CStr format;
        GetLocaleText(CStr(key), format);
        CStr title;
        title.Format(format.Chars(), province ? province->name : CStr());
        controller->Reports().AddPlain(kReportCastleWork, title);
    }
}

void CastleState::DefencesFromPercent()
{
    // The first 20 percent is the bare castle, the next 20 fill the gates and each further 10
    // fills one wall segment. At 55 percent the gates are full (35 capped at 20), the first
    // segment full (15 capped at 10), the second at half (5 of 10), and later segments get a
    // negative share.
    int32_t r = int32_t(percent) - 20;
    if (r < 0)
        r = 0;
    const int32_t g = GatesFullHitPoints();
    const int32_t share = (r < 20 ? r : 20) * g / 20;
    // Defences only rise here: a gate or segment with more hit points than its share keeps them,
    // and one with fewer is brought up to it.
    if (share > gates)
        gates = uint8_t(share);
    r -= 20;
    const int32_t w = WallFullHitPoints(fortWalls != 0);
    for (int i = 0; i < kSegments; ++i) {
        const int32_t segmentShare = (r < 10 ? r : 10) * w / 10;
        if (segmentShare > segments[i])
            segments[i] = uint8_t(segmentShare);
        r -= 10;
    }
}

void CastleState::PercentFromDefences()
{
    // Up to 20 points come from the percent itself, then each segment adds up to 10 and the gates
    // up to 20, in proportion to their hit points and rounded down per part, capped at 100. Gates
    // at half strength and one full segment on a base of 20 give 20 + 10 + 10 = 40. Divisors are
    // raised to 1 so that zero full hit points cannot divide by zero.
    int32_t p = percent < 20 ? percent : 20;
    int32_t w = WallFullHitPoints(fortWalls != 0);
    if (w < 1)
        w = 1;
    for (int i = 0; i < kSegments; ++i)
        p += segments[i] * 10 / w;
    int32_t g = GatesFullHitPoints();
    if (g < 1)
        g = 1;
    p += gates * 20 / g;
    percent = uint8_t(p > 100 ? 100 : p);
}

bool CastleState::AnyWallSegmentDown() const
{
    for (uint8_t segment : segments)
        if (segment == 0)
            return true;
    return false;
}

void CastleState::Stream(CByteStream& s)
{
    s.U8(capital);
    s.U8(moat);
    s.U8(fortWalls);
    s.U32(work);
    s.U8(turnsLeft);
    s.U8(progress);
    s.U8(catapults);
    s.U8(guildLevel);
    s.U8(percent);
    s.U8(buildings);
    s.U8(gates);
    uint32_t count = kSegments;
    s.U32(count);
    // Only our own four segments are kept; a count beyond what the stream
    // can hold marks the file as damaged.
    if (!CheckCount(s, count, 255, 1))
        return;
    for (uint32_t i = 0; i < count && !StreamFailed(s); ++i) {
        uint8_t value = i < uint32_t(kSegments) ? segments[i] : 0;
        s.U8(value);
        if (i < uint32_t(kSegments))
            segments[i] = value;
    }
}

void ProvinceRecord::Assign(const ProvinceRecord& other)
{
    // Without this guard the garrison would be cleared before it is copied from itself and so be
    // lost.
    if (this == &other)
        return;
    incomeBytes = other.incomeBytes;
    ownerId = other.ownerId;
    castleFlag = other.castleFlag;
    for (int i = 0; i < 4; ++i) {
        rect[i] = other.rect[i];
        points[i] = other.points[i];
    }
    garrisonFlag = other.garrisonFlag;
    further = other.further;
    neighbours = other.neighbours;
    owner = other.owner;
    // The copied castle would point at the other province, so this record's back pointer is put
    // back.
    ProvinceRecord* keep = castle.province;
    castle = other.castle;
    castle.province = keep;
    garrison.Clear();
    for (int i = 0; i < other.garrison.Count(); ++i)
        garrison.AddSquadCopy(*other.garrison.Item(i));
    status = other.status;
    income = other.income;
    name = other.name;
}

void ProvinceRecord::SetOwner(PlayerRecord* player)
{
    owner = player;
    garrison.Clear();
    if (castleFlag)
        castle.StartBuild(kWorkNone, 0, 0);
    if (player) {
        ownerId = player->playerId;
        if (player->capital == index)
            castle.capital = 1;
        garrison.definitionCounts.SetSize(0);
        garrison.definitionCounts.SetSize(int32_t(player->slotTypes.size()));
        AddSlotSquads(garrison, *player, false);
        garrisonFlag = 1;
    } else {
        ownerId = kNeutralId;
        garrisonFlag = 0;
        garrison.definitionCounts.SetSize(0);
    }
}

void ProvinceRecord::BeforeSave()
{
    // Definition fields are filled from the live state: the owner's id or kNoOwnerInFile, the
    // packed castle bits, one byte per income kind, and each slot's count from the garrison squad
    // of the same index, up to the shorter of the two lists.
    ownerId = owner ? owner->playerId : kNoOwnerInFile;
    castle.PackDefinition();
    incomeBytes.resize(size_t(income.Count()));
    for (int i = 0; i < income.Count(); ++i)
        incomeBytes[size_t(i)] = uint8_t(income[i]);
    garrison.definitionCounts.SetSize(0);
    if (owner) {
        garrison.definitionCounts.SetSize(int32_t(owner->slotTypes.size()));
        for (int i = 0; i < garrison.definitionCounts.Count() && i < garrison.Count(); ++i)
            garrison.definitionCounts[i] = garrison.Item(i)->count;
    }
    garrisonFlag = owner ? 1 : 0;
}

void ProvinceRecord::AfterLoad(CGameWorld& world)
{
    // An id that matches no player leaves the province neutral. The half-size rectangle is each
    // packed corner coordinate shifted right by one, so 200 gives 100.
    owner = FindPlayerById(world, ownerId);
    halfRect = PackedRect(packed::Read(uint16_t(rect[0])) >> 1, packed::Read(uint16_t(rect[1])) >> 1,
                          packed::Read(uint16_t(rect[2])) >> 1, packed::Read(uint16_t(rect[3])) >> 1);
    castle.province = this;
    castle.UnpackDefinition();
    income.SetSize(int32_t(incomeBytes.size()));
    for (size_t i = 0; i < incomeBytes.size(); ++i)
        income[int(i)] = incomeBytes[i];
    garrison.Clear();
    // The capital flag is worked out again from the owner, and the garrison is rebuilt from the
    // slot types with the saved per-slot counts.
    if (owner) {
        ownerId = owner->playerId;
        castle.capital = owner->capital == index ? 1 : 0;
        AddSlotSquads(garrison, *owner, true);
        garrisonFlag = 1;
    } else {
        garrisonFlag = 0;
        castle.capital = 0;
        garrison.definitionCounts.SetSize(0);
    }
}

void ProvinceRecord::StreamSession(CByteStream& s)
{
    if (castleFlag)
        castle.Stream(s);
    s.U8(status);
    if (owner) {
        if (owner->capital == index)
            castle.capital = 1;
        // Pending values go from the last squad down to the first, and reading and writing use
        // this same order; a province without an owner streams none.
        for (int i = garrison.Count() - 1; i >= 0; --i) {
            int32_t& pending = garrison.Item(i)->pending.StreamedValue();
            uint32_t word = uint32_t(pending);
            s.U32(word);
            pending = int32_t(word);
        }
    }
}
