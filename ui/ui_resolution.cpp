/*
 * Chooses, at start-up, the display mode, skin folder and UI tree the windows are built from.
 * LoadSkinSizeList gathers "<width> <height> <folder>" lines from every root text resource, and
 * records a refused pack for each line whose folder or UI tree is absent. SelectUIResolution keeps
 * the display modes whose absolute size has both a skin entry and a complete UI tree, and fills
 * OrientationAvailable from the first such mode. It then applies the orientation preference, sets
 * the mode, overlays the skin folder on the root and loads the tree. The list lives only for one
 * selection and is emptied on every path that leaves after it has been loaded.
 */
#include "ui/ui_resolution.h"

#include <cstdlib>
#include <vector>

#include "core/device_mgr.h"
#include "core/display_surface.h"
#include "core/pack_format.h"
#include "core/preferences.h"
#include "core/refused_packs.h"
#include "core/resource_mgr.h"
#include "core/ui_mgr.h"

// Left all zero when no display mode qualifies; a selection that finds candidates sets entry 0 to
// 1 and each other entry to 1 only if its signed size pair is among them.
uint8_t OrientationAvailable[4] = {0, 0, 0, 0};

namespace {

bool IsBlank(char c)
{
    // Only space and tab separate fields; carriage return and line feed are not blanks, so they
    // end a number only by failing it.
    return c == ' ' || c == '\t';
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads decimal digits up to the next blank or the end; false when there
// are none, when another character comes first, or the value is not 16-bit.
bool ReadNumber(const char* text, int32_t length, int32_t& at, uint16_t& value)
{
    // The bound check runs after each digit, so "65535" is accepted and "65536" fails as soon as
    // its last digit is added. "800x600" fails at the 'x', and a field that is only a blank or the
    // end of the text reads no digits and so returns false.
    const int32_t start = at;
    uint32_t number = 0;
    while (at < length && !IsBlank(text[at])) {
        if (!IsDigit(text[at]))
            return false;
        number = number * 10 + static_cast<uint32_t>(text[at] - '0');
        if (number > 0xFFFF)
            return false;
        ++at;
    }
    value = static_cast<uint16_t>(number);
    return at > start;
}

void SkipBlanks(const char* text, int32_t length, int32_t& at)
{
    while (at < length && IsBlank(text[at]))
        ++at;
}

CStr UiFolderName(int32_t width, int32_t height)
{
    CStr name;
    // For 320 and 240 this gives "320x240", the name shared by the UI tree path and the tree
    // LoadUiTree loads.
    name.Format("%dx%d", static_cast<int>(width), static_cast<int>(height));
    return name;
}

CStr NamesMissingFolder(const CStr& folder)
{
    // Used both when the list is read and when mapping the folder fails, so the pack is blamed in
    // the same words either way.
    return CStr("it is damaged (its skin list names the folder ") + folder +
           ", which no game data file holds)";
}

CStr UiTreePath(int32_t width, int32_t height)
{
    // For 320 by 240 the path is "/UI/320x240".
    return CStr::Concat(CStr("/UI/"), UiFolderName(width, height));
}

bool HasCompleteUiTree(int32_t width, int32_t height)
{
    const CStr path = UiTreePath(width, height);
    // A size counts only when both the binary and the text layout exist at that path; either one
    // alone is treated as no layout.
    return CResourceMgr::FindResource(path.Chars(), pack_format::kUiBinaryType).IsFound() &&
           CResourceMgr::FindResource(path.Chars(), pack_format::kUiTextType).IsFound();
}

}  // namespace

bool ParseSkinSizeLine(const CStr& line, SkinSizeEntry& entry)
{
    // Text after the folder name is ignored, so "320 240 skinA extra" gives 320, 240 and "skinA".
    // A line that stops after the height fails, because the folder field is empty.
    const char* text = line.Chars();
    // A line ends at its end or at a stray NUL, whichever comes first.
    int32_t length = 0;
    while (length < line.Length() && text[length] != '\0')
        ++length;
    int32_t at = 0;
    SkipBlanks(text, length, at);
    uint16_t width = 0, height = 0;
    if (!ReadNumber(text, length, at, width))
        return false;
    SkipBlanks(text, length, at);
    if (!ReadNumber(text, length, at, height))
        return false;
    SkipBlanks(text, length, at);
    const int32_t start = at;
    // The folder stops at a carriage return or line feed as well as a blank, so lines read with
    // their line ends keep those characters out of the name.
    while (at < length && !IsBlank(text[at]) && text[at] != '\r' && text[at] != '\n')
        ++at;
    if (at == start)
        return false;
    // The entry is only written once all three fields are read, so a failed parse leaves the
    // caller's entry untouched apart from what the caller set itself.
    entry.width = width;
    entry.height = height;
    entry.folder = CStr(text + start, at - start);
    return true;
}

void LoadSkinSizeList(SkinSizeList& list)
{
    std::vector<CStr> names;
    // The empty folder and filter list the root folder; when the listing fails, the list stays as
    // the caller passed it.
    if (!CResourceMgr::ListFolder("", "", pack_format::kTextType, names))
        return;
    for (const CStr& name : names) {
        TextLines lines;
        const CStr path = CStr::Concat(CStr("/"), name);
        if (!CResourceMgr::LoadTextLines(path.Chars(), pack_format::kTextType, lines))
            continue;
        const ResourceRef ref = CResourceMgr::FindResource(path.Chars(), pack_format::kTextType);
        // A text found by loading but not by lookup gets an empty pack name, which turns off every
        // refusal check below for its lines.
        const CStr packFile = ref.IsFound() ? ref.pack->name + ".pak" : CStr();
        const int32_t before = list.Count();
        for (const CStr& line : lines.lines) {
            SkinSizeEntry entry;
            entry.packFile = packFile;
            if (!ParseSkinSizeLine(line, entry))
                continue;
            // An entry is kept even when its folder or layout is missing; the refusal is only
            // recorded beside it.
            list.AddTail(entry);
            // The list and what it names are shipped together: should the
            // start fail, a size or a folder that is not there is why.
            if (packFile.IsEmpty())
                continue;
            if (!CResourceMgr::FindResource(CStr::Concat(CStr("/"), entry.folder).Chars(),
                                            pack_format::kFolderType)
                     .IsFound())
                RecordRefusedPack(packFile, NamesMissingFolder(entry.folder));
            else if (!HasCompleteUiTree(entry.width, entry.height))
                RecordRefusedPack(packFile, CStr("it is damaged (its skin list names the size ") +
                                                UiFolderName(entry.width, entry.height) +
                                                ", for which no game data file holds a layout)");
        }
        // Named only if the start then fails: a list without one size is
        // one its pack's damage has spoilt.
        if (list.Count() == before && !packFile.IsEmpty())
            RecordRefusedPack(packFile,
                              CStr("it is damaged (its skin list ") + path + " names no screen size)");
    }
}

int32_t FindSkinSize(SkinSizeList& list, uint16_t width, uint16_t height)
{
    // A linear scan, so with duplicate sizes the earliest line read wins.
    for (int32_t i = 0; i < list.Count(); ++i) {
        const SkinSizeEntry* entry = list.GetAt(i);
        if (entry != nullptr && entry->width == width && entry->height == height)
            return i;
    }
    return -1;
}

bool SelectUIResolution()
{
    SkinSizeList skins;
    // The list is rebuilt on each call and is not kept between calls.
    LoadSkinSizeList(skins);

    CDisplaySurface* display = GetDisplaySurface();
    std::vector<DisplayMode> candidates;
    if (display != nullptr) {
        for (int32_t i = 0; i < display->ModeCount(); ++i) {
            const DisplayMode mode = display->Mode(i);
            // Only modes with this exact pixel format are considered; sizes are compared by their
            // absolute values, so a mode with a negative width or height looks up the same skin as
            // its positive form.
            if (mode.format.bitsPerPixel != 8 || mode.format.b2 != 0 || mode.format.b1 == 0)
                continue;
            const int32_t w = std::abs(mode.Width()), h = std::abs(mode.Height());
            if (FindSkinSize(skins, static_cast<uint16_t>(w), static_cast<uint16_t>(h)) < 0)
                continue;
            if (!HasCompleteUiTree(w, h))
                continue;
            candidates.push_back(mode);
        }
    }
    // An empty candidate list also covers the case of no display surface, so from here on display
    // is not null.
    if (candidates.empty()) {
        // Without its skins pack no layout fits any device; the pack's fault
        // is what the person can mend.
        if (!ShowRefusedPacksOnce()) {
            CStr message;
            GetLocaleText("GraphError", message);
            ShowErrorBox(message);
        }
        skins.RemoveAll();
        return false;
    }

    // Sizes keep their signs here: the first candidate is the reference orientation, and the
    // others are the same mode swapped and/or negated. For a first mode of 320 by 240, entry 1
    // tests 240 by 320, entry 2 tests -320 by -240 and entry 3 tests -240 by -320.
    const int32_t a = candidates[0].Width(), b = candidates[0].Height();
    auto exists = [&](int32_t w, int32_t h) {
        const DisplayMode wanted(w, h);
        for (const DisplayMode& mode : candidates) {
            if (mode.Width() == wanted.Width() && mode.Height() == wanted.Height())
                return true;
        }
        return false;
    };
    OrientationAvailable[0] = 1;
    OrientationAvailable[1] = exists(b, a) ? 1 : 0;
    OrientationAvailable[2] = exists(-a, -b) ? 1 : 0;
    OrientationAvailable[3] = exists(-b, -a) ? 1 : 0;
    // A preference out of range, or naming an orientation this display lacks, falls back to 0, and
    // the corrected value is stored back into the preference.
    if (PrefScreenMode > 3 || OrientationAvailable[PrefScreenMode] == 0)
        PrefScreenMode = 0;

    int32_t w = a, h = b, keys = 0;
    // Each preference picks a signed size pair and a key orientation value for SetKeyOrientation;
    // preference 0 keeps the reference mode and key value 0.
    switch (PrefScreenMode) {
    case 1:
        w = -b;
        h = -a;
        keys = 3;
        break;
    case 2:
        w = -a;
        h = -b;
        keys = 2;
        break;
    case 3:
        w = b;
        h = a;
        keys = 1;
        break;
    default:
        break;
    }
    SetKeyOrientation(keys);

    const DisplayMode wanted(w, h);
    const DisplayMode* chosen = nullptr;
    for (const DisplayMode& mode : candidates) {
        if (mode.Width() == wanted.Width() && mode.Height() == wanted.Height()) {
            chosen = &mode;
            break;
        }
    }
    // When the wanted pair is not among the candidates, chosen stays null and the selection fails
    // without changing the display mode.
    if (chosen == nullptr || !display->SetMode(*chosen)) {
        skins.RemoveAll();
        return false;
    }

    const int32_t absW = std::abs(chosen->Width()), absH = std::abs(chosen->Height());
    // Every candidate passed FindSkinSize with its absolute size, so this lookup finds an entry.
    const SkinSizeEntry* skin =
        skins.GetAt(FindSkinSize(skins, static_cast<uint16_t>(absW), static_cast<uint16_t>(absH)));
    const CStr folder = CStr::Concat(CStr("/"), skin->folder);
    // The folder and pack name are copied before RemoveAll, because skin points into the list that
    // RemoveAll empties.
    const CStr packFile = skin->packFile;
    const CStr named = skin->folder;
    skins.RemoveAll();
    // The skin folder is mapped over the root folder before the tree is loaded, so the tree's
    // resources are looked up with the skin in place.
    if (!CResourceMgr::MapFolder("", folder.Chars())) {
        // The list and the folders it names are shipped together: a name no
        // pack holds is a damaged list, and the start-up names its pack.
        if (!packFile.IsEmpty())
            RecordRefusedPack(packFile, NamesMissingFolder(named));
        return false;
    }
    return CUIMgr::LoadUiTree(UiFolderName(absW, absH).Chars());
}
