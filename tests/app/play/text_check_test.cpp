// The drawn-text check of the person's rig held against texts whose faults
// are known: a dialog built here over the title screen, with one line that
// touches its frame, one under its title ribbon, one cut by its own window
// and one that keeps clear of them all. The check names each fault on the
// line that has it, and nothing on the clean line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/font.h"
#include "tests/app/play/person_rig.h"
#include "ui/composite_wnd.h"
#include "ui/frame_wnd.h"
#include "ui/window.h"
#include "ui/window_mgr.h"

namespace play_test {
namespace {

// A line of text drawn at its window's corner, in the light ink the
// dialogs' labels use, whatever room the window has for it.
class LineWnd : public CWindow {
public:
    LineWnd(CWindow* parent, const PackedRect& rect, const char* text)
        : CWindow(parent, UndefinedRect, CStr(), false), m_line(text)
    {
        SetFlag(WndSeeThrough, true);
        SetRect(rect, false);
        Show(true, false);
    }
    ~LineWnd() override { PrepareDestroy(); }
    void* QueryInterface(int32_t id) override
    {
        return id == IidWindowCanvas ? &m_canvas : CWindow::QueryInterface(id);
    }
    void OnSize() override
    {
        CWindow::OnSize();
        m_canvas.Attach(this);
    }
    void Paint(const PackedRect& rect) override
    {
        if (!m_canvas.IsBound() || !m_canvas.PushClip(rect))
            return;
        DrawText(m_canvas, 0, 0, m_line, kInk, 0, true, SelectFont(0));
        m_canvas.PopClip();
    }
    static constexpr uint8_t kInk = 15;

private:
    CWindowCanvas m_canvas;
    CStr m_line;
};

using TextCheckTest = PersonRig;

TEST_P(TextCheckTest, EachKnownFaultIsNamedOnItsLineAndACleanLinePasses)
{
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(WaitFor("/Main/MainMenu/Map")) << Describe();

    // A dialog of the game's own skin, with a title, in the screen's middle.
    auto* dialog = new CFrameWnd(nullptr, CStr(), false);
    dialog->SetSkin(CStr("Dialog"), false);
    dialog->titleColour = 15;
    dialog->SetText(CStr("Checked"), false);
    const int w = Size().width, h = Size().height;
    dialog->SetRect(PackedRect(int16_t(w / 8), int16_t(h / 8), int16_t(w - w / 8), int16_t(h - h / 8)),
                    false);
    ASSERT_GT(dialog->TitleRect().Height(), 0) << "the skin has a title ribbon";
    const PackedRect client = dialog->ClientRect();
    const int cw = client.Width();
    const int line = SelectFont(0).Height();
    const int16_t m = int16_t(line);
    // Rows two lines apart, a line in from the client's sides unless a case asks otherwise.
    auto row = [&](int n, int16_t left, int16_t right) {
        return PackedRect(left, int16_t(n * 2 * line), right, int16_t(n * 2 * line + line - 1));
    };
    const struct Case {
        const char* text;
        PackedRect rect;    // in the dialog's client
        const char* fault;  // the start of the fault named; empty for none
    } cases[] = {
        // Flush against the client's left edge, which the border lies along.
        {"Touching the border", row(2, 0, int16_t(cw - m)), "touches the frame of"},
        // Half a line up into the ribbon, in the client's middle.
        {"Under the ribbon",
         PackedRect(int16_t(cw / 4), int16_t(-line / 2), int16_t(cw - cw / 4), int16_t(line - 1 - line / 2)),
         "touches the title ribbon of"},
        // Longer than the window it is drawn in.
        {"Cut short by its own window", row(4, m, int16_t(m + 3 * line)), "drawn beyond its window"},
        {"Clear of every edge", row(6, m, int16_t(cw - m)), ""},
    };
    for (const Case& c : cases)
        new LineWnd(dialog, c.rect, c.text);
    dialog->Show(true, true);
    Look("known_faults");

    for (const Case& c : cases) {
        std::vector<std::string> named;
        for (const TextFault& f : TextFaults())
            if (f.text == c.text)
                named.push_back(f.fault);
        if (*c.fault == '\0') {
            EXPECT_TRUE(named.empty()) << c.text << ": " << Describe(TextFaults());
            continue;
        }
        // That fault alone: each line has only the one it was placed for.
        ASSERT_EQ(named.size(), 1u) << c.text << ":\n" << Describe(TextFaults());
        EXPECT_EQ(named.front().rfind(c.fault, 0), 0u) << c.text << ": " << named.front();
    }
    delete dialog;
    Frames(2);
}

INSTANTIATE_TEST_SUITE_P(Screens, TextCheckTest, ::testing::ValuesIn(kSizes), SizeName);

}  // namespace
}  // namespace play_test
