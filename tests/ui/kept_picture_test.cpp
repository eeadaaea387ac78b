// A picture a window keeps on the screen: only another window's repaint that
// meets it voids it.
#include "ui/kept_picture.h"

#include <functional>
#include <memory>

#include "tests/support/screen/ui_rig.h"

namespace {

using ui_test::JournalWnd;
using ui_test::UiRig;

class KeptPictureTest : public UiRig {};

TEST_F(KeptPictureTest, OnlyAnotherWindowsRepaintOverItVoidsIt)
{
    struct Case {
        const char* what;
        // other is handed in so that a window a case creates outlives the lambda and stays shown
        // until the check below.
        std::function<void(JournalWnd& parent, JournalWnd& keeper, std::unique_ptr<JournalWnd>& other)> act;
        bool held;
    };
    const Case cases[] = {
        {"its own repaint", [](JournalWnd&, JournalWnd& keeper, auto&) { keeper.Invalidate(); }, true},
        {"its parent's repaint beside it",
         [](JournalWnd& parent, JournalWnd&, auto&) { parent.Invalidate(PackedRect(70, 70, 89, 89), true); },
         true},
        {"its parent's repaint of a corner of it",
         [](JournalWnd& parent, JournalWnd&, auto&) { parent.Invalidate(PackedRect(0, 0, 19, 19), true); },
         false},
        {"a window shown over a corner of it",
         [this](JournalWnd&, JournalWnd&, auto& other) {
             // Covers 50..69 on both axes, which meets the keeper's 10..59 in its lower-right
             // corner, 50..59.
             other = std::make_unique<JournalWnd>(&m_journal, "over", nullptr, PackedRect(50, 50, 69, 69));
         },
         false},
        {"a window shown beside it",
         [this](JournalWnd&, JournalWnd&, auto& other) {
             // Starts at 70, past the keeper's right and bottom edges at 59, so nothing of it
             // meets the picture.
             other = std::make_unique<JournalWnd>(&m_journal, "beside", nullptr, PackedRect(70, 70, 89, 89));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JournalWnd parent(&m_journal, "parent", nullptr, PackedRect(0, 0, 99, 99));
        JournalWnd keeper(&m_journal, "keeper", &parent, PackedRect(10, 10, 59, 59));
        // Events queued by creating the two windows are handled before the picture is kept, so
        // only what the case does afterwards is judged.
        CWindowMgr::ProcessEvents();
        CKeptPicture picture(&keeper);
        const PackedRect area = keeper.GetNode()->screenRect;
        picture.Keep(area);
        std::unique_ptr<JournalWnd> other;
        c.act(parent, keeper, other);
        // The case's repaints and newly shown windows reach the picture only when events are
        // handled, so this must come before HeldAt.
        CWindowMgr::ProcessEvents();
        EXPECT_EQ(picture.HeldAt(area), c.held);
    }
}

}  // namespace
