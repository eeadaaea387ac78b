/*
 * Picks and carries out the random events of a player's turn. Pick rolls against the table read
 * from /Rules/Map/events for volunteers, garrison losses and lost taxes, tries each one on a
 * province that FindProvince draws by chance, and tries a revolt through PickRevolt when none of
 * them comes. It returns the kind and hands back the province through its out argument. The Apply
 * functions then carry out the chosen event on that province and change its owner, garrison or the
 * owner's treasury.
 */
#include "game/random_events.h"

#include <algorithm>

#include "core/pack_format.h"
#include "core/random.h"
#include "core/text_section_reader.h"
#include "game/game_rules.h"
#include "game/game_signals.h"
#include "game/game_world.h"
#include "game/player_record.h"
#include "game/province_record.h"
#include "game/running_game.h"
#include "game/squad_type.h"

namespace RandomEvents {

namespace {

uint32_t Roll(uint32_t n)
{
    // Roll(n) gives 0..n-1, and 0 when n is 0, so Roll(101) < x comes true x times in 101.
    return n ? uint32_t(NextRandom()) % n : 0;
}

bool ArmyStandsIn(const ProvinceRecord* p)
{
    return p->owner && p->owner->armyLocation == int16_t(p->index);
}

}  // namespace

void LoadChancesFrom(TextSectionReader& reader, RandomEventChances& t)
{
    t.eventChance = uint8_t(reader.ReadInt(0));
    t.unused2 = uint8_t(reader.ReadInt(0));
    t.volunteerFactor = uint8_t(reader.ReadInt(0));
    t.volunteerChance = uint8_t(reader.ReadInt(0));
    t.unused5 = uint8_t(reader.ReadInt(0));
    t.unused6 = uint8_t(reader.ReadInt(0));
}

void LoadChances(RandomEventChances& table)
{
    // The table is zeroed first, so without a readable file eventChance is 0 and the three table
    // events never happen, while revolts can still be picked.
    table = RandomEventChances{};
    TextSectionReader reader;
    if (!reader.Open("/Rules/Map/events", pack_format::kTextTableType, 15))
        return;
    LoadChancesFrom(reader, table);
}

ProvinceRecord* FindProvince(PlayerRecord* player, uint32_t filter)
{
    CGameWorld* world = GameWorld();
    if (!world)
        return nullptr;
    const int n = world->ProvinceCount();
    for (int i = 0; i < n; ++i) {
        ProvinceRecord* p = &world->Province(i);
        if (p->owner != player)
            continue;
        if ((filter & kNoCastle) && p->HasCastle())
            continue;
        if ((filter & kArmyProvinceOnly) && !ArmyStandsIn(p))
            continue;
        // Provinces are tried in index order, and each one that passes the filters is taken at
        // once 50 times in 101. Otherwise a later index is likelier to be taken: with 10
        // provinces, index 0 needs a roll above 100, which never comes, and index 9 one above 10.
        // Null when none is taken.
        if (Roll(101) > 50)
            return p;
        if ((filter & kNotCapitalCastle) && p->HasCastle() && p->castle.capital)
            continue;
        if (int32_t(Roll(101)) > (n - i) * 100 / n)
            return p;
    }
    return nullptr;
}

ProvinceRecord* PickRevolt(PlayerRecord* player)
{
    CGameWorld* world = GameWorld();
    if (!world)
        return nullptr;
    struct Entry {
        ProvinceRecord* province = nullptr;
        int32_t chance = 0;
    };
    Entry list[10];
    int32_t top = 0;
    for (int i = world->ProvinceCount(); i-- > 0;) {
        ProvinceRecord* p = &world->Province(i);
        if (p->owner != player)
            continue;
        int32_t c = RevoltChanceAfterTransfer(player, p, nullptr, 0, 1);
        if (c < 6)
            c = 0;
        top = std::max(top, c);
        // list keeps the ten highest chances in ascending order, with list[9] the highest. A new
        // chance goes above the last entry not greater than it, the entries below it shift down
        // one and list[0] drops out; a chance below all ten is not kept. Chances under 6 count as
        // 0.
        int j = 9;
        while (j >= 0 && list[j].chance > c)
            --j;
        if (j < 0)
            continue;
        for (int k = 0; k < j; ++k)
            list[k] = list[k + 1];
        list[j] = Entry{p, c};
    }
    // Entries under 60 percent of the top chance are cleared, so with a top of 40 the cut is 24.
    // One of the k entries left is then drawn, or none on a draw of k, which happens 1 time in k +
    // 1.
    const int32_t threshold = top * 60 / 100;
    int32_t k = 0;
    for (Entry& e : list) {
        if (e.chance < threshold)
            e = Entry{};
        if (e.province)
            ++k;
    }
    const int32_t idx = int32_t(Roll(uint32_t(k + 1)));
    if (idx == k)
        return nullptr;
    const Entry* chosen = nullptr;
    int32_t seen = 0;
    for (const Entry& e : list) {
        if (!e.province)
            continue;
        if (seen++ == idx) {
            chosen = &e;
            break;
        }
    }
    if (!chosen)
        return nullptr;
    // The drawn province rises only when a roll of 1..101 is below its chance: a chance of 30
    // succeeds 29 times in 101, and a chance of 0 never does.
    if (int32_t(Roll(101)) + 1 >= chosen->chance)
        return nullptr;
    return chosen->province;
}

RandomEventKind Pick(const RandomEventChances& table, PlayerRecord* player, ProvinceRecord** province)
{
    *province = nullptr;
    if (Game().turn < 6)
        return kEventNone;
    // From turn 6 on the table events are tried eventChance times in 101, in this order:
    // volunteers (only for the current player, where his army stands), then garrison losses, then
    // lost taxes; the first that comes wins, and otherwise a revolt is tried.
    if (int32_t(Roll(101)) < table.eventChance) {
        ProvinceRecord* c = FindProvince(player, kArmyProvinceOnly);
        *province = c;
        if (c && c->owner == CurrentPlayer() && int32_t(Roll(101)) < table.volunteerChance)
            return kEventVolunteers;
        c = FindProvince(player, 0);
        *province = c;
        if (c && c->owner && !ArmyStandsIn(c) && c->owner->capital != c->index && Roll(101) < 9)
            return kEventGarrisonLosses;
        c = FindProvince(player, kNoCastle | kNotCapitalCastle);
        *province = c;
        if (c && Roll(101) < 9)
            return kEventLostTaxes;
    }
    ProvinceRecord* c = PickRevolt(player);
    *province = c;
    return c ? kEventRevolt : kEventNone;
}

void ApplyRevolt(const RandomEventChances&, ProvinceRecord* province)
{
    if (!province || !province->owner || ArmyStandsIn(province))
        return;
    // The capital never rises: its owner would be left without one.
    if (province->owner->capital == province->index)
        return;
    const int32_t gold = province->income.Get(FourCC("gold"));
    // The garrison holds when its strength is above two and a half times the gold income plus
    // 0..50, so gold 20 needs more than 50 to 100. A risen province turns neutral, loses its
    // garrison, and each income kind drops by a fifth rounded down, so 17 becomes 14.
    const int32_t t = gold * 250 / 100 + int32_t(Roll(51));
    if (province->garrison.Strength() > t)
        return;
    province->SetOwner(nullptr);
    for (int i = 0; i < province->income.Count(); ++i)
        province->income[i] = std::max(0, province->income[i] - province->income[i] * 20 / 100);
    SigProvinceChanged.Fire(province->index);
}

void ApplyVolunteers(const RandomEventChances& table, ProvinceRecord* province, CSquad* squad,
                     CResourceBundle* price)
{
    squad->count = 0;
    price->Zero();
    PlayerRecord* owner = province ? province->owner : nullptr;
    if (!owner || owner->army.Count() == 0)
        return;
    const CSquad* kind = owner->army.Item(int(Roll(uint32_t(owner->army.Count()))));
    // A force coefficient of 0 gives no offer, because the count below divides by it.
    if (!kind->type || kind->type->forceCoefficient == 0)
        return;
    squad->SetType(kind->type);
    squad->count = 0;
    const int32_t p = kind->type->cost.Total();
    // Each volunteer costs 60..85 percent of the type's total cost, all in gold. The count is
    // volunteerFactor times the owner's provinces over the force coefficient, over ten, capped at
    // two thirds of how often the treasury affords one and at the room left in the army's squad:
    // factor 50, 6 provinces and coefficient 3 give 10, cut to 6 when the treasury affords 9.
    price->Set(FourCC("gold"), p * (60 + int32_t(Roll(26))) / 100);
    int32_t provinces = 0;
    CGameWorld* world = GameWorld();
    for (int i = 0; world && i < world->ProvinceCount(); ++i)
        if (world->Province(i).owner == owner)
            ++provinces;
    int32_t count = (int32_t(table.volunteerFactor) * provinces / kind->type->forceCoefficient) / 10;
    const int32_t a = owner->treasury.TimesAffordable(*price);
    count = std::min({count, a * 2 / 3, kind->Room()});
    price->Multiply(count);
    squad->count = std::max(count, 0);
}

CResourceBundle ApplyIncomeLoss(const RandomEventChances&, ProvinceRecord* province)
{
    PlayerRecord* owner = province ? province->owner : nullptr;
    if (!owner)
        return CResourceBundle();
    CResourceBundle loss = province->income;
    for (int i = 0; i < loss.Count(); ++i)
        loss[i] = loss[i] * owner->taxPercent / 100;
    const CResourceBundle before = owner->treasury;
    owner->Lose(loss);
    return CResourceBundle::SubtractedCopy(before, owner->treasury);
}

void ApplyGarrisonLosses(const RandomEventChances&, ProvinceRecord* province)
{
    if (!province || province->garrison.Count() == 0)
        return;
    CSquad* s = province->garrison.Item(int(Roll(uint32_t(province->garrison.Count()))));
    // The squad keeps about 80 percent, with 0..15 added before the division: 10 units leave 8,
    // and a squad of a single unit always loses it.
    s->count = std::max(0, (s->count * 80 + int32_t(Roll(16))) / 100);
}

}  // namespace RandomEvents
