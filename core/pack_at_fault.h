#pragma once
// The pack to name when the start cannot do without a resource that is
// missing or cannot be read, though every pack was mounted: a pack damaged
// in a name, a type or an offset still passes the checks at mount.

#include "core/pack_format.h"
#include "core/ref_string.h"

// Records (core/refused_packs.h) the pack at fault for the resource at the
// absolute path, of the type given (0: any type): the newest pack that holds
// it (it cannot be read), else the newest that holds in its place an entry
// one byte away from it (one byte of one name on the path changed, or the
// type). False, and nothing recorded, when no pack holds either or when a
// refused pack waits to be told: what is missed then follows from that.
bool RecordPackAtFault(const char* path, ResourceType type);

// A resource the game cannot go on without is missing or cannot be read,
// met after the start as well as during it: the pack at fault is named with
// its fault (ShowRefusedPacksOnce), and only when no pack is to blame does
// the caller's own message `otherwise` show.
void ShowResourceFault(const char* path, ResourceType type, const CStr& otherwise);
