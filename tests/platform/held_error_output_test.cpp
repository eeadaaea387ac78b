// Standard error held back: what is written there in the span, through stdio
// or straight to the file descriptor as a library may, reaches the terminal
// only when it is let through, after what came before and before what
// comes after.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/held_error_output.h"
#include "tests/platform/error_output_capture.h"

namespace {

using platform_test::ErrorOutputOf;

void WriteBoth(const char* line)
{
    std::fprintf(stderr, "%s by stdio\n", line);
    const std::string raw = std::string(line) + " by write\n";
    EXPECT_EQ(::write(STDERR_FILENO, raw.data(), raw.size()), ssize_t(raw.size()));
}

TEST(HeldErrorOutput, WhatIsHeldIsShownOnlyWhenLetThrough)
{
    const struct {
        const char* name;
        int release;  // -1: destroyed without a release
        const char* shown;
    } cases[] = {
        {"dropped", 0, "before by stdio\nafter by stdio\n"},
        {"shown", 1, "before by stdio\nheld by stdio\nheld by write\nafter by stdio\n"},
        {"never released", -1, "before by stdio\nheld by stdio\nheld by write\nafter by stdio\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string seen = ErrorOutputOf([&] {
            std::fprintf(stderr, "before by stdio\n");
            {
                HeldErrorOutput held;
                ASSERT_TRUE(held.Holding());
                WriteBoth("held");
                if (c.release >= 0) {
                    held.Release(c.release != 0);
                    EXPECT_FALSE(held.Holding());
                    // A second release changes nothing.
                    held.Release(true);
                }
            }
            std::fprintf(stderr, "after by stdio\n");
        });
        EXPECT_EQ(seen, c.shown);
    }
}

}  // namespace
