/*
 * Keeps squads as owned heap objects in order, and copies, tallies, merges, splits and joins them
 * either by type or index by index. AddSquadCopy builds a new entry from another squad's type,
 * count, pending state, name and battle state; CopyFrom, AddItem and the stream reader all go
 * through it. AddItem and Merge fold units into an existing squad of the same type as tallies,
 * while SubtractCounts pairs squads by index. The stream holds a count, then each squad's id,
 * units and hit points.
 */
#include "game/army.h"

#include <algorithm>

#include "core/ref_string.h"
#include "game/squad_type.h"
#include "game/stream_util.h"

namespace {
int32_t NotNegative(int32_t v)
{
    return v < 0 ? 0 : v;
}
}  // namespace

void CArmy::CopyFrom(const CArmy& other)
{
    // Without this, Clear would empty the source before it is copied.
    if (this == &other)
        return;
    Clear();
    flagA = other.flagA;
    flagB = other.flagB;
    for (const auto& item : other.m_items)
        AddSquadCopy(*item);
}

void CArmy::Clear()
{
    while (!m_items.empty())
        m_items.pop_back();
}

bool CArmy::AddSquadCopy(const CSquad& squad)
{
    auto copy = std::make_unique<CSquad>();
    copy->SetType(squad.type);
    copy->count.CopyFrom(squad.count);
    copy->pending = squad.pending;
    copy->name = squad.name;
    // The battle state is copied, not shared, so the two squads change it separately.
    if (squad.battleState)
        copy->battleState = std::make_unique<BattleState>(*squad.battleState);
    m_items.push_back(std::move(copy));
    return true;
}

bool CArmy::AddItem(const CSquad& squad)
{
    // The search runs from the end, so with two squads of a type the later one takes the units;
    // its hit points reset to the type's full hp.
    for (int i = Count() - 1; i >= 0; --i) {
        CSquad& item = *m_items[size_t(i)];
        if (item.type == squad.type) {
            item.count.MarkTally();
            item.count.Add(squad.count);
            item.hitPoints = item.type ? item.type->hp : 0;
            return true;
        }
    }
    if (!AddSquadCopy(squad))
        return false;
    // A new entry is marked as a tally too, so later additions to it follow the same limit.
    m_items.back()->count.MarkTally();
    return true;
}

CArmy& CArmy::Merge(const CArmy& other)
{
    // Merging with itself works on a snapshot, so each type adds its count as it stood: a squad of
    // 10 becomes 20.
    if (this == &other) {
        const CArmy copy(other);
        return Merge(copy);
    }
    for (int i = other.Count() - 1; i >= 0; --i)
        AddItem(*other.m_items[size_t(i)]);
    return *this;
}

void CArmy::SubtractCounts(const CArmy& other)
{
    for (int i = other.Count() - 1; i >= 0; --i) {
        if (i >= Count())
            continue;  // the armies are meant to be parallel; extra entries have nothing to pair with
        CSquad& mine = *m_items[size_t(i)];
        mine.count.Add(-int64_t(other.m_items[size_t(i)]->count));
    }
}

void CArmy::Consolidate()
{
    // j runs from the end down, so RemoveAt(j) never shifts an entry still to be visited: types A,
    // B, A become A, B, with the third squad's units in the first.
    for (int i = 0; i < Count(); ++i) {
        for (int j = Count() - 1; j > i; --j) {
            if (m_items[size_t(j)]->type != m_items[size_t(i)]->type)
                continue;
            m_items[size_t(i)]->count.Add(m_items[size_t(j)]->count);
            RemoveAt(j);
        }
    }
}

bool CArmy::JoinItems(CSquad* target, CSquad* source)
{
    const int s = IndexOf(source);
    if (s < 0 || target == source || target == nullptr ||
        int64_t(target->count) + source->count > kMaxBattleSquadUnits)
        return false;
    target->count.Add(source->count);
    RemoveAt(s);
    return true;
}

CSquad* CArmy::SplitItem(CSquad* squad, int32_t n)
{
    // At least one unit must stay: splitting 10 by 10 is refused, while 10 by 3 appends a squad of
    // 3 and leaves 7.
    if (squad == nullptr || n == 0 || n >= squad->count || !Contains(squad))
        return nullptr;
    auto part = std::make_unique<CSquad>();
    part->SetType(squad->type);
    if (squad->battleState)
        part->battleState = std::make_unique<BattleState>(*squad->battleState);
    part->name = squad->name;
    // The part holds what its squad holds: a battle's squad beyond the
    // squad limit splits into parts of it.
    part->count.CopyFrom(squad->count);
    part->count = n;
    CSquad* result = part.get();
    m_items.push_back(std::move(part));
    squad->count.Add(-int64_t(n));
    return result;
}

CSquad* CArmy::SplitItemAt(int index, int32_t n)
{
    if (index < 0 || index >= Count())
        return nullptr;
    return SplitItem(m_items[size_t(index)].get(), n);
}

CSquad* CArmy::FindByTypeId(const CStr& id) const
{
    // Type ids compare without regard to case; squads with no type are passed over, and the first
    // match wins.
    for (const auto& item : m_items)
        if (item->type && CompareNoCase(item->type->typeId.Chars(), id.Chars()) == 0)
            return item.get();
    return nullptr;
}

bool CArmy::Contains(const CSquad* squad) const
{
    return IndexOf(squad) >= 0;
}

int CArmy::IndexOf(const CSquad* squad) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == squad)
            return int(i);
    return -1;
}

int32_t CArmy::Strength() const
{
    // Counts read from files can be huge; the sum saturates instead of wrapping.
    int64_t sum = 0;
    for (const auto& item : m_items)
        sum += int64_t(item->count) * (item->type ? item->type->forceCoefficient : 0);
    return sum > INT32_MAX ? INT32_MAX : int32_t(sum);
}

bool CArmy::HasUnits() const
{
    for (const auto& item : m_items)
        if (item->count > 0)
            return true;
    return false;
}

void CArmy::ResetBattleStates()
{
    for (const auto& item : m_items) {
        if (!item->battleState)
            continue;
        item->battleState->wordA = 0;
        item->battleState->wordB = 0;
        item->battleState->byteA = 0;
    }
}

void CArmy::Stream(CByteStream& s)
{
    uint32_t count = uint32_t(Count());
    s.U32(count);
    if (s.IsStoring()) {
        for (const auto& item : m_items) {
            // A squad with no type is written under its name.
            CStr id = item->type ? item->type->typeId : item->name;
            int32_t units = item->count.StreamedValue();
            int32_t hp = item->hitPoints;
            s.String(id);
            s.I32(units);
            s.I32(hp);
        }
        return;
    }
    Clear();
    // An entry is at least a NUL and two 32-bit numbers.
    if (!CheckCount(s, count, kMaxStreamItems, 9))
        return;
    for (uint32_t i = 0; i < count && !StreamFailed(s); ++i) {
        CStr id;
        int32_t units = 0;
        int32_t hp = 0;
        s.String(id);
        s.I32(units);
        s.I32(hp);
        // A truncated entry ends the reading; the squads read before it stay.
        if (StreamFailed(s))
            break;
        const CSquadType* type = FindSquadType(id);
        // Unknown type ids are skipped, so the army may come out shorter than the count read.
        if (!type)
            continue;
        CSquad squad;
        squad.SetType(type);
        // Read as it stands: the world's reader holds an army's squads to
        // kMaxSquadUnits, the statistics' reader a tally's to kMaxAmount.
        squad.count.StreamedValue() = NotNegative(units);
        AddSquadCopy(squad);
    }
}
