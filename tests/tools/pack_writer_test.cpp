// The pack writer: the bytes it lays out and what it refuses.
#include <gtest/gtest.h>

#include <random>

#include "core/pack_format.h"
#include "tools/pack/pack_writer.h"

using namespace pack_format;

namespace {

// Reads the stored name of directory entry `index`. Entries sit at fixed `kEntrySize` steps after
// the header. The length comes from `StoredNameLength` with `false`, the plain form, so this
// helper fits only unscrambled images. `index` must be below the entry count, since the vector is
// indexed without a check.
std::string NameAt(const std::vector<uint8_t>& image, uint32_t index)
{
    const uint8_t* entry = &image[kHeaderSize + index * kEntrySize];
    return std::string(reinterpret_cast<const char*>(entry), StoredNameLength(entry, false));
}

// The directory is pre-order, and a folder's step is 1 plus its descendants. Top spans Top, Mid,
// leaf and after, so its step is 4 and lands on "root" at index 4. Mid's step is 2 and lands on
// "after".
TEST(PackWriterTest, DirectoryIsPreOrderWithSubtreeSteps)
{
    PackWriter writer(0x01020304);
    ASSERT_TRUE(writer.AddText("Top/Mid/leaf", "txt", "L"));
    ASSERT_TRUE(writer.AddText("Top/after", "dat", "AB"));
    ASSERT_TRUE(writer.AddText("root", "txt", "R"));
    std::vector<uint8_t> image = writer.Build();
    // The pack's list of its own entries (core/pack_contents.h) ends the
    // root, and its data the pack.
    const size_t listSize = 4 + 5 * 14 + (4 + 8 + 13 + 10 + 5) + 8;
    // The image is the 16-byte header, then six 30-byte entries (five added plus the list), then
    // 1+2+1 data bytes, then the list. The list size counts a 4-byte count and five 14-byte record
    // heads. Its paths are /Top 4, /Top/Mid 8, /Top/Mid/leaf 13, /Top/after 10 and /root 5, plus 8
    // more bytes.
    ASSERT_EQ(image.size(), 16u + 6 * 30 + 4 + listSize);
    EXPECT_EQ(std::string(image.begin(), image.begin() + 8), "QRVKRSRC");
    EXPECT_EQ(ReadU32(&image[8]), 0x01020304u);
    // A plain pack stores its entry count negated; the scrambled test below expects +2 for two
    // entries.
    EXPECT_EQ(static_cast<int32_t>(ReadU32(&image[12])), -6);

    // Holds the expected entry at each directory position. The folder fields are checked only for
    // type "...", and the size only for files.
    struct Row {
        const char* name;
        const char* type;
        uint8_t depth;
        uint16_t children;  // folders
        uint16_t step;      // folders
        uint32_t size;      // files
    } rows[] = {
        {"Top", "...", 1, 2, 4, 0},  {"Mid", "...", 2, 1, 2, 0},
        {"leaf", "txt", 3, 0, 0, 1}, {"after", "dat", 2, 0, 0, 2},
        {"root", "txt", 1, 0, 0, 1}, {"#contents", "lst", 1, 0, 0, uint32_t(listSize)},
    };
    // File data starts right after the directory, at 16 + 180 = 196, in directory order. So leaf
    // is at 196, after at 197, root at 199 and the list at 200.
    uint32_t dataAt = 16 + 6 * 30;
    for (uint32_t i = 0; i < 6; ++i) {
        const uint8_t* e = &image[kHeaderSize + i * kEntrySize];
        EXPECT_EQ(NameAt(image, i), rows[i].name);
        EXPECT_EQ(ReadU32(e + kEntryType), MakeType(rows[i].type)) << i;
        EXPECT_EQ(e[kEntryDepth], rows[i].depth) << i;
        if (std::string(rows[i].type) == "...") {
            EXPECT_EQ(ReadU16(e + kEntryChildCount), rows[i].children) << i;
            EXPECT_EQ(ReadU16(e + kEntryStep), rows[i].step) << i;
            EXPECT_EQ(e[kEntryIsFile], 0);
        } else {
            EXPECT_EQ(ReadU32(e + kEntryOffset), dataAt) << i;
            EXPECT_EQ(ReadU32(e + kEntrySizeField), rows[i].size) << i;
            EXPECT_EQ(e[kEntryIsFile], 1);
            dataAt += rows[i].size;
        }
    }
    // The four data bytes come just before the list, in pre-order: "L", "AB", "R".
    EXPECT_EQ(std::string(image.end() - long(listSize) - 4, image.end() - long(listSize)), "LABR");
    // The list's records: type, checksum, path.
    const uint8_t* list = &image[image.size() - listSize];
    // The count is 5, not 6: the list records every entry but itself.
    EXPECT_EQ(ReadU32(list), 5u);
    EXPECT_EQ(ReadU32(list + 4), kFolderType);
    // In a record, the 16-bit value at byte 12 is the path's length and the path starts at byte
    // 14. Paths begin with '/'.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(list + 4 + 14), ReadU16(list + 4 + 12)), "/Top");
    // An empty message means the image passed validation.
    EXPECT_EQ(ValidateImage(image.data(), image.size()), "");
}

TEST(PackWriterTest, ScrambledEntriesHideNamesAndTypes)
{
    PackWriter writer(9, true);
    ASSERT_TRUE(writer.AddText("Zb", "img", "x"));
    std::vector<uint8_t> image = writer.Build();
    // Unlike the plain pack, the count here is stored as a positive number.
    EXPECT_EQ(static_cast<int32_t>(ReadU32(&image[12])), 2) << "the entry and the pack's list";
    const uint8_t* e = &image[kHeaderSize];
    EXPECT_EQ(e[0], 0);  // 'Z' is the first key byte
    EXPECT_EQ(e[1], 'b' ^ 0x13);
    EXPECT_EQ(e[2], 0);  // the terminator is stored as 0, not scrambled
    EXPECT_EQ(ReadU32(e + kEntryType), MakeType("img") ^ kTypeKey);
    // The first stored byte is 0, yet the length still comes out as 2, so the scrambled length
    // does not stop at the first zero byte.
    EXPECT_EQ(StoredNameLength(e, true), 2u);
}

TEST(PackWriterTest, RefusesWhatTheReaderCannotTake)
{
    struct Case {
        const char* what;
        bool scrambled;
        const char* path;
        const char* type;
        size_t size;
    } cases[] = {
        {"17-character name", false, "ABCDEFGHIJKLMNOPQ", "txt", 1},
        {"17-character folder", false, "ABCDEFGHIJKLMNOPQ/x", "txt", 1},
        {"empty name", false, "Folder/", "txt", 1},
        {"empty folder name", false, "a//b", "txt", 1},
        {"raw text over 65535 bytes", false, "big", "txt", 65536},
        {"raw data over 65535 bytes", false, "big", "dat", 70000},
        {"palette list over 65535 bytes", false, "big", "plt", 65536},
        {"section text over 65535 bytes", false, "big", "zkqd", 65536},
        {"folder type for a file", false, "x", "...", 1},
        {"colon in a name", false, "a:b", "txt", 1},
        {"scrambled name ending in its key byte", true, "abcdefghZ", "txt", 1},
        {"scrambled name that is one key byte", true, "Z", "txt", 1},
        {"the name of the pack's list at the root", false, "#contents", "txt", 1},
        {"the name of the pack's list as a root folder", false, "#CONTENTS/x", "txt", 1},
    };
    // Each case gets a fresh writer, so no earlier entry can cause the refusal.
    for (const auto& c : cases) {
        PackWriter writer(1, c.scrambled);
        EXPECT_FALSE(writer.AddFile(c.path, c.type, std::vector<uint8_t>(c.size, 'x'))) << c.what;
        EXPECT_FALSE(writer.error().empty()) << c.what;
    }
    // These cases share one writer, so the duplicate checks below see the entries added before
    // them.
    PackWriter writer(1);
    // Size limits depend on the type: 70000 bytes are accepted for "img", while "txt" stops at
    // 65535.
    EXPECT_TRUE(writer.AddFile("big", "img", std::vector<uint8_t>(70000, 'x')));  // 32-bit sizes
    EXPECT_TRUE(writer.AddFile("ok", "txt", std::vector<uint8_t>(65535, 'x')));
    EXPECT_FALSE(writer.AddText("OK", "txt", "case-only twin"));  // plain lookups ignore case
    EXPECT_TRUE(writer.AddText("OK", "dat", "another type"));
    EXPECT_FALSE(writer.AddText("ok", "dat", "same name and type"));
    // The list's name is reserved only at the root, and there in any case, as "#CONTENTS/x" above
    // shows.
    EXPECT_TRUE(writer.AddText("Sub/#contents", "txt", "the list's name below the root is free"));
    PackWriter scrambled(1, true);
    // A scrambled writer compares names exactly, so names differing only in case may coexist.
    EXPECT_TRUE(scrambled.AddText("Ok", "txt", "a"));
    EXPECT_TRUE(scrambled.AddText("OK", "txt", "exact names differ"));
}

// "Many" holds 65535 files, so its step would be 65536, past a 16-bit field. Every AddText is
// accepted and only Build refuses. The message names 65534, the most descendants whose step still
// fits.
TEST(PackWriterTest, RefusesTreesBeyondSixteenBitSteps)
{
    PackWriter writer(1);
    for (int i = 0; i < 65535; ++i) {
        ASSERT_TRUE(writer.AddText("Many/" + std::to_string(i), "dat", ""));
    }
    // A failed Build returns an empty image and leaves the reason in error().
    EXPECT_TRUE(writer.Build().empty());
    EXPECT_NE(writer.error().find("65534"), std::string::npos);
}

// Random trees, plain and scrambled, always validate.
TEST(PackWriterTest, RandomTreesAlwaysValidate)
{
    // A fixed seed makes every run build the same trees.
    std::mt19937 random(99);
    for (int round = 0; round < 100; ++round) {
        bool scrambled = round % 2 == 1;
        PackWriter writer(static_cast<uint32_t>(round), scrambled);
        int files = 1 + static_cast<int>(random() % 30);
        for (int i = 0; i < files; ++i) {
            std::string path;
            // Up to three folder levels, each named f0 to f2, so files often share folders.
            int depth = static_cast<int>(random() % 4);
            for (int d = 0; d < depth; ++d)
                path += "f" + std::to_string(random() % 3) + "/";
            // The leaf name includes `i`, so no two files collide and every AddFile should
            // succeed.
            path += "n" + std::to_string(i);
            // Sizes are 0 to 4 bytes, so empty files are exercised too.
            ASSERT_TRUE(writer.AddFile(path, "dat", std::vector<uint8_t>(random() % 5, 1))) << writer.error();
        }
        std::vector<uint8_t> image = writer.Build();
        EXPECT_EQ(ValidateImage(image.data(), image.size()), "") << round;
    }
}

}  // namespace
