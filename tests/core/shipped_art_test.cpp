// The art the build generates, read back from the built packs through the
// game's own loaders: what the application and the screens rely on is there
// and usable.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/font.h"
#include "core/raster.h"
#include "core/resource_mgr.h"
#include "core/sound_data.h"
#include "tests/support/build_folder.h"

namespace {

class ShippedArt : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CResourceMgr::InitFromFolder(TestDataFolder().c_str())); }
    void TearDown() override
    {
        SetPaletteList({});
        CResourceMgr::Shutdown();
    }
};

TEST_F(ShippedArt, PaletteListNamesFullPalettes)
{
    PaletteTable table;
    ASSERT_TRUE(CResourceMgr::LoadPaletteTable("/Palettes/pallist", table));
    ASSERT_GE(table.count, 1);
    SetPaletteList({table.data, table.count});
    InitRasterOps();
    for (uint8_t id = 0; id < table.count; ++id) {
        SelectPalette(id);
        EXPECT_EQ(CurrentPaletteId(), id);
    }
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(table.data), 4), "base");
}

// The rows of a glyph as drawn: only the columns its advance covers.
std::vector<uint32_t> Ink(const GlyphView& glyph)
{
    const int columns = glyph.DrawableColumns();
    const uint32_t mask = columns >= 32 ? ~0u : (1u << columns) - 1;
    std::vector<uint32_t> rows;
    for (int y = 0; y < glyph.height; ++y)
        rows.push_back(glyph.Row(y) & mask);
    return rows;
}

bool HasInk(const GlyphView& glyph)
{
    const std::vector<uint32_t> rows = Ink(glyph);
    return std::any_of(rows.begin(), rows.end(), [](uint32_t row) { return row != 0; });
}

TEST_F(ShippedArt, FontsDrawTheTextsTheGameShows)
{
    // Each size's fonts: the small screen's, and the large skin's own.
    for (const std::string folder : {"/Locale/Fonts/", "/Skin480/Locale/Fonts/"}) {
        SCOPED_TRACE(folder);
        uint8_t previousHeight = 255;
        for (const char* name : {"font", "smallnum", "smallestnum"}) {
            FontData font;
            ASSERT_TRUE(LoadFont((folder + name).c_str(), font)) << name;
            EXPECT_LT(font.Height(), previousHeight) << name << " is smaller than the one before";
            previousHeight = font.Height();
            EXPECT_GT(MeasureTextWidth("1234567890", 10, font), 10) << name;
            // What the number fonts show: figures, signs, and the K and M
            // of large amounts written short ("67M", "131K").
            for (const char c : std::string("!%()+,-./0123456789:KM"))
                EXPECT_TRUE(HasInk(font.GetGlyph(static_cast<uint8_t>(c))))
                    << name << " draws " << c << " blank";
            // A letter drawn as a figure would read as a wrong amount.
            for (const char letter : {'K', 'M'})
                for (char digit = '0'; digit <= '9'; ++digit)
                    EXPECT_NE(Ink(font.GetGlyph(static_cast<uint8_t>(letter))),
                              Ink(font.GetGlyph(static_cast<uint8_t>(digit))))
                        << name << " draws " << letter << " as " << digit;
        }
        FontData font;
        ASSERT_TRUE(LoadFont((folder + "font").c_str(), font));
        EXPECT_GT(font.GetGlyph(0x20).width, 0) << "space";
        for (int c = 0x21; c <= 0x7E; ++c)
            EXPECT_TRUE(HasInk(font.GetGlyph(static_cast<uint8_t>(c))))
                << "font draws " << char(c) << " blank";
        EXPECT_TRUE(HasInk(font.GetGlyph(0xB0))) << "degree sign";
        EXPECT_EQ(MeasureTextWidth("A\r\nB", 4, font), MeasureTextWidth("AB", 2, font))
            << "line breaks are blank";
    }
}

TEST_F(ShippedArt, MessageSoundsArePlayable)
{
    for (const char* name : {"/Sounds/msg_info", "/Sounds/msg_qst", "/Sounds/msg_good", "/Sounds/msg_bad"}) {
        SoundData sound;
        ASSERT_TRUE(LoadSound(name, sound)) << name;
        EXPECT_GT(sound.length, 1000u) << name;
        EXPECT_EQ(sound.Format().bitsPerSample, 16) << name;
    }
}

TEST_F(ShippedArt, TestPicturesLoad)
{
    ImageData image;
    AnimData anim;
    EXPECT_TRUE(LoadImage("/Images/checker", image));
    ASSERT_TRUE(LoadImage("/Images/diamond", image));
    EXPECT_TRUE(image.Flags() & kImageTransparent);
    EXPECT_EQ(image.HotX(), 10);
    ASSERT_TRUE(LoadImage("/Images/strip", image));
    EXPECT_TRUE(image.WideLengths());
    EXPECT_TRUE(LoadAnimation("/Ani/pulse", anim));
    EXPECT_EQ(anim.FrameCount(), 4);
}

}  // namespace
