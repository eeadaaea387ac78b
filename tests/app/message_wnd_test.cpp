// The message box: its results by button mode (tapped as a user would, in a
// modal run and shown without one), its size rules against the layout
// node's four values, its title and sound names.

#include "ui/message_wnd.h"

#include <gtest/gtest.h>

#include "tests/app/shell_rig.h"

namespace {

using shell_test::ShellRig;

// Tests make boxes through Make so that TearDown can delete whichever box a test left behind. A
// test that deletes a box itself must set m_box back to null, or TearDown would delete it a second
// time.
class MessageWndTest : public ShellRig {
protected:
    CMessageWnd* Make()
    {
        // The box has no parent window. Each test deletes it itself, or leaves it in m_box for
        // TearDown, and Make does not delete an earlier box.
        m_box = new CMessageWnd(nullptr);
        return m_box;
    }
    void TearDown() override
    {
        // Deleting a null pointer does nothing, so the cases that already deleted their box and
        // cleared m_box pass through here safely.
        delete m_box;
        m_box = nullptr;
        ShellRig::TearDown();
    }
    CMessageWnd* m_box = nullptr;
};

TEST_F(MessageWndTest, ButtonsGiveTheResultsOfTheirModeInAModalRun)
{
    // Each case names a button mode, which of the two buttons the script taps, and the modal
    // result that tap must leave. For example, MessageQuestion with Cancel tapped leaves
    // MessageResultNo.
    struct Case {
        uint32_t mode;
        bool tapOk;  // else Cancel
        uint16_t result;
    } cases[] = {
        {MessageOk, true, MessageResultOk},
        {MessageOkCancel, true, MessageResultOk},
        {MessageOkCancel, false, MessageResultCancel},
        {MessageQuestion, true, MessageResultYes},
        {MessageQuestion, false, MessageResultNo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.tapOk ? " ok" : " cancel"));
        CMessageWnd* box = Make();
        // The tap runs as a script step inside the modal run that Setup starts when its last
        // argument is true, so the box is on screen when it is tapped. The step captures box and c
        // by value.
        Script({[this, box, c] { TapOn(c.tapOk ? box->OkButton() : box->CancelButton()); }});
        box->Setup(CStr("Are you sure?"), CStr("BoxTitle"), c.mode, CStr(), true);
        EXPECT_EQ(QuitFlag, 0) << "the tap ended the run, not the script";
        EXPECT_EQ(box->ModalResult(), c.result);
        EXPECT_FALSE(box->IsVisible());
        delete box;
        m_box = nullptr;
        // QuitFlag is cleared after every case so that a value left by one run cannot end the next
        // case's run.
        QuitFlag = 0;
    }
}

TEST_F(MessageWndTest, WhichButtonsShowAndWhatATapOnTheTextDoes)
{
    // For each mode, the case says whether OK and Cancel are visible and whether a tap on the text
    // closes the box. Only MessageTapToClose closes on such a tap.
    struct Case {
        uint32_t mode;
        bool ok, cancel;
        bool tapOnTextCloses;
    } cases[] = {
        {MessageTapToClose, false, false, true}, {MessageOk, true, false, false},
        {MessageOkCancel, true, true, false},    {MessageQuestion, true, true, false},
        {MessageNoButtons, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        CMessageWnd* box = Make();
        box->Setup(CStr("Some words here"), CStr("BoxTitle"), c.mode, CStr(), false);
        ASSERT_TRUE(box->IsVisible());
        EXPECT_EQ(box->OkButton()->IsVisible(), c.ok);
        EXPECT_EQ(box->CancelButton()->IsVisible(), c.cancel);
        TapOn(box->TextWindow());
        EXPECT_EQ(!box->IsVisible(), c.tapOnTextCloses);
        // A box closed by the tap reports MessageResultOk. A box still shown keeps ResultNone,
        // because no button was tapped.
        EXPECT_EQ(box->ModalResult(), c.tapOnTextCloses ? uint16_t(MessageResultOk) : uint16_t(ResultNone));
        delete box;
        m_box = nullptr;
    }
}

TEST_F(MessageWndTest, ModeZeroClosesOnATapOnTheFrameAsWell)
{
    CMessageWnd* box = Make();
    box->Setup(CStr("Tap me"), CStr("BoxTitle"), MessageTapToClose, CStr(), false);
    const PackedRect& r = box->GetNode()->screenRect;
    // One pixel in from the bottom-left corner of the box's screen rectangle lands on the frame
    // and not on the text window.
    Tap(r.Left() + 1, r.Bottom() - 1);  // the frame's border, outside the text
    EXPECT_FALSE(box->IsVisible());
    EXPECT_EQ(box->ModalResult(), MessageResultOk);
}

TEST_F(MessageWndTest, BoxSizeFollowsTheLayoutValuesAndTheTitle)
{
    struct Case {
        const char* tree;
        const char* title;
        uint32_t mode;
        // The four values come from the loaded layout node: the minimum text width and height, and
        // the range the button width is clamped to.
        int minTextWidth, minTextHeight, minButton, maxButton;
    } cases[] = {
        {"main", "BoxTitle", MessageOk, 150, 50, 70, 120},
        {"main", "Hi", MessageOkCancel, 150, 50, 70, 120},
        {"wide", "Hi", MessageOk, 400, 50, 70, 120},
        {"narrow", "Hi", MessageOkCancel, 150, 50, 90, 100},
        {"bare", "Hi", MessageOk, 150, 50, 70, 120},  // the defaults
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tree);
        // A different UI tree is loaded before each box is made, because the box already answers
        // MinTextWidth and MaxButtonWidth before Setup. The "bare" tree gives the defaults 150,
        // 50, 70 and 120.
        ASSERT_TRUE(CUIMgr::LoadUiTree(c.tree));
        CMessageWnd* box = Make();
        EXPECT_EQ(box->MinTextWidth(), c.minTextWidth);
        EXPECT_EQ(box->MaxButtonWidth(), c.maxButton);
        box->Setup(CStr("Word"), CStr(c.title), c.mode, CStr(), false);
        const int textWidth = box->TextWindow()->Width();
        const int textHeight = box->TextWindow()->Height();
        // The client is one wider than the minimum: its right edge is the width.
        EXPECT_GE(textWidth, c.minTextWidth);
        EXPECT_GE(textHeight, c.minTextHeight);
        EXPECT_GE(textWidth, box->TitleRect().Width() + 10);
        const int clientWidth = box->ClientRect().Width();
        // The button width is a third of the client width, clamped to the range. A client 240 wide
        // gives 80 under "main" (70 to 120), but under "narrow" the 80 is raised to 90; a client
        // 400 wide gives 133, which "main" cuts to 120.
        const int expected = std::min(std::max(clientWidth / 3, c.minButton), c.maxButton);
        EXPECT_EQ(box->OkButton()->Width(), expected);
        if (c.mode == MessageOkCancel) {
            EXPECT_EQ(box->CancelButton()->Width(), expected);
            // Equal gaps left, between and right.
            const int gap = (clientWidth - 2 * expected) / 3;
            EXPECT_EQ(box->OkButton()->WindowRect().Left() - box->ClientRect().Left(), gap);
            EXPECT_EQ(box->ClientRect().Right() - box->CancelButton()->WindowRect().Right(), gap);
        } else {
            const int left = box->OkButton()->WindowRect().Left() - box->ClientRect().Left();
            EXPECT_EQ(left, (clientWidth - expected) / 2) << "centred";
        }
        // Centred on the screen.
        const PackedRect& r = box->WindowRect();
        // Left plus Right is 239, within one, only when the box's middle lies at the middle of
        // columns 0 to 239.
        EXPECT_LE(std::abs((r.Left() + r.Right()) - 239), 1);
        delete box;
        m_box = nullptr;
    }
}

TEST_F(MessageWndTest, TitleIsALocaleKeyOrPlainTextAndTheSoundNameIsCompleted)
{
    // A title that is a locale key shows its text, and any other title shows as given. A bare
    // sound name gets "/Sounds/" in front, a name that already has it is kept, and an empty name
    // stays empty.
    struct Case {
        const char* title;
        const char* shown;
        const char* sound;
        const char* soundPath;
    } cases[] = {
        {"BoxTitle", "A title of some length", "new_turn", "/Sounds/new_turn"},
        {"Not a key", "Not a key", "/Sounds/msg_info", "/Sounds/msg_info"},
        {"ShortT", "Hi", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        CMessageWnd* box = Make();
        box->Setup(CStr("Text"), CStr(c.title), MessageOk, CStr(c.sound), false);
        EXPECT_STREQ(box->Text().Chars(), c.shown);
        EXPECT_STREQ(box->SoundPath().Chars(), c.soundPath);
        // The title colour is 15 in every case, whichever title or sound is given.
        EXPECT_EQ(box->titleColour, 15);
        delete box;
        m_box = nullptr;
    }
}

TEST_F(MessageWndTest, MoreLinesMakeATallerBox)
{
    CMessageWnd* box = Make();
    box->Setup(CStr(shell_test::Lines(3).c_str()), CStr("ShortT"), MessageOk, CStr(), false);
    const int shortHeight = box->TextWindow()->Height();
    // The client's bottom edge is the height, so it is one row taller.
    EXPECT_EQ(shortHeight, 51) << "three lines of 10 fit the minimum height";
    delete box;
    box = Make();
    // Twelve lines of 10 rows make 120 rows, more than the minimum of 50, so the height follows
    // the lines: 12 × 10 + 1 = 121.
    box->Setup(CStr(shell_test::Lines(12).c_str()), CStr("ShortT"), MessageOk, CStr(), false);
    EXPECT_EQ(box->TextWindow()->Height(), 121) << "twelve lines of 10";
}

TEST_F(MessageWndTest, QuittingEndsAModalBoxWith255)
{
    CMessageWnd* box = Make();
    Script({});  // the first frame quits
    // Because the script is empty, the modal run in Setup ends on the quit at the first frame.
    box->Setup(CStr("Waiting"), CStr("ShortT"), MessageOkCancel, CStr(), true);
    EXPECT_EQ(box->ModalResult(), 0) << "no button wrote a result";
    // RunModal on the same box while the quit is still pending reports ResultQuit, which is 255.
    EXPECT_EQ(RunModal(box), uint16_t(ResultQuit)) << "a run while quitting reports the quit";
}

}  // namespace

namespace {

TEST_F(MessageWndTest, ABoxReusedForModeFourIgnoresTapsLeftFromModeZero)
{
    CMessageWnd* box = Make();
    box->Setup(CStr("Tap me"), CStr("ShortT"), MessageTapToClose, CStr(), false);
    TapOn(box->TextWindow());
    ASSERT_FALSE(box->IsVisible());
    // The result left by the mode-0 tap is cleared, so the later check for 0 shows that the mode-4
    // tap wrote nothing.
    box->SetModalResult(0);
    box->Setup(CStr("Please wait"), CStr("ShortT"), MessageNoButtons, CStr(), false);
    TapOn(box->TextWindow());
    EXPECT_TRUE(box->IsVisible()) << "only the program closes a mode-4 box";
    EXPECT_EQ(box->ModalResult(), 0);
    // Close is the way the program ends a mode-4 box, since taps do not end it.
    box->Close();
    EXPECT_FALSE(box->IsVisible());
}

}  // namespace
