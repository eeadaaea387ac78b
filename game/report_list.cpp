/*
 * Builds and keeps one player's turn reports. Each entry is a kind, a title and a mark-up body,
 * and the list owns it through a unique pointer. The Add methods turn armies, resource bundles,
 * provinces and records into localised titles and bodies made by ArmyLine and ResourceLine, and
 * every one of them ends in AddCopy. StartTurn drops what the last turn showed, sorts the rest for
 * display and marks them as shown. Stream saves and loads the list together with its shown count.
 */
#include "game/report_list.h"

#include "core/ui_mgr.h"
#include "game/army.h"
#include "game/player_colour.h"
#include "game/player_record.h"
#include "game/province_record.h"
#include "game/resource_bundle.h"
#include "game/squad_type.h"
#include "game/stream_util.h"

#include <algorithm>

namespace {
// The kinds in the order a turn's report reads them: the taxes first, the
// treasury last; kinds missing here follow, the newest first as within a kind.
const uint32_t kDisplayOrder[] = {0,  8,  7,  6,  2,  3,  9,  4,  5,  20, 22, 21,
                                  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 1};
}  // namespace

// Writes one icon and number per squad with a positive count, in army order, and skips squads of
// zero or fewer. When no squad is left, the result is an empty string rather than the bare
// paragraph tag. The sign mode '-' prints the count after a minus sign, '+' forces a sign and any
// other mode prints it plain: a squad of 12 reads "-12 ", "+12 " or "12 ".
CStr ArmyLine(const CArmy& army, char signMode, int32_t sideColour)
{
    CStr body("{p align=center valign=bottom}");
    bool any = false;
    for (int i = 0; i < army.Count(); ++i) {
        const CSquad& squad = *army.Item(i);
        if (squad.count <= 0)
            continue;
        any = true;
        // The type id is data: it goes in as text, never as part of the format.
        CStr number;
        if (signMode == '-')
            number.Format("-%ld ", long(squad.count));
        else if (signMode == '+')
            number.Format("%+ld ", long(squad.count));
        else
            number.Format("%ld ", long(squad.count));
        body += "{img src=/Objects/Units/";
        // A squad with no type object uses its own name in the icon path.
        body += squad.type ? squad.type->typeId : squad.name;
        // A colour of 0 or more adds a side attribute after the icon path, so colour 3 gives
        // ".../icon_l side=3} ". The default of -1 leaves the attribute out.
        if (sideColour >= 0) {
            CStr side;
            side.Format(" side=%ld", long(sideColour));
            body += "/icon_l";
            body += side;
            body += "} ";
        } else {
            body += "/icon_l} ";
        }
        body += number;
    }
    return any ? body : CStr();
}

// Writes one icon and amount per kind of the bundle, in index order, named by ResourceKindName
// with "s" appended. With no world, index 0 reads "{ico src=golds} ". Unlike ArmyLine, it never
// returns empty and it shows zero amounts too.
CStr ResourceLine(const CResourceBundle& bundle, bool signedAmounts)
{
    CStr body("{p align=center}");
    for (int i = 0; i < bundle.Count(); ++i) {
        CStr number;
        if (signedAmounts)
            number.Format("%+ld  ", long(bundle[i]));
        else
            number.Format("%ld  ", long(bundle[i]));
        body += "{ico src=";
        body += ResourceKindName(i);
        body += "s} ";
        body += number;
    }
    return body;
}

// Only five kinds have a title here; for any other kind, out keeps what it held before the call.
void ReportTitle(uint32_t kind, CStr& out)
{
    switch (kind) {
    case kReportTaxes:
        out = LocaleText("RepTaxes");
        break;
    case kReportTreasury:
        out = LocaleText("RepTreasury");
        break;
    case kReportRecruitment:
        out = LocaleText("RepRecruitment");
        break;
    case kReportCampRecruitment:
        out = LocaleText("RepCampRecr");
        break;
    case kReportDecease:
        out = LocaleText("RepDecease");
        break;
    default:
        break;
    }
}

void CReportList::AddCopy(uint32_t kind, const CStr& title, const CStr& body)
{
    // Entries past kMaxEntries are dropped, so m_shown, a 16-bit value that StartTurn sets from
    // the entry count, stays in range.
    if (m_entries.size() >= kMaxEntries)
        return;  // the count is 16 bits; older entries are worth more than a wrapped list
    auto entry = std::make_unique<ReportEntry>();
    entry->kind = kind;
    entry->title = title;
    entry->body = body;
    m_entries.push_back(std::move(entry));
}

void CReportList::AddPlain(uint32_t kind, const CStr& title)
{
    AddCopy(kind, title, CStr());
}

void CReportList::AddWithArmyLine(uint32_t kind, const CStr& title, const CArmy& army, char signMode)
{
    AddCopy(kind, title, ArmyLine(army, signMode));
}

void CReportList::AddWithResourceLine(uint32_t kind, const CStr& title, const CResourceBundle& bundle)
{
    // Only the taxes report shows signed amounts.
    AddCopy(kind, title, ResourceLine(bundle, kind == kReportTaxes));
}

void CReportList::AddVolunteersReport(uint32_t kind, const CStr& title, const CArmy& joined,
                                      const CResourceBundle& paid)
{
    // The payment is negated so it reads as a loss: 30 gold paid shows as "-30" under the
    // volunteers' "+" counts.
    CResourceBundle spent = paid;
    for (int i = 0; i < spent.Count(); ++i)
        spent[i] = -int32_t(paid[i]);
    AddCopy(kind, title, ArmyLine(joined, '+') + ResourceLine(spent, true));
}

void CReportList::AddScoutReport(const ProvinceRecord& province)
{
    const CStr title = LocaleFormat("RepScout", province.name);
    // With the garrison flag clear, the body is the locale's no-army text. With the flag set but
    // no squad above zero, ArmyLine gives an empty body.
    AddCopy(kReportCovert, title,
            province.garrisonFlag ? ArmyLine(province.garrison, ' ') : LocaleText("NoArmy"));
}

void CReportList::AddDeceasedReport(const ProvinceRecord& province, const CArmy& army)
{
    AddCopy(kReportDeceased, LocaleFormat("RepDeceased", province.name), ArmyLine(army, '-'));
}

void CReportList::AddAssassinationReport(const ProvinceRecord& province, const CArmy& killed)
{
    // The dead are the province's lord's: the line names the province and
    // shows them in that lord's colour, not as the assassin's losses.
    const PlayerRecord* owner = province.owner;
    AddCopy(kReportDecease, LocaleFormat("RepDeceaseDone", province.name, owner ? owner->name : CStr()),
            ArmyLine(killed, '-', PlayerColour(owner)));
}

void CReportList::AddRobberyReport(const RobberyRecord& record)
{
    AddPlain(kReportCovert, LocaleFormat("RepRobbery", long(record.amount), record.name));
}

void CReportList::AddTheftReport(const RobberyRecord& record)
{
    AddPlain(kReportCovert, LocaleFormat("RepTheft", long(record.amount)));
}

void CReportList::AddBattleReport(const BattleReportRecord& record)
{
    // A record without an army gives an entry with a title only.
    const CStr title = LocaleFormat(record.won ? "RepBattleWin" : "RepBattleLost", record.name);
    AddCopy(kReportBattle, title, record.army ? ArmyLine(*record.army, '-') : CStr());
}

void CReportList::AddUndefendedLoss(const CStr& province, const CStr& taker)
{
    AddCopy(kReportBattle, LocaleFormat("RepBattleLost", province),
            LocaleFormat("OurProvEmpty", province, taker));
}

void CReportList::AddDiplomacyInfo(int relation, int answer, const CStr& name)
{
    // Relations 1 and 2 pick fixed keys. For relation 0, an answer of 1 gives DiplRepAN and any
    // other answer gives DiplRepInfoN. Any other relation still adds an entry, with an empty
    // title.
    const char* key = relation == 1   ? "DiplRepInfoW"
                      : relation == 2 ? "DiplRepAA"
                      : relation == 0 ? (answer == 1 ? "DiplRepAN" : "DiplRepInfoN")
                                      : nullptr;
    AddPlain(kReportDiplomacy, key ? LocaleFormat(key, name) : CStr());
}

void CReportList::AddDiplomacyDecline(int relation, const CStr& name)
{
    // Only relations 0 and 2 have a decline text; any other relation adds an entry with an empty
    // title.
    const char* key = relation == 0 ? "DiplRepDN" : relation == 2 ? "DiplRepDA" : nullptr;
    AddPlain(kReportDiplomacy, key ? LocaleFormat(key, name) : CStr());
}

void CReportList::Clear()
{
    // The shown count is reset too, so the next StartTurn keeps every entry added after this call.
    while (!m_entries.empty())
        m_entries.pop_back();
    m_shown = 0;
}

size_t CReportList::ShownEntries() const
{
    // The shown count is clamped into 0..size. A zero or negative count gives 0, and a count
    // larger than the list, as after DropUnshown removed entries, gives the list's size.
    return m_shown > 0 ? std::min(size_t(m_shown), m_entries.size()) : 0;
}

void CReportList::DropUnshown(uint32_t kind)
{
    // Only the entries after the shown prefix are filtered. remove_if keeps the survivors in their
    // relative order.
    const auto unshown = m_entries.begin() + long(ShownEntries());
    m_entries.erase(
        std::remove_if(unshown, m_entries.end(), [kind](const auto& e) { return e->kind == kind; }),
        m_entries.end());
}

void CReportList::StartTurn()
{
    // The shown prefix is removed first. What remains was added since StartTurn last ran, oldest
    // first.
    m_entries.erase(m_entries.begin(), m_entries.begin() + long(ShownEntries()));
    // Within a kind the newest entry comes first.
    std::vector<std::unique_ptr<ReportEntry>> ordered;
    ordered.reserve(m_entries.size());
    for (uint32_t kind : kDisplayOrder) {
        // Walking backwards takes each kind newest first. A moved entry leaves a null pointer
        // behind, and the null check skips it, so no entry is taken twice. For example, [taxes A,
        // battle B, taxes C] becomes [taxes C, taxes A, battle B].
        for (size_t i = m_entries.size(); i-- > 0;) {
            if (m_entries[i] && m_entries[i]->kind == kind)
                ordered.push_back(std::move(m_entries[i]));
        }
    }
    // Kinds missing from kDisplayOrder come next, newest first across all of them rather than
    // grouped by kind.
    for (size_t i = m_entries.size(); i-- > 0;) {
        if (m_entries[i])
            ordered.push_back(std::move(m_entries[i]));
    }
    m_entries = std::move(ordered);
    // Every entry now counts as shown. Entries added during the turn lie past this count and
    // survive the next StartTurn. The value fits 16 bits because AddCopy stops at kMaxEntries.
    m_shown = int16_t(m_entries.size());
}

void CReportList::Stream(CByteStream& s)
{
    // The shown count is written before the entries. On load it is read first and checked against
    // the entry count further down.
    s.I16(m_shown);
    uint32_t count = uint32_t(m_entries.size());
    s.U32(count);
    if (s.IsStoring()) {
        for (auto& entry : m_entries) {
            s.U32(entry->kind);
            s.String(entry->title);
            s.String(entry->body);
        }
        return;
    }
    m_entries.clear();
    // An entry is at least its kind and two NULs.
    if (!CheckCount(s, count, kMaxEntries, 6) || m_shown < 0 || uint32_t(m_shown) > count) {
        FailStream(s);
        m_shown = 0;
        return;
    }
    // Reading stops at the first failure. A partly read list is then discarded below, together
    // with the shown count, leaving the list empty.
    for (uint32_t i = 0; i < count && !StreamFailed(s); ++i) {
        auto entry = std::make_unique<ReportEntry>();
        s.U32(entry->kind);
        s.String(entry->title);
        s.String(entry->body);
        m_entries.push_back(std::move(entry));
    }
    if (StreamFailed(s)) {
        m_entries.clear();
        m_shown = 0;
    }
}
