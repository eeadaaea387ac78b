// The list each pack holds of its own entries, as the writer makes it and
// the start checks it: every name, type and byte of data as listed passes,
// and any one of them changed is named with the entry.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/pack_contents.h"
#include "core/pack_format.h"
#include "tools/pack/pack_writer.h"

using namespace pack_format;

namespace {

// Folders within folders, an empty file, data of lengths around the eight
// bytes the checksum takes at a time, and a file at the root.
std::vector<uint8_t> SmallPack(bool scrambled)
{
    PackWriter writer(7, scrambled);
    EXPECT_TRUE(writer.AddText("Images/Btn/Yes", "img", "yes-picture"));
    EXPECT_TRUE(writer.AddText("Images/Btn/No", "img", "no-pic!!"));
    EXPECT_TRUE(writer.AddText("Images/empty", "img", ""));
    EXPECT_TRUE(writer.AddText("Locale/locale", "txt", "Ok=Ok\r\nCancel=Cancel"));
    EXPECT_TRUE(writer.AddText("skinsizes", "txt", "240 320 Skin240"));
    return writer.Build();
}

struct Entry {
    size_t at;  // the entry's first byte
    std::string path;
    size_t dataAt, dataSize;
};

std::vector<Entry> EntriesOf(const std::vector<uint8_t>& image)
{
    Header header;
    ReadHeader(image.data(), image.size(), &header);
    std::vector<Entry> entries;
    std::vector<std::string> along;
    for (uint32_t i = 0; i < header.entryCount; ++i) {
        const uint8_t* e = &image[kHeaderSize + i * kEntrySize];
        std::string name(reinterpret_cast<const char*>(e), StoredNameLength(e, header.scrambled));
        if (header.scrambled)
            ScrambleBytes(reinterpret_cast<uint8_t*>(name.data()), name.size());
        along.resize(e[kEntryDepth] - 1);
        along.push_back(name);
        std::string path;
        for (const std::string& part : along)
            path += "/" + part;
        const bool file = e[kEntryIsFile] != 0;
        entries.push_back({kHeaderSize + i * kEntrySize, path, file ? ReadU32(e + kEntryOffset) : 0,
                           file ? ReadU32(e + kEntrySizeField) : 0});
    }
    return entries;
}

std::string Fault(const std::vector<uint8_t>& image)
{
    const std::string format = ValidateImage(image.data(), image.size());
    return format.empty() ? ContentsFault(image.data(), image.size()) : "format: " + format;
}

TEST(PackContents, APackAsWrittenEndsWithItsListAndMatchesIt)
{
    for (const bool scrambled : {false, true}) {
        const std::vector<uint8_t> image = SmallPack(scrambled);
        EXPECT_EQ(Fault(image), "") << scrambled;
        const std::vector<Entry> entries = EntriesOf(image);
        ASSERT_EQ(entries.size(), 9u);
        EXPECT_EQ(entries.back().path, "/#contents");
        EXPECT_EQ(entries.back().dataAt + entries.back().dataSize, image.size()) << "its data comes last";
    }
    PackWriter empty(1);
    const std::vector<uint8_t> image = empty.Build();
    EXPECT_EQ(Fault(image), "") << "a pack of no entries lists none";
}

// Every entry renamed by one byte of its name, every file's type changed to
// another the game reads, and every byte of every file's data changed: each
// is told with the entry's path, in a plain and a scrambled pack alike.
TEST(PackContents, EachNameTypeAndByteOfDataChangedIsNamedWithItsEntry)
{
    for (const bool scrambled : {false, true}) {
        SCOPED_TRACE(scrambled ? "scrambled" : "plain");
        const std::vector<uint8_t> built = SmallPack(scrambled);
        const std::vector<Entry> entries = EntriesOf(built);
        for (size_t i = 0; i + 1 < entries.size(); ++i) {
            const Entry& entry = entries[i];
            std::vector<uint8_t> renamed = built;
            renamed[entry.at + kEntryName] ^= 1;
            std::string path = entry.path;
            path[path.rfind('/') + 1] ^= 1;
            EXPECT_EQ(Fault(renamed), "it holds " + path + " where its list names " + entry.path);
            if (built[entry.at + kEntryIsFile] == 0)
                continue;
            std::vector<uint8_t> retyped = built;
            const ResourceType type = ReadU32(&built[entry.at + kEntryType]) ^ (scrambled ? kTypeKey : 0);
            const ResourceType other = type == kImageType ? kAnimationType : kDataType;
            WriteU32(&retyped[entry.at + kEntryType], other ^ (scrambled ? kTypeKey : 0));
            EXPECT_EQ(Fault(retyped), "its " + entry.path + " is of type " + TypeToString(other) +
                                          " where its list names type " + TypeToString(type));
            for (size_t at = entry.dataAt; at < entry.dataAt + entry.dataSize; ++at)
                for (const uint8_t flip : {uint8_t{0x01}, uint8_t{0x80}, uint8_t{0xFF}}) {
                    std::vector<uint8_t> changed = built;
                    changed[at] ^= flip;
                    EXPECT_EQ(Fault(changed), "the data of its " + entry.path + " is not what its list names")
                        << "byte " << at - entry.dataAt << " changed by " << int(flip);
                }
        }
    }
}

TEST(PackContents, APackWithoutItsListOrWithItDamagedIsRefused)
{
    const std::vector<uint8_t> built = SmallPack(false);
    const Entry list = EntriesOf(built).back();
    std::vector<uint8_t> renamed = built;
    renamed[list.at + kEntryName + 1] ^= 1;
    EXPECT_EQ(Fault(renamed), "it holds no list of its entries");
    // Any byte of the list, its own checksum included.
    for (size_t at = list.dataAt; at < list.dataAt + list.dataSize; ++at) {
        std::vector<uint8_t> damaged = built;
        damaged[at] ^= 0x10;
        EXPECT_EQ(Fault(damaged), "its list of its entries is damaged") << "byte " << at - list.dataAt;
    }
    // A pack made by another writer, without a list: one file "a" of one byte.
    std::vector<uint8_t> bare(kHeaderSize + kEntrySize + 1, 0);
    std::memcpy(bare.data(), kSignature, 8);
    WriteU32(&bare[12], uint32_t(-1));
    uint8_t* e = &bare[kHeaderSize];
    e[kEntryName] = 'a';
    WriteU32(e + kEntryType, kTextType);
    WriteU32(e + kEntryOffset, uint32_t(kHeaderSize + kEntrySize));
    WriteU32(e + kEntrySizeField, 1);
    e[kEntryDepth] = 1;
    e[kEntryIsFile] = 1;
    EXPECT_EQ(Fault(bare), "it holds no list of its entries");
}

// The pack with its list made again, its checksum right: the count `named`
// and the records of the built list at `records` (indices into it).
std::vector<uint8_t> WithList(const std::vector<uint8_t>& built, uint32_t named,
                              const std::vector<size_t>& records)
{
    const Entry list = EntriesOf(built).back();
    std::vector<std::vector<uint8_t>> builtRecords;
    for (size_t at = list.dataAt + 4; at < list.dataAt + list.dataSize - 8;) {
        const size_t length = 14 + ReadU16(&built[at + 12]);
        builtRecords.emplace_back(built.begin() + ptrdiff_t(at), built.begin() + ptrdiff_t(at + length));
        at += length;
    }
    std::vector<uint8_t> made;
    AppendU32(made, named);
    for (const size_t r : records)
        made.insert(made.end(), builtRecords.at(r).begin(), builtRecords.at(r).end());
    AppendU64(made, ContentsChecksum(made.data(), made.size()));
    std::vector<uint8_t> image(built.begin(), built.begin() + ptrdiff_t(list.dataAt));
    image.insert(image.end(), made.begin(), made.end());
    WriteU32(&image[list.at + kEntrySizeField], uint32_t(made.size()));
    return image;
}

// A list whose checksum is right but whose count or records are more or
// fewer than the entries the pack holds: an entry it leaves out would go
// unchecked, so the pack is refused, down to a list that names none.
TEST(PackContents, AListNamingMoreOrFewerEntriesThanThePackHoldsIsRefused)
{
    for (const bool scrambled : {false, true}) {
        SCOPED_TRACE(scrambled ? "scrambled" : "plain");
        const std::vector<uint8_t> built = SmallPack(scrambled);
        const std::vector<Entry> entries = EntriesOf(built);
        const size_t held = entries.size() - 1;  // all but the list
        ASSERT_EQ(held, 8u);
        std::vector<size_t> all;
        for (size_t r = 0; r < held; ++r)
            all.push_back(r);
        const std::vector<size_t> allButLast(all.begin(), all.end() - 1);
        std::vector<size_t> oneMore = all;
        oneMore.push_back(held - 1);
        const struct {
            const char* what;
            uint32_t named;
            std::vector<size_t> records;
            std::string fault;
        } cases[] = {
            {"as built", 8, all, ""},
            {"names none", 0, {}, "it holds 8 entries where its list names 0"},
            {"names all but the last", 7, allButLast, "it holds 8 entries where its list names 7"},
            {"counts one fewer over every record", 7, all, "it holds 8 entries where its list names 7"},
            {"names one more", 9, oneMore, "it holds 8 entries where its list names 9"},
            {"counts right over one record fewer", 8, allButLast,
             "its list ends before its entry " + entries[held - 1].path},
            {"counts right over one record more", 8, oneMore, "its list names more entries than it holds"},
        };
        for (const auto& c : cases)
            EXPECT_EQ(Fault(WithList(built, c.named, c.records)), c.fault) << c.what;
    }
}

// The checksum's promise the check rests on: no change of one byte, to any
// other value at any place, leaves the sum as it was.
TEST(PackContents, EveryOneByteChangeChangesTheChecksum)
{
    std::vector<uint8_t> bytes(37);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 29 + 3);
    const uint64_t sum = ContentsChecksum(bytes.data(), bytes.size());
    for (size_t at = 0; at < bytes.size(); ++at)
        for (int value = 0; value < 256; ++value) {
            if (value == bytes[at])
                continue;
            std::vector<uint8_t> changed = bytes;
            changed[at] = uint8_t(value);
            ASSERT_NE(ContentsChecksum(changed.data(), changed.size()), sum) << at << " made " << value;
        }
}

}  // namespace
