/*
 * Loads the unit types found as folders under "/Objects/Units/" of the packs into a global
 * registry of heap objects and answers lookups by type id. LoadSquadTypes reads each type's
 * description and texts and registers only types whose description is sound. A second pass then
 * reads every registered type's bonus tables, because a bonus names its target by id and resolves
 * only to a type already registered. Loading problems go to a replaceable message sink that shows
 * an error box by default. Bonus lookups compare target pointers, so they hold only while the
 * registry's types are not freed.
 */
#include "game/squad_type.h"

#include <cstdlib>
#include <memory>

#include "core/device_mgr.h"
#include "core/pack_format.h"
#include "core/refused_packs.h"
#include "core/text_section_reader.h"
#include "game/pack_access.h"

namespace {
// The registry owns its types until they are freed or the program ends.
struct Registry {
    std::vector<CSquadType*> types;
    ~Registry()
    {
        for (CSquadType* type : types)
            delete type;
    }
};
Registry g_registryOwner;
// Every registry access goes through this reference, so the owner's destructor sees whatever is
// left at program end.
std::vector<CSquadType*>& g_registry = g_registryOwner.types;

void ShowOnDevice(const CStr& message)
{
    ShowErrorBox(message);
}
SquadTypeMessageSink g_sink = ShowOnDevice;

const CStr kUnitsFolder("/Objects/Units/");

// Collects (type, bonus) pairs of a bonus section until the section ends.
void ReadBonusPairs(TextSectionReader& reader, std::vector<SquadBonus>& pairs)
{
    CStr line;
    while (reader.ReadLine(line)) {
        // Resolves against the registry as it stands, so a target must already be registered.
        const CSquadType* target = FindSquadType(line);
        if (!target)
            continue;  // an unknown id skips this line only
        SquadBonus bonus;
        bonus.target = target;
        // The percent is read after the id line that names its target.
        bonus.percent = int16_t(reader.ReadInt(0));
        pairs.push_back(bonus);
    }
}
}  // namespace

void SetSquadTypeMessageSink(SquadTypeMessageSink sink)
{
    // A null sink restores the error box rather than leaving no sink.
    g_sink = sink ? sink : ShowOnDevice;
}

bool CSquadType::LoadDescr(const CStr& path)
{
    TextSectionReader reader;
    if (!reader.Open(path, pack_format::kTextTableType, 15))
        return false;
    if (!reader.FindSection(CStr("[main]")))
        return false;
    // The nine numbers of [main] are read in a fixed order; reader.ReadInt(0) is called for each
    // one.
    int32_t v[9];
    for (int32_t& value : v)
        value = reader.ReadInt(0);
    // Attack values keep only their low four bits, 0 to 15: 0x13 becomes 3, and 16 becomes 0.
    meleeAttack = uint8_t(v[0] & 0x0F);
    meleeSecond = uint8_t(v[1] & 0x0F);
    rangedAttack = uint8_t(v[2] & 0x0F);
    rangedSecond = uint8_t(v[3] & 0x0F);
    // The other fields keep the low eight bits, so 256 becomes 0 and is refused below.
    moveSpeed = uint8_t(v[4]);
    hp = uint8_t(v[5]);
    buyQuantity = uint8_t(v[6]);
    forceCoefficient = uint8_t(v[7]);
    ninth = v[8];

    // Only the first problem in this order is reported.
    const char* problem = nullptr;
    if (hp == 0)
        problem = "0 HP ";
    else if (moveSpeed == 0)
        problem = "0 MoveSpeed ";
    else if (meleeAttack == 0 && rangedAttack == 0)
        problem = "No attack points ";
    else if (buyQuantity == 0)
        problem = "0 Buy Quantity ";
    else if (forceCoefficient == 0)
        problem = "0 Force Coefficient ";
    if (problem) {
        CStr message(problem);
        message += "in description of unit ";
        message += typeId;
        // Gives, for example, "0 HP in description of unit " followed by the type id.
        g_sink(message);
        return false;
    }

    if (!reader.FindSection(CStr("[cost]")))
        return false;
    // Each of the count's lines names a resource by its first four characters; a count of zero or
    // less reads none.
    const int32_t n = reader.ReadInt(0);
    for (int32_t i = 0; i < n; ++i) {
        CStr line;
        reader.ReadLine(line);
        // "gold5" is as good a cost line as "gold 5"; anything shorter is broken.
        if (line.Length() < 5)
            return false;
        // "gold 5" and "gold5" both give code "gold" with amount 5.
        CStr amount = line.Mid(4);
        amount.TrimLeft();
        // An earlier return leaves the cost entries already set.
        cost.Set(FourCCFromChars(line.Chars()), atoi(amount.Chars()));
    }
    return true;
}

void CSquadType::LoadTexts(const CStr& path)
{
    TextSectionReader reader;
    if (!reader.Open(path, pack_format::MakeType("txt"), 0)) {
        // A pack refused at mount is the cause, and the start names it.
        if (AnyRefusedPackUntold())
            return;
        CStr message;
        message.Format("Unable to load localized strings for unit %s!", typeId);
        g_sink(message);
        return;
    }
    CStr line;
    // A text with fewer lines leaves the missing fields as they were.
    if (reader.ReadLine(line))
        firstLine = line;
    if (reader.ReadLine(line))
        name = line;
    if (reader.ReadLine(line))
        extras = line;
}

void CSquadType::LoadBonuses(const CStr& path)
{
    // Cleared first, so any missing section below leaves both tables empty.
    meleeBonuses.clear();
    rangedBonuses.clear();
    TextSectionReader reader;
    if (!reader.Open(path, pack_format::kTextTableType, 15))
        return;
    std::vector<SquadBonus> melee;
    std::vector<SquadBonus> ranged;
    if (!reader.FindSection(CStr("[MeleeAttackBonuses]")))
        return;
    ReadBonusPairs(reader, melee);
    if (!reader.FindSection(CStr("[RangedAttackBonuses]")))
        return;
    ReadBonusPairs(reader, ranged);
    // Without this section, the tables already read are dropped as well.
    if (!reader.FindSection(CStr("[DefenceBonuses]")))
        return;
    meleeDefence = int16_t(reader.ReadInt(0));
    rangedDefence = int16_t(reader.ReadInt(0));
    // The tables keep an 8-bit count.
    if (melee.size() > 255)
        melee.resize(255);
    if (ranged.size() > 255)
        ranged.resize(255);
    meleeBonuses = std::move(melee);
    rangedBonuses = std::move(ranged);
}

int16_t CSquadType::MeleeBonusAgainst(const CSquadType* target) const
{
    // Compares pointers and returns the first match, or 0 when the type has no bonus against the
    // target.
    for (const SquadBonus& b : meleeBonuses)
        if (b.target == target)
            return b.percent;
    return 0;
}

int16_t CSquadType::RangedBonusAgainst(const CSquadType* target) const
{
    for (const SquadBonus& b : rangedBonuses)
        if (b.target == target)
            return b.percent;
    return 0;
}

// Copies the name, id, stats and cost only; texts beyond the name, the ninth value, the bonus
// tables and the defences are left as they were.
void CSquadType::Assign(const CSquadType& other)
{
    name = other.name;
    typeId = other.typeId;
    meleeAttack = other.meleeAttack;
    meleeSecond = other.meleeSecond;
    rangedAttack = other.rangedAttack;
    rangedSecond = other.rangedSecond;
    moveSpeed = other.moveSpeed;
    hp = other.hp;
    buyQuantity = other.buyQuantity;
    forceCoefficient = other.forceCoefficient;
    cost = other.cost;
}

void LoadSquadTypes()
{
    std::vector<CStr> folders;
    ListPackFolders(kUnitsFolder, folders);
    for (const CStr& folder : folders) {
        auto type = std::make_unique<CSquadType>();
        type->typeId = folder;
        // A type whose description fails is freed by its unique_ptr and never registered.
        if (!type->LoadDescr(kUnitsFolder + folder + "/" + kSquadDescrName))
            continue;
        type->LoadTexts(kUnitsFolder + folder + "/" + kSquadTextsName);
        // The registry takes ownership here, so a type whose texts failed to load is still kept.
        g_registry.push_back(type.release());
    }
    // Runs after every type is registered, so a bonus can name any type, including one listed
    // later.
    for (CSquadType* type : g_registry)
        type->LoadBonuses(kUnitsFolder + type->typeId + "/" + kSquadBonusName);
}

void FreeSquadTypes()
{
    for (CSquadType* type : g_registry)
        delete type;
    // Clearing keeps the owner's destructor from deleting these types again.
    g_registry.clear();
}

const CSquadType* FindSquadType(const CStr& id)
{
    for (const CSquadType* type : g_registry)
        if (CompareNoCase(type->typeId.Chars(), id.Chars()) == 0)
            return type;
    return nullptr;
}

const std::vector<CSquadType*>& SquadTypeRegistry()
{
    return g_registry;
}

void RegisterSquadType(CSquadType* type)
{
    // The registry takes ownership; FreeSquadTypes or program end deletes the type.
    g_registry.push_back(type);
}
