#include "game/hall_of_fame.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/data_file.h"
#include "core/log.h"
#include "core/text_section_reader.h"
#include "game/data_file_io.h"
#include "game/ended_game_record.h"
#include "game/game_reach.h"
#include "game/game_rules.h"
#include "game/game_world.h"
#include "game/saved_game.h"
#include "game/stream_util.h"

namespace {
// A result as the file holds it. An entry's armies point into the squad types
// loaded when it was made, and the hall of fame may outlive them: a result
// keeps the bytes it writes, and becomes an entry again, against the types
// loaded then, only when one is asked for.
struct StoredResult {
    CStr missionPath;
    int32_t score = 0;
    std::vector<uint8_t> bytes;
};

GameConfig g_config;
std::vector<StoredResult> g_results;
bool g_damageNotice = false;
// A damaged or unreadable file that could not be set aside: the only copy of
// its results, never written over.
bool g_damagedFileStays = false;
CStr g_damagedCopy;

bool SameMission(const CStr& a, const CStr& b)
{
    return CompareNoCase(a.Chars(), b.Chars()) == 0;
}

// The results of one mission, in descending score order.
std::vector<StoredResult*> MissionTable(const CStr& missionPath)
{
    std::vector<StoredResult*> table;
    for (int i = int(g_results.size()) - 1; i >= 0; --i)
        if (SameMission(g_results[size_t(i)].missionPath, missionPath))
            table.push_back(&g_results[size_t(i)]);
    for (size_t i = 1; i < table.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (table[j]->score < table[i]->score)
                std::swap(table[j], table[i]);
    return table;
}

void SortList()
{
    for (size_t i = 1; i < g_results.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (g_results[j].score < g_results[i].score)
                std::swap(g_results[j], g_results[i]);
}

// Every damaged file is kept: each one set aside takes the first of
// "zkvhof0_damaged", "zkvhof0_damaged2", ... that no file has, as the later
// one may hold results the earlier lacks. Past the last name nothing is set
// aside and the file stays where it is.
constexpr int kMostDamagedCopies = 999;

CStr FreeDamagedCopyName()
{
    for (int n = 1; n <= kMostDamagedCopies; ++n) {
        CStr name(kDamagedHallOfFameFile);
        if (n > 1) {
            CStr number;
            number.Format("%d", n);
            name += number;
        }
        DataFileOpening opening = DataFileOpening::kOpened;
        if (FILE* file = OpenDataFileForReading(name.Chars(), opening))
            FileClose(file);
        // A name that will not open is taken all the same: it may hold an
        // earlier copy we may not read.
        if (opening == DataFileOpening::kMissing)
            return name;
    }
    return CStr();
}

// The damaged file is copied rather than moved, so a kill before the readable
// entries are written back leaves it where it was. One too large to read, or
// one that cannot be read at all, is moved: none of its entries would have
// been kept anyway.
void KeepDamagedFileAside()
{
    const CStr name(kHallOfFameFile);
    const CStr aside = FreeDamagedCopyName();
    std::vector<uint8_t> bytes;
    const bool kept = !aside.IsEmpty() && (ReadPlainDataFile(name, bytes, kMaxHallOfFameFileBytes + 2)
                                               ? WritePlainDataFileSafely(aside, bytes.data(), bytes.size())
                                               : RenameDataFile(name, aside));
    if (!kept) {
        LogWrite(CStr("MAIN: could not keep the damaged hall of fame aside; it is left as it is"));
        g_damagedFileStays = true;
        return;
    }
    CStr line;
    line.Format("MAIN: the damaged hall of fame is kept as %s", aside);
    LogWrite(line);
    g_damagedCopy = aside + ".sav";
    // Written back, the file reads sound again: the player hears of this
    // damage once, not at every reading.
    SaveHallOfFameFile();
    g_damageNotice = true;
}

// The battles an entry counts: every outcome once, held as a tally like the
// outcomes themselves, so the figure stops at the tally's limit when the
// outcomes together pass it. The writer stores it and the reader holds the
// stored figure to it, so an entry of outcomes at their limits reads back.
Tally BattlesOf(const CPlayerStats& stats)
{
    return Tally(int64_t(stats.victories) + stats.defeats + stats.retreats);
}

// An entry's numbers within what a finished game reaches; the score is
// worked out again from them.
bool EntryWithinReach(const CHallOfFameEntry& e)
{
    bool squadsFit = true;
    for (int i = 0; i < e.army.Count(); ++i)
        squadsFit = squadsFit && e.army.Item(i)->count <= kMaxSquadUnits;
    return StatisticsFit(e) && e.battles == BattlesOf(e) && e.turns >= 0 && e.turns <= kMaxTurn &&
           NameWithinReach(e.playerName) && NameWithinReach(e.heroName) && e.provinceCount >= 0 &&
           e.provinceCount <= kMaxProvinces && e.owned >= 0 && e.owned <= e.provinceCount && e.castles >= 0 &&
           e.castles <= e.owned && AmountsFit(e.finalResources) && CountsFit(e.army) && squadsFit &&
           IsCount(e.heroExperience) &&
           HeroSkillsWithinReach(e.heroBattle, e.heroBuilder, e.heroStealth, e.heroExperience) &&
           e.difficulty <= uint32_t(kMaxDifficulty);
}

std::vector<uint8_t> EntryBytes(CHallOfFameEntry& entry)
{
    CSizeCounter counter;
    entry.Stream(counter);
    std::vector<uint8_t> bytes(counter.Capacity());
    CStreamWriter writer(bytes.data(), uint32_t(bytes.size()));
    entry.Stream(writer);
    return bytes;
}

StoredResult Stored(CHallOfFameEntry& entry)
{
    return StoredResult{entry.missionPath, entry.score, EntryBytes(entry)};
}

void ReadStored(const StoredResult& result, CHallOfFameEntry& out)
{
    CStreamReader reader(const_cast<uint8_t*>(result.bytes.data()), uint32_t(result.bytes.size()));
    reader.SetVersion(9);
    CHallOfFameEntry entry;
    entry.Stream(reader);
    out.Assign(entry);
}

// No entry, however empty, is shorter: a smaller block size is damaged too,
// and stepping over it would crawl through garbage a few bytes at a time.
uint32_t SmallestEntryBytes()
{
    static const uint32_t smallest = [] {
        CHallOfFameEntry empty;
        return uint32_t(EntryBytes(empty).size());
    }();
    return smallest;
}

// Fills the result into its mission's table, in memory only; false when it
// does not qualify.
bool EnterResult(const PlayerRecord& player, const HallOfFameGame& game)
{
    CHallOfFameEntry entry;
    entry.FillFromPlayer(player, game);
    if (entry.score < 1)
        return false;
    const std::vector<StoredResult*> table = MissionTable(game.missionPath);
    if (table.size() < g_config.placesPerMission) {
        g_results.push_back(Stored(entry));
        return true;
    }
    if (!table.empty() && table.back()->score < entry.score) {
        *table.back() = Stored(entry);
        return true;
    }
    return false;
}

// The finished game's save goes only once the file holds its result, so a
// failed write loses neither. A kill between the two files is settled by the
// next start through the record written first (SettleEndedGame): the hall of
// fame's new file is the point from which the game is over for good.
FinishedResult KeepFinishedGameResult()
{
    const int16_t slot = SaveSlots::Current();
    if (slot < 0)
        return SaveHallOfFameFile() ? FinishedResult::kWritten : FinishedResult::kUnwritten;
    if (g_damagedFileStays)
        return FinishedResult::kUnwritten;
    const std::vector<uint8_t> body = WriteHallOfFame();
    if (!WriteEndedGameRecord(slot, body))
        return FinishedResult::kUnwritten;
    if (!WriteVersionedFileSafely(CStr(kHallOfFameFile), body.data(), body.size())) {
        DeleteEndedGameRecord();
        return FinishedResult::kUnwritten;
    }
    SaveSlots::Delete(slot);
    if (SaveSlots::Check(slot) == SaveSlots::kAbsent)
        DeleteEndedGameRecord();
    return FinishedResult::kWritten;
}
}  // namespace

GameConfig& HallOfFameConfig()
{
    return g_config;
}

void CHallOfFameEntry::StreamBody(CByteStream& s)
{
    CPlayerStats::StreamBody(s);
    s.String(missionPath);
    s.String(worldName);
    s.I32(turns);
    s.String(playerName);
    s.String(heroName);
    s.I16(owned);
    s.I16(castles);
    s.I16(provinceCount);
    finalResources.Stream(s);
    army.Stream(s);
    s.I16(heroBattle);
    s.I16(heroBuilder);
    s.I16(heroStealth);
    s.I32(heroExperience);
    s.I32(score);
    int16_t level = int16_t(difficulty);
    s.I16(level);
    difficulty = uint32_t(uint16_t(level));
}

void CHallOfFameEntry::FillFromPlayer(const PlayerRecord& player, const HallOfFameGame& game)
{
    if (game.asWon != nullptr) {
        Assign(*game.asWon);
        playerName = player.name;
        heroName = player.name;
        return;
    }
    AssignStats(player.stats);
    battles = BattlesOf(*this);
    missionPath = game.missionPath;
    worldName = game.world ? game.world->name : CStr();
    playerName = player.name;
    heroName = player.name;
    provinceCount = game.world ? int16_t(game.world->ProvinceCount()) : 0;
    owned = 0;
    castles = 0;
    finalArmy.Clear();
    if (game.world) {
        for (int i = game.world->ProvinceCount() - 1; i >= 0; --i) {
            const ProvinceRecord& province = game.world->Province(i);
            if (province.owner != &player)
                continue;
            ++owned;
            if (province.castleFlag && province.castle.percent != 0)
                ++castles;
            finalArmy.Merge(province.garrison);
        }
    }
    finalResources = player.treasury;
    army = player.army;
    turns = game.turn;
    heroExperience = player.hero.experience;
    heroBattle = player.hero.battle;
    heroBuilder = player.hero.builder;
    heroStealth = player.hero.stealth;
    difficulty = uint32_t(game.difficulty);
    finalArmy.Merge(army);
    score = ComputeScore();
}

int32_t CHallOfFameEntry::HeroLevel() const
{
    return LevelFromValue(heroExperience);
}

int32_t CHallOfFameEntry::ComputeScore() const
{
    const int block = difficulty == 0 ? 0 : difficulty == 2 ? 2 : difficulty == 3 ? 3 : 1;
    const ScoreWeights& k = g_config.blocks[block];
    // 64-bit terms: the weights and totals come from files and must not wrap.
    auto w = [&](int n) { return int64_t(k.w[n - 2]); };
    int64_t s = k.base;
    s -= w(2) * turns / 10;
    s += w(3) * provinceCount / 10;
    // A damaged file can claim no provinces at all; the shares then count nothing.
    if (provinceCount > 0) {
        s += w(4) * owned * 100 / provinceCount;
        s += w(5) * castles * 100 / provinceCount;
    }
    s += w(6) * finalResources.Total() / 10;
    s += w(7) * stolen.Total() / 10;
    s -= w(8) * theft.Total() / 10;
    s += w(9) * finalArmy.Strength() / 10;
    s += w(10) * killed.Strength() / 10;
    s -= w(11) * lost.Strength() / 10;
    s += w(12) * assassinated.Strength() / 10;
    s += w(13) * (100 - strengthRating) / 100;
    s += w(14) * (100 - incomeRating) / 100;
    if (s < 0)
        return 0;
    return s > INT32_MAX ? INT32_MAX : int32_t(s);
}

bool LoadGameConfig()
{
    TextSectionReader reader;
    const bool opened = reader.Open(CStr("/Rules/hof"), pack_format::kTextTableType, 15);
    const bool config = opened && reader.FindSection(CStr("[config]"));
    if (config)
        g_config.placesPerMission = uint16_t(reader.ReadInt(g_config.placesPerMission));
    const bool constants = opened && reader.FindSection(CStr("[constants]"));
    if (constants) {
        for (ScoreWeights& block : g_config.blocks) {
            block.base = reader.ReadInt(0);
            for (int16_t& weight : block.w)
                weight = int16_t(reader.ReadInt(0));
        }
    }
    LoadHallOfFameFile();
    return config && constants;
}

void FreeHallOfFame()
{
    g_results.clear();
}

bool ReadHallOfFame(const uint8_t* data, uint32_t size)
{
    FreeHallOfFame();
    uint8_t* bytes = const_cast<uint8_t*>(data);
    CStreamReader header(bytes, size);
    header.SetVersion(9);
    uint16_t count = 0;
    header.U16(count);
    bool sound = !StreamFailed(header);
    uint32_t at = sound ? StreamPosition(header) : size;
    // Entries are read to the end of the body whatever the count says, so a
    // damaged count costs none of them.
    while (at < size && g_results.size() < kMaxHallOfFameEntries) {
        CStreamReader reader(bytes + at, size - at);
        reader.SetVersion(9);
        CHallOfFameEntry entry;
        entry.Stream(reader);
        if (!StreamFailed(reader) && EntryWithinReach(entry)) {
            at += StreamPosition(reader);
            entry.score = entry.ComputeScore();
            g_results.push_back(Stored(entry));
            continue;
        }
        sound = false;
        // A damaged entry whose block size still fits is stepped over, so it
        // costs only itself.
        CStreamReader block(bytes + at, size - at);
        uint32_t blockSize = 0;
        block.U32(blockSize);
        if (StreamFailed(block) || blockSize < SmallestEntryBytes() || blockSize > size - at)
            break;
        at += blockSize;
    }
    if (at < size || g_results.size() != count)
        sound = false;
    SortList();
    if (!sound) {
        const std::string line =
            "MAIN: the hall of fame is damaged; entries kept: " + std::to_string(g_results.size());
        LogWrite(CStr(line.c_str()));
    }
    return sound;
}

std::vector<uint8_t> WriteHallOfFame()
{
    uint16_t count = uint16_t(g_results.size());
    CSizeCounter counter;
    counter.U16(count);
    std::vector<uint8_t> buffer(counter.Capacity());
    CStreamWriter writer(buffer.data(), uint32_t(buffer.size()));
    writer.U16(count);
    for (const StoredResult& result : g_results)
        buffer.insert(buffer.end(), result.bytes.begin(), result.bytes.end());
    return buffer;
}

bool LoadHallOfFameFile()
{
    FreeHallOfFame();
    const CStr name(kHallOfFameFile);
    DeleteDataFile(TemporaryName(name).Chars());
    g_damagedFileStays = false;
    uint16_t version = 0;
    std::vector<uint8_t> body;
    const VersionedRead read = ReadVersionedBody(name, version, body, kMaxHallOfFameFileBytes);
    if (read == VersionedRead::kAbsent)
        return false;
    // A file we may not read may hold every result there is: it counts as
    // damaged, and is kept the same way.
    if (read == VersionedRead::kUnreadable)
        LogWrite(CStr("MAIN: the hall of fame cannot be read"));
    // Only our own format exists; older layouts are not read.
    if (read == VersionedRead::kOk && version < 9)
        LogWrite(CStr("MAIN: refused the hall of fame: its version is too old"));
    const bool sound =
        read == VersionedRead::kOk && version >= 9 && ReadHallOfFame(body.data(), uint32_t(body.size()));
    if (!sound)
        KeepDamagedFileAside();
    return sound;
}

bool SaveHallOfFameFile()
{
    if (g_damagedFileStays)
        return false;
    const std::vector<uint8_t> body = WriteHallOfFame();
    return WriteVersionedFileSafely(CStr(kHallOfFameFile), body.data(), body.size());
}

bool TakeHallOfFameDamageNotice()
{
    return std::exchange(g_damageNotice, false);
}

bool HallOfFameFileLeftDamaged()
{
    return g_damagedFileStays;
}

CStr DamagedHallOfFameCopyName()
{
    return g_damagedCopy;
}

bool QualifiesForHallOfFame(const PlayerRecord& player, const HallOfFameGame& game)
{
    CHallOfFameEntry entry;
    entry.FillFromPlayer(player, game);
    if (entry.score < 1)
        return false;
    const std::vector<StoredResult*> table = MissionTable(game.missionPath);
    if (table.size() < g_config.placesPerMission)
        return true;
    // A full (or overfull) table takes a result only in place of its lowest entry.
    return !table.empty() && table.back()->score < entry.score;
}

bool AddToHallOfFame(const PlayerRecord& player, const HallOfFameGame& game)
{
    if (!EnterResult(player, game))
        return false;
    return SaveHallOfFameFile();
}

FinishedResult AddFinishedGameToHallOfFame(const PlayerRecord& player, const HallOfFameGame& game)
{
    if (!EnterResult(player, game))
        return FinishedResult::kNotEntered;
    return KeepFinishedGameResult();
}

FinishedResult RenameFinishedGameEntry(const PlayerRecord& player, const HallOfFameGame& game,
                                       const CStr& name)
{
    CHallOfFameEntry entered;
    entered.FillFromPlayer(player, game);
    const std::vector<uint8_t> wanted = EntryBytes(entered);
    for (StoredResult& result : g_results) {
        if (result.bytes != wanted)
            continue;
        // The entry made for the player is the one just filled, byte for byte.
        entered.playerName = name;
        entered.heroName = name;
        result = Stored(entered);
        return KeepFinishedGameResult();
    }
    return FinishedResult::kNotEntered;
}

int HallOfFameCount(const CStr& missionPath)
{
    return int(MissionTable(missionPath).size());
}

bool HallOfFameGetEntry(const CStr& missionPath, int i, CHallOfFameEntry& out)
{
    const std::vector<StoredResult*> table = MissionTable(missionPath);
    if (i < 0 || size_t(i) >= table.size())
        return false;
    ReadStored(*table[size_t(i)], out);
    return true;
}

void RemoveHallOfFameEntries(const CStr& missionPath)
{
    std::erase_if(g_results, [&](const StoredResult& r) { return SameMission(r.missionPath, missionPath); });
}

int HallOfFameTotal()
{
    return int(g_results.size());
}
