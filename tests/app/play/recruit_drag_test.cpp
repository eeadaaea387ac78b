// A person drags the recruit count: the stylus down on the scroller's thumb,
// moved to the right, lifted. While it moves, the count beside the scroller
// follows it and nothing is paid; when it lets go, the count shown is
// recruited and paid.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "tests/app/play/person_rig.h"
#include "ui/res_wnd.h"
#include "ui/text_element.h"
#include "ui/window.h"

namespace play_test {
namespace {

class RecruitDragTest : public PersonRig {
protected:
    std::vector<int> Treasury() const
    {
        std::vector<int> amounts;
        if (auto* res = dynamic_cast<CResWnd*>(Find("RecruitTopPanel/ResTreasury")))
            for (int32_t i = 0; i < res->ItemCount(); ++i)
                amounts.push_back(std::atoi(res->Amount(i)->Text().Chars()));
        return amounts;
    }
    // The first of the count's two numbers: the units the chosen province
    // will hold.
    int Count() const { return std::atoi(TextOf("RecruitActionPanel/LblRecrVal").c_str()); }
    // The part of the scroller between its two step buttons.
    CWindow* Thumb() const
    {
        CWindow* scroller = Find("RecruitActionPanel/ScrRecruit");
        CWindow* less = ScrollerEnd(scroller, false);
        CWindow* more = ScrollerEnd(scroller, true);
        for (CWindow* c = scroller != nullptr ? scroller->GetFirstChild() : nullptr; c != nullptr;
             c = c->GetNextSibling())
            if (c->IsVisible() && c != less && c != more)
                return c;
        return nullptr;
    }
};

TEST_P(RecruitDragTest, TheCountFollowsTheDragAndIsPaidWhenTheStylusLetsGo)
{
    ASSERT_TRUE(StartNewGame());
    for (int frames = 0; frames < kWindowFrames && !Shown("MapTopPanel/BtnRecruit"); ++frames)
        if (!AnswerMessage())
            Frames(1);
    ASSERT_TRUE(Tap("MapTopPanel/BtnRecruit")) << Describe();
    ASSERT_TRUE(WaitFor("RecruitActionPanel/ScrRecruit")) << Describe();
    Look("before");
    CWindow* thumb = Thumb();
    ASSERT_NE(thumb, nullptr) << Describe();
    const std::vector<int> before = Treasury();
    ASSERT_FALSE(before.empty()) << Describe();
    const int start = Count();
    const PackedRect r = thumb->GetNode()->screenRect;
    const int x = (r.Left() + r.Right()) / 2, y = (r.Top() + r.Bottom()) / 2;
    const PackedRect track = Find("RecruitActionPanel/ScrRecruit")->GetNode()->screenRect;

    Send(WM_LBUTTONDOWN, 1, MakePointParam(x, y));
    std::vector<int> counts;
    const int reach = (track.Right() - x) / 2;
    for (int step = 1; step <= 3; ++step) {
        Send(WM_MOUSEMOVE, 1, MakePointParam(x + reach * step / 3, y));
        Frames(1);
        counts.push_back(Count());
        EXPECT_EQ(Treasury(), before) << "paid while the stylus still moves, step " << step;
    }
    Look("dragged");
    EXPECT_GT(counts[0], start) << "the count stood still";
    for (size_t i = 1; i < counts.size(); ++i)
        EXPECT_GT(counts[i], counts[i - 1]) << "the count stood still at step " << i + 1;
    Send(WM_LBUTTONUP, 0, MakePointParam(x + reach, y));
    Frames(2);
    Look("let_go");
    EXPECT_EQ(Count(), counts.back()) << "the count recruited is the one shown";
    const std::vector<int> after = Treasury();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_LT(after[0], before[0]) << "the recruits' gold";
    EXPECT_TRUE(TextFaults().empty()) << Describe(TextFaults());
}

INSTANTIATE_TEST_SUITE_P(Screens, RecruitDragTest, ::testing::ValuesIn(kSizes), SizeName);

}  // namespace
}  // namespace play_test
