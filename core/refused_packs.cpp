/*
 * Keeps one process-wide list of pack files that were refused at mount, each with its fault and
 * whether it has been shown yet. RecordRefusedPack adds a pack unless the same file and fault are
 * already listed. ShowRefusedPacksOnce logs and shows only the entries not yet told and marks them
 * told. RefusedPacksText lists every entry. ForgetRefusedPacks empties the list.
 */
#include "core/refused_packs.h"

#include <vector>

#include "core/device_mgr.h"
#include "core/log.h"

namespace {

struct RefusedPack {
    CStr fileName;
    CStr fault;
    // Set only by ShowRefusedPacksOnce; an entry stays told until the whole list is forgotten.
    bool told = false;
};

struct Refusals {
    std::vector<RefusedPack> packs;
};

Refusals& State()
{
    static Refusals refusals;
    return refusals;
}

}  // namespace

void RecordRefusedPack(const CStr& fileName, const CStr& fault)
{
    // Found again by a later step, it is still one fault.
    for (const RefusedPack& pack : State().packs)
        if (pack.fileName == fileName && pack.fault == fault)
            return;
    State().packs.push_back(RefusedPack{fileName, fault});
}

bool AnyRefusedPackUntold()
{
    for (const RefusedPack& pack : State().packs)
        if (!pack.told)
            return true;
    return false;
}

void ForgetRefusedPacks()
{
    State().packs.clear();
}

namespace {

CStr PackLine(const RefusedPack& pack)
{
    CStr line;
    line.Format("The game data file %s cannot be used: %s. Please install the game again.",
                pack.fileName.Chars(), pack.fault.Chars());
    return line;
}

}  // namespace

CStr RefusedPacksText()
{
    CStr text;
    // Unlike ShowRefusedPacksOnce, this includes packs already told.
    for (const RefusedPack& pack : State().packs) {
        if (!text.IsEmpty())
            text.AppendChars("\n");
        text.Append(PackLine(pack));
    }
    return text;
}

void ShowResourceFault(const CStr& message)
{
    if (!ShowRefusedPacksOnce())
        ShowErrorBox(message);
}

bool ShowRefusedPacksOnce()
{
    Refusals& refusals = State();
    if (refusals.packs.empty())
        return false;
    CStr text;
    for (RefusedPack& pack : refusals.packs) {
        if (pack.told)
            continue;
        pack.told = true;
        // The log says it too, for whoever reads it instead of the box.
        LogWrite(CStr("MAIN: the game data file ") + pack.fileName + " cannot be used: " + pack.fault);
        if (!text.IsEmpty())
            text.AppendChars("\n");
        text.Append(PackLine(pack));
    }
    if (!text.IsEmpty())
        ShowErrorBox(text);
    return true;
}
