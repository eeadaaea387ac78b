// The check of whole figures held against pictures whose faults are known:
// a small picture with clear corners drawn on the screen whole, under a
// clip, past its window's edge, drawn over afterwards, or touched only
// where it is clear. The check counts the picture's own pixels that were
// cut off or covered, and nothing else.

#include "tests/support/screen/whole_figures.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/draw_context.h"
#include "core/image_data.h"
#include "core/raster.h"
#include "tests/core/screen_context_fixture.h"
#include "tests/support/art_fixtures.h"

namespace {

class WholeFiguresTest : public ScreenContextTest {
protected:
    void SetUp() override
    {
        ScreenContextTest::SetUp();
        ImageEncodeOptions options;
        options.transparent = true;
        // Eight pixels of its own; the four corners are clear.
        m_bytes = MustEncode(EncodeImage(PictureFromRows({".11.", "1221", ".11."}), options));
        ASSERT_TRUE(m_image.Assign(m_bytes.data(), static_cast<uint32_t>(m_bytes.size())));
    }

    std::vector<uint8_t> m_bytes;
    ImageData m_image;
};

TEST_F(WholeFiguresTest, OnlyThePicturesOwnPixelsCutOrCoveredCount)
{
    const PackedRect window(100, 50, 139, 59);  // a 40 x 10 window
    struct Case {
        const char* what;
        std::function<void(CDrawContext& screen, CDrawContext& inWindow)> draw;
        int cut, covered;
    } cases[] = {
        {"drawn whole", [&](CDrawContext& s, CDrawContext&) { DrawImage(s, 10, 10, m_image, UndefinedRect); },
         0, 0},
        {"cut by a clip",
         [&](CDrawContext& s, CDrawContext&) {
             s.PushClip(PackedRect(0, 0, 11, 319));
             DrawImage(s, 10, 10, m_image, UndefinedRect);
             s.PopClip();
         },
         4, 0},
        {"past its window's right edge",
         [&](CDrawContext&, CDrawContext& w) { DrawImage(w, 37, 2, m_image, UndefinedRect); }, 1, 0},
        {"painted in two pieces that meet",
         [&](CDrawContext& s, CDrawContext&) {
             s.PushClip(PackedRect(0, 0, 239, 10));
             DrawImage(s, 10, 10, m_image, UndefinedRect);
             s.PopClip();
             s.PushClip(PackedRect(0, 11, 239, 319));
             DrawImage(s, 10, 10, m_image, UndefinedRect);
             s.PopClip();
         },
         0, 0},
        {"its middle row drawn over afterwards",
         [&](CDrawContext& s, CDrawContext&) {
             DrawImage(s, 10, 10, m_image, UndefinedRect);
             FillRect(s, PackedRect(0, 11, 239, 11), 7);
         },
         0, 4},
        {"only its clear corners drawn over",
         [&](CDrawContext& s, CDrawContext&) {
             DrawImage(s, 10, 10, m_image, UndefinedRect);
             FillRect(s, PackedRect(10, 10, 10, 10), 7);
             FillRect(s, PackedRect(13, 12, 13, 12), 7);
         },
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FillRect(Screen(), PackedRect(0, 0, 239, 319), 0);
        CDrawContext inWindow;
        inWindow.AttachTo(Screen(), window);
        screen_check::FigureRecorder recorder;
        c.draw(Screen(), inWindow);
        const std::vector<screen_check::SeenFigure> figures = recorder.FiguresIn(PackedRect(0, 0, 239, 319));
        ASSERT_EQ(figures.size(), 1u);
        EXPECT_EQ(figures[0].opaque, 8);
        EXPECT_EQ(figures[0].cut, c.cut);
        EXPECT_EQ(figures[0].covered, c.covered);
        EXPECT_EQ(figures[0].Whole(), c.cut == 0 && c.covered == 0);
        EXPECT_EQ(screen_check::FigureRecorder::Describe(figures).empty(), figures[0].Whole());
    }
}

TEST_F(WholeFiguresTest, FiguresAreTakenByTheWindowThatDrewThem)
{
    const PackedRect window(100, 50, 139, 59);
    CDrawContext inWindow;
    inWindow.AttachTo(Screen(), window);
    screen_check::FigureRecorder recorder;
    DrawImage(Screen(), 10, 10, m_image, UndefinedRect);
    DrawImage(inWindow, 2, 2, m_image, UndefinedRect);
    // Drawn off the screen, or cut out as a part: no figure of a window.
    CDrawContext offScreen;
    ASSERT_TRUE(offScreen.CreateSurface(40, 10));
    DrawImage(offScreen, 0, 0, m_image, UndefinedRect);
    DrawImage(Screen(), 50, 50, m_image, PackedRect(0, 0, 1, 1));
    const std::vector<screen_check::SeenFigure> inside = recorder.FiguresIn(window);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].picture, PackedRect(102, 52, 105, 54));
    EXPECT_TRUE(inside[0].Whole());
    EXPECT_EQ(recorder.FiguresIn(PackedRect(0, 0, 239, 319)).size(), 2u);

    // A window hanging past the screen's corner draws on what is seen of it,
    // and its figures are found there.
    CDrawContext pastTheEdge;
    pastTheEdge.AttachTo(Screen(), PackedRect(220, 300, 259, 339));
    DrawImage(pastTheEdge, 2, 2, m_image, UndefinedRect);
    const std::vector<screen_check::SeenFigure> corner = recorder.FiguresIn(PackedRect(220, 300, 239, 319));
    ASSERT_EQ(corner.size(), 1u);
    EXPECT_EQ(corner[0].window, PackedRect(220, 300, 239, 319));
    EXPECT_TRUE(corner[0].Whole());
}

}  // namespace
