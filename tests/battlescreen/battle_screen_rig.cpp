/*
 * Builds the small battle data set the rig header describes, in memory, and mounts it for each
 * test. SetUp starts the UI rig and the shipped battle rules, then writes every picture,
 * animation, sound, palette and locale string into one pack. A subclass can add files through
 * AddExtraResources before the pack is mounted; after mounting come the path and UI managers, a
 * single pattern font and the squad types. Img and Ani encode solid pictures and numbered frames,
 * and Pixel and At read single pixels back. TearDown stops these managers in the reverse order,
 * the animation cache first.
 */
#include "tests/battlescreen/battle_screen_rig.h"

#include "battle/battle_rules.h"
#include "battlescreen/batl_ani_cache_mgr.h"
#include "core/display_surface.h"
#include "core/draw_context.h"
#include "core/font.h"
#include "core/path_mgr.h"
#include "core/resource_mgr.h"
#include "core/ui_mgr.h"
#include "tests/support/art_fixtures.h"
#include "tools/encode/font_encoder.h"
#include "tools/encode/image_encoder.h"
#include "tools/encode/palette_encoder.h"
#include "tools/pack/pack_writer.h"

namespace battlescreen_test {

namespace {

// By default the hot spot is the top-left corner and the picture is opaque; the encoded bytes pass
// through MustEncode before they go into the pack.
std::vector<uint8_t> Img(const IndexedPicture& picture, int16_t hotX = 0, int16_t hotY = 0,
                         bool transparent = false)
{
    ImageEncodeOptions options;
    options.transparent = transparent;
    options.hotX = hotX;
    options.hotY = hotY;
    return MustEncode(EncodeImage(picture, options));
}

// Every frame is w x h of one colour, at rate 100. SetUp passes a loopBack of 0 for the idle and
// move animations and 255 for all the others.
std::vector<uint8_t> Ani(int frames, uint8_t loopBack, uint16_t w, uint16_t h, uint8_t colour, int16_t hotX,
                         int16_t hotY)
{
    std::vector<IndexedPicture> pictures;
    for (int i = 0; i < frames; ++i) {
        IndexedPicture p = SolidPicture(w, h, colour);
        // Frame i carries its number in its top-left pixel.
        p.pixels[0] = uint8_t(1 + i);
        pictures.push_back(p);
    }
    AnimEncodeOptions options;
    options.rate = 100;
    options.loopBack = loopBack;
    options.hotX = hotX;
    options.hotY = hotY;
    return MustEncode(EncodeAnimation(pictures, options));
}

// Slot i gets a picture of colour kIconColourBase + i. Slot 0 is 24 x 24 and every other slot is
// 12 x 12, each with its hot spot at its centre. The empty name in slot 1 gets no picture.
const char* const kIconNames[19] = {
    "CmdCell",     "",           "CmdMove",    "CmdSplit",     "StateAtk",   "CmdAtkCatap", "CmdAtkTreb",
    "CmdAtkRtDn",  "CmdAtkLfDn", "CmdAtkRt",   "CmdAtkLf",     "CmdAtkRtUp", "CmdAtkLfUp",  "CmdRngAtk",
    "CmdRngAtkHf", "CmdJoin",    "StateGuard", "StateEndTurn", "StateInfo",
};

}  // namespace

Sides::Sides()
{
    ShowOnScreen(attacker, defender, params);
}

void BattleScreenRig::SetUp()
{
    UiRig::SetUp();
    SetShippedBattleRules();
    PackWriter pack(100);
    const std::string b = "Images/Battle/";
    // An ASSERT inside this void lambda returns only from the lambda, so a failed AddFile records
    // the failure and SetUp carries on with the next file.
    auto add = [&](const std::string& path, const char* type, std::vector<uint8_t> bytes) {
        ASSERT_TRUE(pack.AddFile(path, type, std::move(bytes))) << path;
    };
    // Cells are hot-spotted at their centre (16, 16); the terrain tiles and the top pictures keep
    // the default corner.
    add(b + "cell", "img", Img(SolidPicture(32, 32, kCellColour), 16, 16));
    add(b + "cell_sel", "img", Img(SolidPicture(32, 32, kCellSelColour), 16, 16));
    add(b + "grass", "img", Img(SolidPicture(16, 16, kGrassColour)));
    add(b + "masonry", "img", Img(SolidPicture(16, 16, kMasonryColour)));
    add(b + "topimg", "img", Img(SolidPicture(240, 40, kTopColour)));
    add(b + "TopImg1", "img", Img(SolidPicture(240, 40, kTop1Colour)));
    add(b + "moat", "img", Img(SolidPicture(8, 8, kMoatColour), 4, 4));
    add(b + "pointer", "ani", Ani(2, 0, 6, 4, 60, 3, 4));
    for (int i = 0; i < 19; ++i) {
        if (kIconNames[i][0] == '\0')
            continue;
        const uint16_t size = i == 0 ? 24 : 12;
        add(b + kIconNames[i], "img",
            Img(SolidPicture(size, size, uint8_t(kIconColourBase + i)), size / 2, size / 2));
    }
    // The two sides' rims differ in width, 2 pixels on the left set and 1 on the right, so a
    // measured plate shows which set drew it.
    add(b + "LNumBorderL", "img", Img(SolidPicture(2, 5, kLeftBorderColour)));
    add(b + "LNumBorderR", "img", Img(SolidPicture(2, 5, kRightBorderColour)));
    add(b + "RNumBorderL", "img", Img(SolidPicture(1, 5, kLeftBorderColour)));
    add(b + "RNumBorderR", "img", Img(SolidPicture(1, 5, kRightBorderColour)));
    // Digit widths cycle through 3, 4 and 5 (digit 7 is 3 + 7 % 3 = 4 wide). Colours are 100 + d
    // on the left set and 130 + d on the right, so right 7 is colour 137.
    for (int d = 0; d < 10; ++d) {
        add(b + "LNum" + char('0' + d), "img",
            Img(SolidPicture(uint16_t(DigitWidth(d)), 5, uint8_t(kLeftDigitBase + d))));
        add(b + "RNum" + char('0' + d), "img",
            Img(SolidPicture(uint16_t(DigitWidth(d)), 5, uint8_t(kRightDigitBase + d))));
    }
    add(b + "LNumK", "img", Img(SolidPicture(kThousandsWidth, 5, kLeftThousandsColour)));
    add(b + "RNumK", "img", Img(SolidPicture(kThousandsWidth, 5, kRightThousandsColour)));

    static const char* const kSquadAnimations[] = {
        "idle_lf",         "idle_rt",         "move_lf",         "move_rt",         "melatk_beg_lf",
        "melatk_beg_lfup", "melatk_beg_lfdn", "melatk_beg_rt",   "melatk_beg_rtup", "melatk_beg_rtdn",
        "melatk_end_lf",   "melatk_end_lfup", "melatk_end_lfdn", "melatk_end_rt",   "melatk_end_rtup",
        "melatk_end_rtdn", "rngatk_beg_lf",   "rngatk_beg_rt",   "rngatk_end_lf",   "rngatk_end_rt",
        "wkick_lf",        "wkick_lfup",      "wkick_lfdn",      "wkick_rt",        "wkick_rtup",
        "wkick_rtdn",      "kick_lf",         "kick_lfup",       "kick_lfdn",       "kick_rt",
        "kick_rtup",       "kick_rtdn",       "dth_lf",          "dth_rt"};
    const std::string sword = "Objects/Units/Sword/";
    for (const char* name : kSquadAnimations) {
        // rfind at position 0 is a prefix test: only names beginning with "idle" or "move" loop.
        const bool loop = std::string(name).rfind("idle", 0) == 0 || std::string(name).rfind("move", 0) == 0;
        add(sword + name, "ani", Ani(3, loop ? 0 : 255, 8, 28, kUnitShade, 4, 24));
    }
    for (const char* name :
         {"idle", "move", "melatk_beg", "melatk_end", "rngatk_beg", "rngatk_end", "wkick", "kick", "dth"})
        add(sword + name, "wav", ToneWav(50));
    const std::string bow = "Objects/Units/Bow/";
    for (const char* name : {"idle_lf", "idle_rt", "move_lf", "move_rt"})
        add(bow + name, "ani", Ani(2, 0, 8, 12, kUnitShade, 4, 10));
    for (const char* name : {"dth_lf", "dth_rt"})
        add(bow + name, "ani", Ani(2, 255, 8, 12, kUnitShade, 4, 10));
    for (const char* name : {"miss_lf", "miss_lfup", "miss_lfdn", "miss_rt", "miss_rtup", "miss_rtdn"})
        add(bow + name, "ani", Ani(2, 0, 3, 3, 62, 1, 1));
    add(bow + "miss_expl", "ani", Ani(2, 255, 5, 5, 63, 2, 2));
    add("Objects/Units/Axe/idle_lf", "ani", Ani(1, 255, 8, 12, kUnitShade, 4, 10));
    add("Objects/Units/Axe/idle_rt", "ani", Ani(1, 255, 8, 12, kUnitShade, 4, 10));

    add("Objects/Battle/Trebuchet/idle", "ani", Ani(1, 255, 12, 12, 64, 0, 0));
    add("Objects/Battle/Trebuchet/kicked", "ani", Ani(2, 255, 12, 12, 65, 0, 0));
    std::vector<Rgb> palette(256);
    for (int i = 0; i < 256; ++i)
        palette[size_t(i)] = Rgb{uint8_t(i), uint8_t(i), uint8_t(i)};
    add("Palettes/BattleTopImg1", "pal", MustEncode(EncodePalette(palette)));
    add("Palettes/BattleSiege", "pal", MustEncode(EncodePalette(palette)));
    // Each entry encodes its own index: entry i is (i / 18, i % 18, 7). For example, kUnitShade
    // 221 becomes (12, 5, 7), the sixth shade of the thirteenth 18-entry run.
    std::vector<Rgb> units(256);
    for (int i = 0; i < 256; ++i)
        units[size_t(i)] = Rgb{uint8_t(i / 18), uint8_t(i % 18), 7};
    add("Palettes/BattleUnits", "pal", MustEncode(EncodePalette(units)));
    ASSERT_TRUE(
        pack.AddText("Locale/locale", "txt",
                     "PrepareBtl=deploy\r\nBtlPlacTA=placing\r\nBtlTurnTA=turn\r\nBtlPlacM=go %s\r\n"));
    // Called before AddPack and Mount, so a subclass's files go into the same mounted pack.
    AddExtraResources(pack);
    m_data.AddPack("battle", pack);
    ASSERT_TRUE(m_data.Mount());
    // These managers start only after the pack is mounted.
    ASSERT_TRUE(CPathMgr::Init());
    ASSERT_TRUE(CUIMgr::Init());
    m_font = MustEncode(EncodeFont(PatternFont(10, 'a', 26, 6, 1)));
    FontData font;
    ASSERT_TRUE(font.Assign(m_font.data(), uint32_t(m_font.size())));
    // The font list is cleared first, so the pattern font is the only one registered.
    ClearFontList();
    RegisterFont(font);

    m_types.emplace();
    m_sword = m_types->sword;
    m_bow = m_types->bow;
    m_axe = m_types->axe;
    // Shut down here, as in TearDown, so that each test begins with the animation cache manager
    // not running.
    CBatlAniCacheMgr::Shutdown();
}

void BattleScreenRig::TearDown()
{
    // Stops in the reverse of SetUp's order before the UI rig itself is torn down.
    CBatlAniCacheMgr::Shutdown();
    m_types.reset();
    ClearFontList();
    CUIMgr::Shutdown();
    CPathMgr::Shutdown();
    UiRig::TearDown();
}

uint8_t BattleScreenRig::Pixel(int x, int y) const
{
    // With no display surface or no screen context this returns 0, which is the same value as a
    // pixel of colour 0.
    CDrawContext* screen = GetDisplaySurface() ? GetDisplaySurface()->ScreenContext() : nullptr;
    return screen ? *screen->Surface().At(x, y) : 0;
}

uint8_t BattleScreenRig::At(const CDrawContext& dc, int x, int y)
{
    return *dc.Surface().At(x, y);
}

}  // namespace battlescreen_test
