#include "game/saved_game.h"

#include "core/data_file.h"
#include "core/log.h"
#include "game/data_file_io.h"
#include "game/game_reach.h"
#include "game/game_rules.h"
#include "game/game_world.h"
#include "game/pack_access.h"
#include "game/player_colour.h"
#include "game/player_controller.h"
#include "game/player_ratings.h"
#include "game/player_record.h"
#include "game/province_record.h"
#include "game/report_list.h"
#include "game/resource_bundle.h"
#include "game/running_game.h"
#include "game/scenario_mgr.h"
#include "game/stream_util.h"

namespace {
WorldLoadedHook g_worldLoadedHook = nullptr;

int16_t g_currentSlot = -1;
uint32_t g_currentState = SaveSlots::kNone;
uint16_t g_validCount = 0;

constexpr const char* kOldSaveFile = "zkvsave";

// The players' statistics hold their ratings from this version on.
constexpr uint32_t kFirstVersionWithRatings = 7;
// What of a game's end is still owed to whom is kept from this version on.
constexpr uint32_t kFirstVersionWithOwedEnds = 12;

// A count, then for each: the player, the kind, who ended the game for every
// seat and whether as his victory, and the turn the end came in.
void StreamOwedEnds(CByteStream& s, std::vector<OwedEnd>& owed)
{
    uint8_t count = uint8_t(owed.size());
    s.U8(count);
    if (!CheckCount(s, count, kMaxPlayers, 8))
        return;
    if (!s.IsStoring())
        owed.assign(count, OwedEnd{});
    for (OwedEnd& end : owed) {
        s.U8(end.player);
        uint8_t kind = uint8_t(end.kind);
        s.U8(kind);
        end.kind = OwedEndKind(kind);
        s.U8(end.endedBy);
        s.U8(end.victory);
        uint32_t turn = uint32_t(end.turn);
        s.U32(turn);
        end.turn = int32_t(turn);
    }
}

void LogFault(const char* what, const CStr& detail)
{
    CStr line;
    line.Format("MAIN: %s: %s", what, detail);
    LogWrite(line);
}

// Taxes are set as one of four levels, 0 the lowest.
constexpr int32_t kHighestTaxLevel = 3;

bool IsFlag(uint8_t value)
{
    return value <= 1;
}

// Every work a castle can have under way, and none.
bool IsCastleWork(uint32_t work)
{
    switch (work) {
    case 0:
    case kWorkBuildCastle:
    case kWorkRepair:
    case kWorkCompleteCastle:
    case kWorkMoat:
    case kWorkCatapult:
    case kWorkFortWalls:
    case kWorkMarket:
    case kWorkBank:
    case kWorkTavern:
    case kWorkGuildLevel:
    case kWorkMetalMine:
    case kWorkStoneMine:
    case kWorkNone:
        return true;
    default:
        return false;
    }
}

// The castle's values within what building and fighting can make of them.
CStr ValidateCastle(const CastleState& castle, int index)
{
    CStr fault;
    constexpr uint8_t kEveryBuilding = kBuildingMarket | kBuildingBank | kBuildingTavern | kBuildingGuild |
                                       kBuildingMetalMine | kBuildingStoneMine;
    constexpr uint8_t kTopGuildLevel = 4;
    if (castle.percent > 100)
        fault.Format("the castle of province %d is more than whole", index);
    else if (castle.progress > MostCastleProgress() || castle.turnsLeft > MostCastleTurnsLeft())
        fault.Format("the work on the castle of province %d goes beyond any builder's", index);
    else if (!IsFlag(castle.capital) || !IsFlag(castle.moat) || !IsFlag(castle.fortWalls))
        fault.Format("the castle of province %d has a damaged flag", index);
    else if (castle.catapults > kMaxCatapultsInMission || castle.guildLevel > kTopGuildLevel ||
             (castle.buildings & ~kEveryBuilding) != 0)
        fault.Format("the castle of province %d holds more than can be built", index);
    else if (!IsCastleWork(castle.work))
        fault.Format("the castle of province %d builds the unknown work %u", index, unsigned(castle.work));
    return fault;
}

// The hero's skills, level, kind, satisfaction and leaning within what its
// experience, the rules and the turn let it reach.
CStr ValidateHero(const PlayerRecord& player, int index, int32_t turn)
{
    CStr fault;
    const HeroRecord& hero = player.hero;
    if (!hero.experience.WithinLimits())
        fault.Format("the hero of player %d has %d experience", index, int(hero.experience));
    else if (!HeroSkillsWithinReach(hero.battle, hero.builder, hero.stealth, hero.experience))
        fault.Format("the hero of player %d has skills %d, %d and %d that its experience never bought", index,
                     int(hero.battle), int(hero.builder), int(hero.stealth));
    else if (!HeroLevelWithinReach(hero.level, hero.experience))
        fault.Format("the hero of player %d is at level %d", index, int(hero.level));
    else if (hero.kind > kMaxHeroKind)
        fault.Format("the hero of player %d is of the unknown kind %u", index, unsigned(hero.kind));
    else if (!SatisfactionWithinReach(hero.satisfaction, hero.kind, turn))
        fault.Format("the satisfaction of player %d is beyond any game's", index);
    else if (!PersonalityWithinReach(player.personality, hero.experience))
        fault.Format("player %d has the leaning %d, which no hero gives", index, int(player.personality));
    return fault;
}

bool ReportsFit(const CReportList& reports)
{
    for (int i = 0; i < reports.Count(); ++i) {
        const ReportEntry& entry = reports.Entry(i);
        if (entry.kind > kMaxReportKind || entry.title.Length() > kMaxReportTextLength ||
            entry.body.Length() > kMaxReportTextLength)
            return false;
    }
    return true;
}

// A player's live values within what the rules let a game reach: flags,
// the tax rate the tax levels set, the six flags of the map, names as long as
// they are entered, amounts within kMaxAmount and tallies that only ever grow
// from 0.
CStr ValidatePlayer(const PlayerRecord& player, int index, const CGameWorld& world, int32_t turn)
{
    CStr fault;
    if (!IsFlag(player.human))
        fault.Format("player %d has a damaged human flag", index);
    else if (player.flagNumber >= kPlayerColourCount)
        fault.Format("player %d has the unknown flag %d", index, int(player.flagNumber));
    else if (player.taxPercent > TaxPercent(kHighestTaxLevel))
        fault.Format("player %d taxes %d per cent", index, int(player.taxPercent));
    else if (!NameWithinReach(player.name))
        fault.Format("player %d has a name of %d characters", index, int(player.name.Length()));
    else if (!AmountsFit(player.treasury))
        fault.Format("the treasury of player %d is beyond any game's", index);
    else if (!StatisticsFit(player.stats))
        fault.Format("the statistics of player %d are beyond any game's", index);
    else
        fault = ValidateHero(player, index, turn);
    if (!fault.IsEmpty() || !player.controller)
        return fault;
    const CPlayerController& c = *player.controller;
    const int provinces = world.ProvinceCount();
    // A robbery sends at most the tries the hero's stealth gives; stealth
    // only grows after the order.
    const int32_t mostTries = Rules().RobberyTries(&player.hero);
    if (!IsFlag(c.turnDone) || !c.pendingExperience.WithinLimits() || !c.stolenGold.WithinLimits() ||
        c.robberyTries < 0 || c.robberyTries > mostTries || c.movePoints < 0 ||
        c.movePoints > kTurnMovePoints)
        fault.Format("the turn state of player %d is damaged", index);
    else if (c.lastAttackedProvince != 255 && c.lastAttackedProvince >= provinces)
        fault.Format("player %d remembers attacking a province outside the map", index);
    else if (!ReportsFit(c.Reports()))
        fault.Format("the reports of player %d are damaged", index);
    return fault;
}

// Checks the session's indexes, counts and rates against the world it
// belongs to.
CStr ValidateSession(const SessionState& session, const CGameWorld& world)
{
    CStr fault;
    const int n = world.ProvinceCount();
    const int p = world.PlayerCount();
    if (session.turn < 0 || session.turn > kMaxTurn)
        return CStr("the turn is beyond any game's");
    if (session.currentPlayer >= p)
        return CStr("the current player is out of range");
    if (session.selectedProvince >= n)
        return CStr("the selected province is out of range");
    if (session.difficulty < 0 || session.difficulty > kMaxDifficulty)
        return CStr("the difficulty is out of range");
    if (!IsFlag(session.battleInProgress) || !IsFlag(session.battleAutomatic))
        return CStr("the battle flag is damaged");
    // The session rewrites capitals and owners' armies: the world must still
    // hold together.
    fault = world.Validate(true);
    if (!fault.IsEmpty())
        return fault;
    for (int i = 0; i < n; ++i) {
        const ProvinceRecord& province = world.Province(i);
        if (province.castleFlag)
            fault = ValidateCastle(province.castle, i);
        if (!fault.IsEmpty())
            return fault;
    }
    for (int i = 0; i < p; ++i) {
        const PlayerRecord& player = world.Player(i);
        fault = ValidatePlayer(player, i, world, session.turn);
        if (!fault.IsEmpty())
            return fault;
        if (!player.controller)
            continue;
        if (player.capital >= n || player.armyLocation < 0 || player.armyLocation >= n) {
            fault.Format("player %d has its capital or army outside the map", i);
            return fault;
        }
        for (uint8_t scouted : player.controller->scoutedProvinces)
            if (scouted >= n) {
                fault.Format("player %d has scouted a province outside the map", i);
                return fault;
            }
    }
    if (session.battleInProgress &&
        (session.battleAttacker >= p || session.battleDefender >= p || session.battleProvince >= n))
        return CStr("the battle record is out of range");
    return OwedEndsFault(session.owedEnds, world, session.turn);
}

// The map, the mission texts and the goal all come from the mission a save
// names: a world of other players or provinces than that mission's would be
// played on a map it does not fit.
CStr MissionMismatch(const CGameWorld& world, const CStr& missionPath)
{
    CGameWorld mission;
    CStr fault;
    if (!mission.LoadPreview(missionPath + "/mission"))
        fault.Format("its mission %s cannot be read", missionPath);
    else if (mission.PlayerCount() != world.PlayerCount() || mission.ProvinceCount() != world.ProvinceCount())
        fault.Format("its world of %d players and %d provinces does not fit its mission %s of %d and %d",
                     world.PlayerCount(), world.ProvinceCount(), missionPath, mission.PlayerCount(),
                     mission.ProvinceCount());
    return fault;
}
}  // namespace

void SetWorldLoadedHook(WorldLoadedHook hook)
{
    g_worldLoadedHook = hook;
}

bool LoadWorldFromStream(CByteStream& s, CGameWorld& world)
{
    world.Stream(s);
    if (StreamFailed(s)) {
        LogFault("refused a world", CStr("its data ran short or holds impossible counts"));
        world.Clear();
        return false;
    }
    const CStr fault = world.Validate(true);
    if (!fault.IsEmpty()) {
        LogFault("refused a world", fault);
        world.Clear();
        return false;
    }
    if (g_worldLoadedHook)
        g_worldLoadedHook(world);
    world.AfterLoad();
    return true;
}

bool SessionState::Stream(CByteStream& s, CGameWorld& world)
{
    uint32_t t = uint32_t(turn);
    s.U32(t);
    turn = int32_t(t);
    world.StreamSessionPart(s);
    for (int i = 0; i < world.PlayerCount() && !StreamFailed(s); ++i)
        if (CPlayerController* controller = world.Player(i).controller)
            controller->Serialize(s);
    s.U8(currentPlayer);
    s.U8(selectedProvince);
    uint32_t mode = uint32_t(sessionMode);
    s.U32(mode);
    sessionMode = int32_t(mode);
    uint32_t level = uint32_t(difficulty);
    s.U32(level);
    difficulty = int32_t(level);
    s.U8(battleInProgress);
    if (battleInProgress == 1) {
        s.U8(battleAutomatic);
        s.U8(battleAttacker);
        s.U8(battleDefender);
        s.U8(battleProvince);
    }
    if (StreamVersion(s) >= 11)
        s.U32(randomState);
    if (StreamVersion(s) >= kFirstVersionWithOwedEnds)
        StreamOwedEnds(s, owedEnds);
    return !StreamFailed(s);
}

// The header's fields, in file order: measured, written and read by one list.
static void StreamSaveHeaderFields(CByteStream& s, SaveHeader& header)
{
    s.U32(header.headerEnd);
    s.U32(header.missionChecksum);
    s.String(header.worldName);
    s.U32(header.difficulty);
    s.U32(header.turn);
    s.U8(header.playersWithController);
    s.U8(header.singleHuman);
    if (header.singleHuman == 1) {
        s.String(header.humanName);
        s.U8(header.skills[0]);
        s.U8(header.skills[1]);
        s.U8(header.skills[2]);
    }
}

bool StreamSaveHeader(CByteStream& s, SaveHeader& header)
{
    if (s.IsStoring()) {
        // The header records where it ends, so it is measured first.
        CSizeCounter counter;
        counter.SetVersion(StreamVersion(s));
        SaveHeader copy = header;
        StreamSaveHeaderFields(counter, copy);
        header.headerEnd = StreamPosition(s) + counter.Capacity();
    }
    StreamSaveHeaderFields(s, header);
    return true;
}

CStr SaveHeaderFault(const SaveHeader& header)
{
    if (header.difficulty > uint32_t(kMaxDifficulty))
        return CStr("its difficulty is out of range");
    if (header.turn > uint32_t(kMaxTurn))
        return CStr("its turn is beyond any game's");
    if (header.playersWithController > kMaxPlayers)
        return CStr("it counts more players than a world has");
    if (!IsFlag(header.singleHuman))
        return CStr("its single person flag is damaged");
    if (!header.singleHuman)
        return CStr();
    if (!NameWithinReach(header.humanName))
        return CStr("its hero's name is longer than a name is entered");
    // The header has no experience: the most any hero reaches bounds them.
    const int32_t most = MostHeroSkillPoints();
    if (int32_t(header.skills[0]) + header.skills[1] + header.skills[2] > most)
        return CStr("its hero has more skill than any hero reaches");
    return CStr();
}

void BuildSaveHeader(SaveHeader& header, const CGameWorld& world, const CStr& missionPath,
                     const SessionState& session)
{
    header.missionChecksum = ComputeMissionChecksum(missionPath);
    header.worldName = world.name;
    header.difficulty = uint32_t(session.difficulty);
    header.turn = uint32_t(session.turn);
    uint8_t active = 0;
    uint8_t humans = 0;
    for (int i = 0; i < world.PlayerCount(); ++i) {
        active = uint8_t(active + (world.Player(i).controller ? 1 : 0));
        humans = uint8_t(humans + (world.Player(i).human ? 1 : 0));
    }
    header.playersWithController = active;
    header.singleHuman = humans == 1 ? 1 : 0;
    header.humanName = CStr();
    for (int i = world.PlayerCount() - 1; i >= 0; --i) {
        const PlayerRecord& player = world.Player(i);
        if (player.controller && player.human) {
            header.humanName = player.name;
            header.skills[0] = player.hero.battle;
            header.skills[1] = player.hero.builder;
            header.skills[2] = player.hero.stealth;
            break;
        }
    }
}

CStr ReadSaveHead(CByteStream& s, SaveHeader& header, CStr& missionPath)
{
    StreamSaveHeader(s, header);
    if (StreamFailed(s))
        return CStr("its header ran short");
    if (CStr fault = SaveHeaderFault(header); !fault.IsEmpty())
        return fault;
    // The header says where it ends so that a reader may skip it; fields that
    // stop short of that or run past it mean the next read would start inside
    // a field, and a path read from there names no mission.
    if (StreamPosition(s) != header.headerEnd) {
        CStr fault;
        fault.Format("its header says it ends at byte %u, but its fields end at byte %u",
                     unsigned(header.headerEnd), unsigned(StreamPosition(s)));
        return fault;
    }
    s.String(missionPath);
    if (StreamFailed(s))
        return CStr("its mission path ran short");
    if (!Map::CSrenarionMgr::ListsMissionPath(missionPath)) {
        CStr fault;
        fault.Format("its mission %s is not one the mission list names", missionPath);
        return fault;
    }
    return CStr();
}

CStr SaveHeaderDisagreement(const SaveHeader& read, const SaveHeader& made)
{
    if (read.missionChecksum != made.missionChecksum)
        return CStr("its mission checksum is not that of its mission");
    if (read.difficulty != made.difficulty)
        return CStr("its difficulty is not that of its game");
    if (read.turn != made.turn)
        return CStr("its turn is not that of its game");
    if (read.playersWithController != made.playersWithController)
        return CStr("its count of players in play is not that of its game");
    if (read.singleHuman != made.singleHuman)
        return CStr("its single person flag is not that of its game");
    if (read.singleHuman && (read.humanName != made.humanName || read.skills[0] != made.skills[0] ||
                             read.skills[1] != made.skills[1] || read.skills[2] != made.skills[2]))
        return CStr("its hero is not the hero of its game");
    return CStr();
}

namespace {
bool StreamBody(CByteStream& s, SavedGameParts& parts, SaveHeader& header)
{
    StreamSaveHeader(s, header);
    s.String(parts.missionPath);
    parts.world.BeforeSave();
    parts.world.Stream(s);
    return parts.session.Stream(s, parts.world);
}
}  // namespace

bool WriteSavedGame(SavedGameParts parts, std::vector<uint8_t>& out, uint16_t version)
{
    // A battle is never saved half-way: the armies of a battle in progress
    // are not in a state a later game could resume from.
    if (parts.session.battleInProgress)
        return false;
    SaveHeader header;
    BuildSaveHeader(header, parts.world, parts.missionPath, parts.session);
    CSizeCounter counter;
    counter.SetVersion(version);
    if (!StreamBody(counter, parts, header) || counter.Capacity() == 0)
        return false;
    const uint32_t size = counter.Capacity();
    out.assign(size_t(size) + 1, 0);
    CStreamWriter writer(out.data(), size);
    writer.SetVersion(version);
    if (!StreamBody(writer, parts, header) || StreamFailed(writer) || StreamPosition(writer) != size)
        return false;
    SealSaveCheckByte(out.data(), size + 1);
    return true;
}

bool ReadSavedGame(SavedGameParts parts, const uint8_t* body, uint32_t size, uint32_t version)
{
    if (!VerifySaveCheckByte(body, size)) {
        LogWrite(CStr("MAIN: refused a saved game: its check byte does not match"));
        return false;
    }
    // The sealed last byte is not part of the data.
    CStreamReader reader(const_cast<uint8_t*>(body), size - 1);
    reader.SetVersion(version);
    SaveHeader header;
    CStr missionPath;
    if (const CStr fault = ReadSaveHead(reader, header, missionPath); !fault.IsEmpty()) {
        LogFault("refused a saved game: its header is damaged", fault);
        return false;
    }
    if (!LoadWorldFromStream(reader, parts.world)) {
        LogWrite(CStr("MAIN: refused a saved game: its world is damaged"));
        return false;
    }
    if (const CStr fault = MissionMismatch(parts.world, missionPath); !fault.IsEmpty()) {
        LogFault("refused a saved game", fault);
        parts.world.Clear();
        return false;
    }
    SessionState session;
    session.Stream(reader, parts.world);
    CStr fault;
    if (StreamFailed(reader)) {
        fault = CStr("its session ran short");
    } else if (StreamPosition(reader) != size - 1) {
        // The game ends a save with its session and the check byte: bytes
        // between them were put there by something else, whatever the check
        // byte says.
        fault.Format("its session ends at byte %u, but its check byte is at byte %u",
                     unsigned(StreamPosition(reader)), unsigned(size - 1));
    } else {
        fault = ValidateSession(session, parts.world);
    }
    if (!fault.IsEmpty()) {
        LogFault("refused a saved game", fault);
        parts.world.Clear();
        return false;
    }
    if (!LoadMissionTexts(parts.world, missionPath)) {
        LogFault("refused a saved game: its mission texts are missing", missionPath);
        parts.world.Clear();
        return false;
    }
    // The slot picker shows the header and never the game: a header that
    // tells of another game than the one played would show a person the
    // wrong one.
    SaveHeader made;
    BuildSaveHeader(made, parts.world, missionPath, session);
    fault = SaveHeaderDisagreement(header, made);
    if (!fault.IsEmpty()) {
        LogFault("refused a saved game: its header is damaged", fault);
        parts.world.Clear();
        return false;
    }
    // The ratings are those the game was started with, which a save keeps
    // from version 7 on; an older save's are worked out from its game, with
    // the controllers of the players in play.
    if (version < kFirstVersionWithRatings) {
        WorldHolder holder{&parts.world};
        ComputePlayerRatings(&holder);
    }
    // A battle that was in progress is abandoned; nothing resumes it half-way.
    session.battleInProgress = 0;
    parts.session = session;
    parts.missionPath = missionPath;
    return true;
}

bool SaveGame(const CStr& fileName, SavedGameParts parts)
{
    std::vector<uint8_t> file = {uint8_t(kSavedGameVersion & 0xFF), uint8_t(kSavedGameVersion >> 8)};
    std::vector<uint8_t> body;
    if (!WriteSavedGame(parts, body))
        return false;
    file.insert(file.end(), body.begin(), body.end());
    return WritePlainDataFileSafely(fileName, file.data(), file.size());
}

bool LoadSavedGame(const CStr& fileName, SavedGameParts parts)
{
    uint16_t version = 0;
    std::vector<uint8_t> body;
    if (ReadVersionedBody(fileName, version, body, kMaxSaveFileBytes) != VersionedRead::kOk || body.empty())
        return false;
    return ReadSavedGame(parts, body.data(), uint32_t(body.size()), version);
}

CStr SaveSlotFileName(int n)
{
    CStr name;
    name.Format("zkvsave%02ld", long(n));
    return name;
}

uint32_t ChecksumOfBytes(const uint8_t* data, uint32_t size)
{
    static const uint8_t add[4] = {7, 10, 16, 4};
    uint32_t sum = 0;
    uint32_t pos = 0;
    uint8_t b = 0;
    bool ranOut = false;
    // The end is only noticed before a group: the group in which the data
    // runs out repeats its last byte, and data of a multiple of four bytes
    // gets one more group of its last byte.
    while (!ranOut) {
        for (int k = 0; k < 4; ++k) {
            if (pos < size)
                b = data[pos++];
            else
                ranOut = true;
            sum += uint8_t(b + add[k]);
        }
    }
    return sum;
}

uint32_t ComputeMissionChecksum(const CStr& missionPath)
{
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!LoadPackData(missionPath + "/mission", "dat", data, size))
        return 0;
    return ChecksumOfBytes(data, size);
}

namespace {
uint32_t CheckSum(const uint8_t* bytes, uint32_t length)
{
    uint32_t s = 0;
    for (uint32_t i = 0; i + 1 < length; i += 4)
        s += uint32_t(bytes[i]) * bytes[i] % 256;
    return s % 256;
}
}  // namespace

bool VerifySaveCheckByte(const uint8_t* bytes, uint32_t length)
{
    if (length < 2)
        return false;
    return (CheckSum(bytes, length) + bytes[length - 1]) % 256 == 165;
}

void SealSaveCheckByte(uint8_t* bytes, uint32_t length)
{
    if (length < 2)
        return;
    bytes[length - 1] = uint8_t((165 + 256 - CheckSum(bytes, length)) % 256);
}

uint32_t CheckSaveBody(uint16_t version, const uint8_t* body, uint32_t size)
{
    if (size == 0)
        return SaveSlots::kAbsent;
    if (version < DataFileVersionOldest || version > kSavedGameVersion || !VerifySaveCheckByte(body, size))
        return SaveSlots::kDamaged;
    CStreamReader reader(body, size - 1);
    reader.SetVersion(version);
    SaveHeader header;
    CStr missionPath;
    // The picker shows the header: one beyond any game's is never shown.
    if (!ReadSaveHead(reader, header, missionPath).IsEmpty())
        return SaveSlots::kDamaged;
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    if (!LoadPackData(missionPath + "/mission", "dat", data, dataSize))
        return SaveSlots::kDamaged;
    if (ChecksumOfBytes(data, dataSize) != header.missionChecksum)
        return SaveSlots::kDamaged;
    return SaveSlots::kValid;
}

void MigrateOldSaveFile()
{
    g_validCount = 0;
    g_currentSlot = -1;
    g_currentState = SaveSlots::kNone;
    for (int n = 0; n < SaveSlots::kCount; ++n)
        DeleteDataFile(TemporaryName(SaveSlotFileName(n)).Chars());
    std::vector<uint8_t> old;
    // A valid slot 00 is never overwritten by the old single save, and only
    // an old save that reads as a valid game replaces the original: a
    // damaged one stays where it is, for the person to look into.
    if (ReadPlainDataFile(CStr(kOldSaveFile), old, kMaxSaveFileBytes + 2) &&
        SaveSlots::Check(0) != SaveSlots::kValid) {
        const uint16_t version = old.size() >= 2 ? uint16_t(old[0] | (old[1] << 8)) : 0;
        const uint32_t state = old.size() > 2
                                   ? CheckSaveBody(version, old.data() + 2, uint32_t(old.size() - 2))
                                   : SaveSlots::kAbsent;
        if (state != SaveSlots::kValid)
            LogFault("the old saved game is damaged and was left in place", CStr(kOldSaveFile));
        else if (WritePlainDataFileSafely(SaveSlotFileName(0), old.data(), old.size()))
            DeleteDataFile(CStr(kOldSaveFile));
    }
    SaveSlots::Recount();
}

namespace SaveSlots {
uint32_t Check(int n)
{
    if (n < 0 || n >= kCount)
        return kNone;
    uint16_t version = 0;
    std::vector<uint8_t> body;
    // Only a slot without a file, or with an empty one, is free: any other
    // file that is not a game we can play, or that we cannot even read, may
    // be one the person wants back, so it is never taken for free space.
    switch (ReadVersionedBody(SaveSlotFileName(n), version, body, kMaxSaveFileBytes)) {
    case VersionedRead::kAbsent:
    case VersionedRead::kEmpty:
        return kAbsent;
    case VersionedRead::kRefused:
    case VersionedRead::kUnreadable:
        return kDamaged;
    case VersionedRead::kOk:
        break;
    }
    if (body.empty())
        return kDamaged;
    return CheckSaveBody(version, body.data(), uint32_t(body.size()));
}

bool Select(int n)
{
    if (n < 0 || n >= kCount)
        return false;
    if (g_currentSlot >= 0)
        Deselect();
    g_currentSlot = int16_t(n);
    g_currentState = Check(n);
    return true;
}

void Deselect()
{
    g_currentSlot = -1;
    g_currentState = kNone;
    Recount();
}

void ReleaseCurrent()
{
    if (g_currentSlot >= 0)
        Deselect();
}

void Recount()
{
    uint16_t valid = 0;
    for (int n = 0; n < kCount; ++n)
        if (Check(n) == kValid)
            ++valid;
    g_validCount = valid;
}

void Delete(int n)
{
    if (n >= 0 && n < kCount)
        DeleteDataFile(SaveSlotFileName(n));
    Recount();
}

int FirstFree()
{
    for (int n = 0; n < kCount; ++n)
        if (Check(n) == kAbsent)
            return n;
    return 0;
}

int FirstValid()
{
    for (int n = 0; n < kCount; ++n)
        if (Check(n) == kValid)
            return n;
    return 0;
}

std::vector<int> Damaged()
{
    std::vector<int> slots;
    for (int n = 0; n < kCount; ++n)
        if (Check(n) == kDamaged)
            slots.push_back(n);
    return slots;
}

int16_t Current()
{
    return g_currentSlot;
}
uint32_t CurrentState()
{
    return g_currentState;
}
uint16_t ValidCount()
{
    return g_validCount;
}
}  // namespace SaveSlots
