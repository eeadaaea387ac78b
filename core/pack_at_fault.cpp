#include "core/pack_at_fault.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/device_mgr.h"
#include "core/refused_packs.h"
#include "core/resource_mgr.h"

namespace {

using namespace pack_format;

std::vector<std::string> PathNames(const char* path)
{
    std::vector<std::string> names;
    std::string name;
    for (const char* c = path; *c != '\0'; ++c) {
        if (*c != '/') {
            name += *c;
        } else if (!name.empty()) {
            names.push_back(name);
            name.clear();
        }
    }
    if (!name.empty())
        names.push_back(name);
    return names;
}

// The bytes of a stored name as the lookup compares them, unscrambled and
// padded to the full field: a changed byte anywhere in the field, the
// padding included, differs from the wanted name in that one place.
void StoredName(const ResourcePack& pack, const uint8_t* entry, char out[kNameSize])
{
    const size_t length = StoredNameLength(entry + kEntryName, pack.scrambled);
    for (size_t i = 0; i < kNameSize; ++i) {
        uint8_t c = entry[kEntryName + i];
        if (pack.scrambled)
            c = i < length ? uint8_t(c ^ kNameKey[i % 8]) : 0;
        out[i] = char(c);
    }
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// How many bytes of a stored name differ from the wanted one, letter case
// aside; counting stops at 2, which every caller takes as far.
int NameDistance(const char stored[kNameSize], const std::string& wanted)
{
    if (wanted.size() > kNameSize)
        return int(kNameSize);
    int distance = 0;
    for (size_t i = 0; i < kNameSize && distance < 2; ++i) {
        const char w = i < wanted.size() ? wanted[i] : '\0';
        if (Lower(stored[i]) != Lower(w))
            ++distance;
    }
    return distance;
}

// Walks the pack's directory along a path of names: for each entry at the
// path's depth, `visit` gets how many bytes of the names down to it differ
// from the path's (2 or more: far) and its type. The first `skip` depths are
// taken whatever their names, as a skin folder mapped onto the root is.
template <typename Visit>
void WalkPath(const ResourcePack& pack, const std::vector<std::string>& names, uint32_t skip, Visit visit)
{
    const uint32_t last = uint32_t(names.size()) + skip;
    constexpr int kFar = 2;
    std::vector<int> along(last + 1, 0);  // the distance of the path down to each depth
    for (uint32_t i = 0; i < pack.entryCount; ++i) {
        const uint8_t* entry = pack.directory + i * kEntrySize;
        const uint32_t depth = entry[kEntryDepth];
        if (depth < 1 || depth > last)
            continue;
        // A file cannot lie on the path.
        if (depth < last && entry[kEntryIsFile] != 0) {
            along[depth] = kFar;
            continue;
        }
        if (along[depth - 1] >= kFar) {
            along[depth] = kFar;
        } else {
            char stored[kNameSize];
            StoredName(pack, entry, stored);
            along[depth] =
                along[depth - 1] + (depth <= skip ? 0 : NameDistance(stored, names[depth - 1 - skip]));
        }
        if (depth < last)
            continue;
        ResourceType storedType = ReadU32(entry + kEntryType);
        if (pack.scrambled)
            storedType ^= kTypeKey;
        visit(along[depth], storedType);
    }
}

// How many bytes of the pack's directory stand between the wanted resource
// and the nearest entry: 0 when the pack holds it, 1 when one byte of a
// name on its path or of its type differs; more otherwise. Under a top
// folder, the path is sought inside any of the pack's top folders.
int Distance(const ResourcePack& pack, const std::vector<std::string>& names, ResourceType type,
             bool underTopFolder)
{
    int best = 2;
    WalkPath(pack, names, underTopFolder ? 1 : 0, [&](int along, ResourceType storedType) {
        best = std::min(best, along + (type != 0 && storedType != type ? 1 : 0));
    });
    return best;
}

// How many entries of the pack stand one byte of a name away from the
// resource at the path, of the type given.
int EntriesNear(const ResourcePack& pack, const std::vector<std::string>& names, ResourceType type,
                uint32_t skip = 0)
{
    int near = 0;
    WalkPath(pack, names, skip, [&](int along, ResourceType storedType) {
        if (storedType == type && along == 1)
            ++near;
    });
    return near;
}

// How many bytes of names two paths differ in, as the directory stores them.
int PathDistance(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    if (a.size() != b.size())
        return 2;
    int distance = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        char stored[kNameSize] = {};
        for (size_t c = 0; c < a[i].size() && c < kNameSize; ++c)
            stored[c] = a[i][c];
        distance += a[i].size() > kNameSize ? int(kNameSize) : NameDistance(stored, b[i]);
    }
    return distance;
}

// How many packs hold the folder of the path under a name one byte away.
long SpelledOneByteAway(const std::vector<const ResourcePack*>& packs, std::vector<std::string> names)
{
    names.pop_back();
    return std::count_if(packs.begin(), packs.end(), [&](const ResourcePack* pack) {
        return Distance(*pack, names, kFolderType, false) == 1;
    });
}

CStr TypeNamed(ResourceType type)
{
    return type == 0 ? CStr() : CStr(" of type ") + TypeToString(type).c_str();
}

}  // namespace

bool RecordPackAtFault(const char* path, ResourceType type)
{
    // A pack left out at mount, or named by an earlier step and not told
    // yet, is what is missing: the rest follows from it. One told already
    // does not hide a damage met later in another pack.
    const std::vector<std::string> names = PathNames(path);
    if (names.empty() || AnyRefusedPackUntold())
        return false;
    auto record = [&](const ResourcePack& pack, bool holdsIt) {
        const CStr what = CStr(path) + TypeNamed(type);
        const CStr fault = holdsIt ? CStr("it is damaged (its ") + what + " cannot be read)"
                                   : CStr("it is damaged (it holds no ") + what + ")";
        RecordRefusedPack(pack.name + ".pak", fault);
        return true;
    };
    const std::vector<const ResourcePack*> packs = CResourceMgr::Packs();
    auto nearest = [&](bool underTopFolder) -> const ResourcePack* {
        // Newest first, as a lookup searches them.
        for (auto it = packs.rbegin(); it != packs.rend(); ++it)
            if (Distance(**it, names, type, underTopFolder) == 1)
                return *it;
        return nullptr;
    };
    // An entry one byte away in its place is the surest sign: a folder held
    // by several packs may be found whole in one while another lost it.
    if (const ResourcePack* pack = nearest(false))
        return record(*pack, false);
    // A skin folder's copy, searched before the root's.
    if (const ResourcePack* pack = nearest(true))
        return record(*pack, false);
    // The lookup itself knows the folders mapped onto others.
    const ResourceRef found = CResourceMgr::FindResource(path, type != 0 ? type : kFolderType);
    if (found.IsFound() && !found.IsRoot())
        return record(*found.pack, true);
    for (auto it = packs.rbegin(); type == 0 && it != packs.rend(); ++it)
        if (Distance(**it, names, type, false) == 0)
            return record(**it, true);
    return false;
}

int RecordFirstResourceLost(const std::vector<CStr>& paths, ResourceType type)
{
    const std::vector<const ResourcePack*> packs = CResourceMgr::Packs();
    std::vector<std::vector<std::string>> names;
    for (const CStr& path : paths)
        names.push_back(PathNames(path.Chars()));
    // Whether the pack holds an entry one byte away from the i-th path that
    // none of the others accounts for.
    // A skin folder mapped onto the root holds its copies one folder down,
    // and is searched before the root whatever its pack's place. -1: not
    // lost in the pack; else 0 at its root, 1 under its top folder.
    // Only a skin folder the lookup searches, one folder down in its pack,
    // holds copies there: the packs whose copy of a folder on the path is.
    auto mappedAlong = [&](size_t i) {
        std::vector<const ResourcePack*> mapped;
        std::string folder;
        // The root's own skin folder first: a pack whose copy of the path's
        // top folder is renamed there is searched all the same.
        for (size_t depth = 0; depth < names[i].size(); ++depth) {
            if (depth > 0)
                folder += "/" + names[i][depth - 1];
            std::vector<ResourceRef> holders;
            CResourceMgr::FindAll(folder.c_str(), kFolderType, holders);
            for (const ResourceRef& holder : holders)
                if (!holder.IsRoot() && EntryDepth(holder) == depth + 1)
                    mapped.push_back(holder.pack);
        }
        return mapped;
    };
    auto lostIn = [&](const ResourcePack& pack, size_t i, bool onlyUnderTopFolder,
                      const std::vector<const ResourcePack*>& mappedPacks) {
        const bool mapped = std::find(mappedPacks.begin(), mappedPacks.end(), &pack) != mappedPacks.end();
        for (const bool underTopFolder : {false, true}) {
            if ((onlyUnderTopFolder && !underTopFolder) || (underTopFolder && !mapped))
                continue;
            const int near = EntriesNear(pack, names[i], type, underTopFolder ? 1 : 0);
            if (near == 0)
                continue;
            int accounted = 0;
            for (size_t j = 0; j < paths.size(); ++j)
                if (j != i && PathDistance(names[i], names[j]) == 1 &&
                    Distance(pack, names[j], type, underTopFolder) == 0)
                    ++accounted;
            if (near > accounted)
                return underTopFolder ? 1 : 0;
        }
        return -1;
    };
    auto record = [&](size_t i, const ResourcePack& pack) {
        if (!AnyRefusedPackUntold())
            RecordRefusedPack(pack.name + ".pak",
                              CStr("it is damaged (it holds no ") + paths[i] + TypeNamed(type) + ")");
        return int(i);
    };
    for (size_t i = 0; i < paths.size(); ++i) {
        const ResourceRef found = CResourceMgr::FindResource(paths[i].Chars(), type);
        // A folder that one pack alone holds, where the others hold one a byte
        // away: that folder's name is the damage, as the others know it by its
        // right name.
        const std::string path = paths[i].Chars();
        std::vector<ResourceRef> holders;
        CResourceMgr::FindAll(path.substr(0, path.rfind('/')).c_str(), kFolderType, holders);
        const ResourcePack* sole = holders.size() == 1 && !holders[0].IsRoot() ? holders[0].pack : nullptr;
        // Oldest first: the packs after the one that serves it are the newer
        // ones, and all of them when none serves it. Newest first, as a
        // lookup searches them.
        size_t newer = 0;
        while (found.IsFound() && newer < packs.size() && packs[newer] != found.pack)
            ++newer;
        newer = found.IsFound() ? newer + 1 : 0;
        const std::vector<const ResourcePack*> mapped = mappedAlong(i);
        for (size_t k = packs.size(); k-- > 0;) {
            const int where = lostIn(*packs[k], i, k < newer, mapped);
            if (where < 0)
                continue;
            // The sole folder's own name is the damage only where the pack
            // that differs holds the folder around it by its right name (a
            // name further up that differs is that pack's damage), and more
            // packs spell the folder as that one does than as the sole one.
            std::vector<std::string> around = names[i];
            around.resize(around.size() >= 2 ? around.size() - 2 : 0);
            const bool soleName =
                sole != nullptr && SpelledOneByteAway(packs, names[i]) > 1 &&
                (around.empty() || Distance(*packs[k], around, kFolderType, where == 1) == 0);
            return record(i, soleName ? *sole : *packs[k]);
        }
        if (!found.IsFound()) {
            // Where as many packs spell the folder one way as the other, the
            // name read decides: the pack without it is at fault.
            if (sole != nullptr && SpelledOneByteAway(packs, names[i]) > 1)
                return record(i, *sole);
            RecordPackAtFault(paths[i].Chars(), type);
            return int(i);
        }
    }
    return -1;
}

void ShowResourceFault(const char* path, ResourceType type, const CStr& otherwise)
{
    RecordPackAtFault(path, type);
    if (!ShowRefusedPacksOnce())
        ShowErrorBox(otherwise);
}

namespace {

// One pack's copy of a folder, in its own place or under one of the pack's
// top folders (a skin's copy), with the names it holds.
struct FolderCopy {
    const ResourcePack* pack = nullptr;
    std::string top;  // empty: in its own place
    std::vector<std::string> names;
    std::vector<std::string> folders;  // the names that are folders
};

std::string Lowered(std::string name)
{
    for (char& c : name)
        c = Lower(c);
    return name;
}

bool Holds(const std::vector<std::string>& names, const std::string& name)
{
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& each) { return Lowered(each) == Lowered(name); });
}

std::vector<FolderCopy> CopiesOf(const std::vector<std::string>& folder)
{
    std::vector<FolderCopy> copies;
    const std::vector<const ResourcePack*> packs = CResourceMgr::Packs();
    // Newest first, as a lookup searches them.
    for (auto pack = packs.rbegin(); pack != packs.rend(); ++pack) {
        const size_t first = copies.size();
        std::vector<std::string> along;
        for (uint32_t i = 0; i < (*pack)->entryCount; ++i) {
            const uint8_t* entry = (*pack)->directory + i * kEntrySize;
            const uint32_t depth = entry[kEntryDepth];
            if (depth < 1)
                continue;
            char stored[kNameSize];
            StoredName(**pack, entry, stored);
            along.resize(depth - 1);
            along.push_back(std::string(stored, strnlen(stored, kNameSize)));
            for (const uint32_t skip : {0u, 1u}) {
                if (depth - 1 != folder.size() + skip)
                    continue;
                bool same = true;
                for (size_t k = 0; k < folder.size() && same; ++k)
                    same = Lowered(along[k + skip]) == Lowered(folder[k]);
                if (!same)
                    continue;
                const std::string top = skip == 0 ? std::string() : along[0];
                auto copy =
                    std::find_if(copies.begin() + long(first), copies.end(),
                                 [&](const FolderCopy& each) { return Lowered(each.top) == Lowered(top); });
                if (copy == copies.end()) {
                    copies.push_back({*pack, top, {}, {}});
                    copy = copies.end() - 1;
                }
                copy->names.push_back(along.back());
                if (entry[kEntryIsFile] == 0)
                    copy->folders.push_back(along.back());
            }
        }
    }
    return copies;
}

// Whether the copy is read: a copy in its own place is, one under a top
// folder only while that folder is the skin mapped onto the root.
bool CopyRead(const FolderCopy& copy, const std::vector<std::string>& folder)
{
    if (copy.top.empty())
        return true;
    std::string path;
    for (const std::string& name : folder)
        path += "/" + name;
    if (folder.empty() && !copy.folders.empty())
        path = "/" + copy.folders.front();
    std::vector<ResourceRef> holders;
    CResourceMgr::FindAll(path.c_str(), kFolderType, holders);
    const uint32_t depth = uint32_t(std::count(path.begin(), path.end(), '/')) + 1;
    return std::any_of(holders.begin(), holders.end(), [&](const ResourceRef& holder) {
        return !holder.IsRoot() && holder.pack == copy.pack && EntryDepth(holder) == depth;
    });
}

}  // namespace

CStr RecordNameLostInACopy(const char* folder, const std::vector<std::string>& only, bool below,
                           const std::vector<std::string>& known)
{
    const std::vector<std::string> names = PathNames(folder);
    const std::vector<FolderCopy> copies = CopiesOf(names);
    auto heldElsewhere = [&](const FolderCopy& copy, const std::string& name) {
        return std::any_of(copies.begin(), copies.end(), [&](const FolderCopy& other) {
            return &other != &copy && Holds(other.names, name);
        });
    };
    // The copy read that holds a name of its own one byte away from a name
    // another copy holds and it lacks. Where two copies each hold one of the
    // two spellings, the one the game knows is the name lost.
    const FolderCopy* at = nullptr;
    std::string lostName;
    for (const FolderCopy& copy : copies) {
        if (!CopyRead(copy, names))
            continue;
        for (const std::string& name : copy.names) {
            if (heldElsewhere(copy, name))
                continue;
            for (const FolderCopy& other : copies)
                for (const std::string& wanted : other.names) {
                    char stored[kNameSize] = {};
                    memcpy(stored, name.data(), std::min(name.size(), kNameSize));
                    if ((!only.empty() && !Holds(only, wanted)) || Holds(copy.names, wanted) ||
                        name.size() != wanted.size() || NameDistance(stored, wanted) != 1)
                        continue;
                    const bool sure = Holds(known, wanted) && !Holds(known, name);
                    if (at == nullptr || sure) {
                        at = &copy;
                        lostName = wanted;
                    }
                    if (sure)
                        break;
                }
            if (at != nullptr && Holds(known, lostName))
                break;
        }
        if (at != nullptr && Holds(known, lostName))
            break;
    }
    if (at != nullptr) {
        const CStr lost = CStr(folder) + "/" + lostName.c_str();
        if (!AnyRefusedPackUntold())
            RecordRefusedPack(at->pack->name + ".pak", CStr("it is damaged (it holds no ") + lost + ")");
        return lost;
    }
    if (!below)
        return {};
    std::vector<std::string> folders;
    for (const FolderCopy& copy : copies)
        for (const std::string& name : copy.folders)
            if (!Holds(folders, name))
                folders.push_back(name);
    for (const std::string& name : folders) {
        const CStr lost =
            RecordNameLostInACopy((CStr(folder) + "/" + name.c_str()).Chars(), only, true, known);
        if (!lost.IsEmpty())
            return lost;
    }
    return {};
}
