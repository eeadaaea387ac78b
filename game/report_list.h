#pragma once
// The turn reports a controller keeps for its player.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/ref_string.h"

class CArmy;
class CByteStream;
class CResourceBundle;
class ProvinceRecord;

enum : uint32_t {
    kReportTaxes = 0,
    kReportTreasury = 1,
    kReportRecruitment = 2,
    kReportCampRecruitment = 3,
    kReportDecease = 5,
    kReportDeceased = 6,
    kReportCovert = 7,
    kReportBattle = 9,
    kReportDiplomacy = 21,
    kReportCastleWork = 22,
};

struct ReportEntry {
    uint32_t kind = 0;
    CStr title;
    CStr body;
};

// A name and an amount, as robberies and thefts report them.
struct RobberyRecord {
    CStr name;
    int32_t amount = 0;
};

struct BattleReportRecord {
    uint8_t won = 0;
    const CArmy* army = nullptr;
    CStr name;
};

class CReportList {
public:
    // A stream may not hold more entries than the 16-bit count allows.
    static constexpr uint32_t kMaxEntries = 32767;

    void AddPlain(uint32_t kind, const CStr& title);
    void AddWithArmyLine(uint32_t kind, const CStr& title, const CArmy& army, char signMode);
    void AddWithResourceLine(uint32_t kind, const CStr& title, const CResourceBundle& bundle);
    // Volunteers who joined, and under them what they cost, taken from the
    // treasury as the taxes' line adds to it: the report's lines add up to
    // its treasury line.
    void AddVolunteersReport(uint32_t kind, const CStr& title, const CArmy& joined,
                             const CResourceBundle& paid);
    void AddCopy(uint32_t kind, const CStr& title, const CStr& body);
    void AddScoutReport(const ProvinceRecord& province);
    void AddDeceasedReport(const ProvinceRecord& province, const CArmy& army);
    // The assassin's own note of a strike: what the province's lord lost.
    void AddAssassinationReport(const ProvinceRecord& province, const CArmy& killed);
    void AddRobberyReport(const RobberyRecord& record);
    void AddTheftReport(const RobberyRecord& record);
    void AddBattleReport(const BattleReportRecord& record);
    // A province of the player's taken where nobody defended it: a battle
    // lost without losses, so the line says instead who took it. Whoever
    // took it, a computer or a person at the same device, the owner reads
    // the same report.
    void AddUndefendedLoss(const CStr& province, const CStr& taker);
    void AddDiplomacyInfo(int relation, int answer, const CStr& name);
    void AddDiplomacyDecline(int relation, const CStr& name);
    void Clear();
    // Drops the entries of a kind that no turn has shown yet.
    void DropUnshown(uint32_t kind);
    // Drops the entries the last turn showed and orders the rest by a fixed
    // order of kinds (taxes first, treasury last, other kinds after), each
    // kind from its newest entry to its oldest.
    void StartTurn();
    void Stream(CByteStream& s);

    int Count() const { return int(m_entries.size()); }
    const ReportEntry& Entry(int i) const { return *m_entries[size_t(i)]; }
    int16_t ShownCount() const { return m_shown; }

private:
    // The entries at the front that the last turn showed.
    size_t ShownEntries() const;

    std::vector<std::unique_ptr<ReportEntry>> m_entries;
    int16_t m_shown = 0;
};

void ReportTitle(uint32_t kind, CStr& out);
// Mark-up bodies of an army (sign '-', '+' or plain; its squads in a player's
// colour when one is given, else in the window's) and of a resource bundle.
CStr ArmyLine(const CArmy& army, char signMode, int32_t sideColour = -1);
CStr ResourceLine(const CResourceBundle& bundle, bool signedAmounts);
