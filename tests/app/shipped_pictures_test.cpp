// The pictures the build paints into the packs: every one of them, at both
// screen sizes, shows something. A picture that the art generator left
// without a coloured pixel (a knob, a marker, a button face) draws as
// nothing, and the control it stands for is lost on the screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/image_data.h"
#include "core/image_rows.h"
#include "core/pack_format.h"
#include "core/raster.h"
#include "core/resource_mgr.h"
#include "tests/support/build_folder.h"
#include "tests/support/fixture_packs.h"

namespace {

using pack_format::kFolderType;
using pack_format::kImageType;

// Every picture below a folder of the mounted packs, by its full path.
void WalkPictures(const std::string& folder, std::vector<std::string>& out)
{
    std::vector<CStr> names;
    CResourceMgr::ListFolder(folder.c_str(), "", kImageType, names);
    for (const CStr& name : names)
        out.push_back(folder + "/" + name.Chars());
    std::vector<CStr> folders;
    CResourceMgr::ListFolder(folder.c_str(), "", kFolderType, folders);
    for (const CStr& name : folders)
        WalkPictures(folder + "/" + name.Chars(), out);
}

// Pixels of the picture's drawn block that are not colour 0, up to `enough`.
int ColouredPixels(const ImageData& image, int enough)
{
    int found = 0;
    for (int y = image.BlockY(); y < image.BlockY() + image.BlockHeight() && found < enough; ++y)
        for (int x = image.BlockX(); x < image.BlockX() + image.BlockWidth() && found < enough; ++x)
            found += ImageHitTest(x, y, image) != 0 ? 1 : 0;
    return found;
}

class ShippedPicturesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CResourceMgr::InitFromFolder(TestDataFolder().c_str())); }
    void TearDown() override { CResourceMgr::Shutdown(); }

    FixtureData m_log;  // keeps the mount's log out of the build's data folder
};

TEST_F(ShippedPicturesTest, EveryPictureShowsAColouredPixel)
{
    std::vector<std::string> pictures;
    WalkPictures("", pictures);
    ASSERT_GT(pictures.size(), 500u);
    int knobs = 0;
    for (const std::string& path : pictures) {
        ImageData image;
        ASSERT_TRUE(LoadImage(path.c_str(), image)) << path;
        EXPECT_GT(ColouredPixels(image, 1), 0) << path << " draws nothing";
        knobs += path.find("/Btn_Vert/") != std::string::npos ? 1 : 0;
    }
    // The scroll bars' knobs, painted as discs alone, are among them.
    EXPECT_GT(knobs, 0);
}

}  // namespace
