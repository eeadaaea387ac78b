#pragma once
// The pack to name when the start cannot do without a resource that is
// missing or cannot be read, though every pack was mounted: a pack damaged
// in a name, a type or an offset still passes the checks at mount.

#include "core/pack_format.h"
#include "core/ref_string.h"

#include <string>
#include <vector>

// Records (core/refused_packs.h) the pack at fault for the resource at the
// absolute path, of the type given (0: any type): the newest pack that holds
// it (it cannot be read), else the newest that holds in its place an entry
// one byte away from it (one byte of one name on the path changed, or the
// type). False, and nothing recorded, when no pack holds either or when a
// refused pack waits to be told: what is missed then follows from that.
bool RecordPackAtFault(const char* path, ResourceType type);

// Of the resources at the absolute paths, all of the type given, the index of
// the first that is missing or lost, its pack at fault recorded as
// RecordPackAtFault does; -1 when none is. Lost: a pack newer than the one
// that serves it holds in its place an entry one byte away from it that none
// of the other paths accounts for; that pack lost it to a damage, and what
// serves it is an older copy that pack was made to hide.
int RecordFirstResourceLost(const std::vector<CStr>& paths, ResourceType type);

// A resource the game cannot go on without is missing or cannot be read,
// met after the start as well as during it: the pack at fault is named with
// its fault (ShowRefusedPacksOnce), and only when no pack is to blame does
// the caller's own message `otherwise` show.
void ShowResourceFault(const char* path, ResourceType type, const CStr& otherwise);

// Of the copies the packs hold of the folder at the absolute path, each in
// its own place or under a top folder (a skin's), the first that holds a
// name no other copy holds, one byte away from a name another copy holds
// and it lacks: the name that copy lost to a damage, and an older copy or
// none is read in its place. Only a copy read is blamed (one in its own
// place, or the skin in use), and where two copies each hold one of two
// such spellings, the one `known` to the game is the name lost. Records the
// copy's pack, and returns the path of the name lost; empty when none.
// `only`: the names looked for (empty: any); `below`: in every folder below
// it as well.
CStr RecordNameLostInACopy(const char* folder, const std::vector<std::string>& only, bool below,
                           const std::vector<std::string>& known);
