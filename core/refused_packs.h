#pragma once
// The pack files of the data folder that the resource manager would not
// mount, each with what is wrong with it. The start goes on without them;
// when it then fails, these are what the person is told, since whatever
// was missing afterwards is only a consequence.

#include "core/ref_string.h"

// The file as found in the data folder ("skins.pak") and its fault ("it is
// empty", "it is damaged (...)").
void RecordRefusedPack(const CStr& fileName, const CStr& fault);
void ForgetRefusedPacks();
// True while a recorded pack waits to be told: what goes missing then
// follows from it.
bool AnyRefusedPackUntold();

// One line per refused pack, naming the file and its fault; empty when none.
CStr RefusedPacksText();
// Shows the packs not told yet in one error box, each with its fault, and
// writes them to the log: whichever step meets the damage first tells it,
// and the steps after it, at the start or later in the game, tell it no
// second time. True when packs were refused (told now or before): the
// caller's own guess at what went wrong is then left unsaid.
bool ShowRefusedPacksOnce();

// A resource the game cannot go on without is missing or cannot be read,
// met after the start as well as during it: the packs refused are told
// (ShowRefusedPacksOnce), and only when none was does the caller's own
// message show. Every pack mounted was found as its list says at the start,
// so no other pack is to blame.
void ShowResourceFault(const CStr& message);
