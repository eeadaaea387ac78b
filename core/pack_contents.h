#pragma once
// The list every pack holds of its own entries, written by the pack writer
// and checked at the start: a pack differing from it in a name, a type or a
// byte of data is refused, named with the entry that differs, whatever
// other packs hold copies of the same names.
//
// The list is the pack's last entry: a file at its root named "#contents",
// of type "lst" (no source file can give a root name with a '#' to the
// compiler's writer, which keeps the name for the list). Its bytes, all
// numbers little-endian:
//   u32 N, the entries listed: every entry of the directory before the list
//   N records, in the order of the directory:
//     u32 type, u64 checksum of the entry's data (0 for a folder),
//     u16 path length, the path from the root (each name after a slash,
//     unscrambled)
//   u64 checksum of every byte of the list before it
//
// Header-only and free of engine types, like core/pack_format.h, so the
// pack writer shares it.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/pack_format.h"

namespace pack_format {

constexpr char kContentsName[] = "#contents";
constexpr ResourceType kContentsType = MakeType("lst");

// One load of eight bytes, not eight loads: the start sums every byte of
// every pack with it, and in a checked build each load is checked.
inline uint64_t ReadU64(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap64(v);
    return v;
}

inline void AppendU16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void AppendU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void AppendU64(std::vector<uint8_t>& out, uint64_t v)
{
    AppendU32(out, static_cast<uint32_t>(v));
    AppendU32(out, static_cast<uint32_t>(v >> 32));
}

// Eight bytes a step, each step a bijection of the running value (xor, then
// a product with an odd number), so any one changed byte, or any changes
// within one 8-byte word, always change the sum; the start sums megabytes
// with it, where a table-driven CRC would cost several times as much.
inline uint64_t ContentsChecksum(const uint8_t* bytes, size_t length)
{
    constexpr uint64_t kOdd = 0x100000001B3ull;
    uint64_t sum = 0xCBF29CE484222325ull ^ length;
    size_t i = 0;
    for (; i + 8 <= length; i += 8)
        sum = (sum ^ ReadU64(bytes + i)) * kOdd;
    for (; i < length; ++i)
        sum = (sum ^ bytes[i]) * kOdd;
    return sum ^ (sum >> 29);
}

// The list's record of one entry.
inline void AppendContentsRecord(std::vector<uint8_t>& list, const std::string& path, ResourceType type,
                                 const uint8_t* data, size_t length)
{
    AppendU32(list, type);
    AppendU64(list, type == kFolderType ? 0 : ContentsChecksum(data, length));
    AppendU16(list, static_cast<uint16_t>(path.size()));
    list.insert(list.end(), path.begin(), path.end());
}

// Checks the pack image against its own list, entry by entry in one walk of
// the directory. The image must have passed ValidateImage. Empty when every
// entry is as listed, else what differs, naming the entry.
inline std::string ContentsFault(const uint8_t* image, size_t size)
{
    Header header;
    ReadHeader(image, size, &header);
    const uint8_t* dir = image + kHeaderSize;
    const uint32_t n = header.entryCount;
    auto typeOf = [&](const uint8_t* e) {
        const uint32_t type = ReadU32(e + kEntryType);
        return header.scrambled ? type ^ kTypeKey : type;
    };
    auto nameOf = [&](const uint8_t* e) {
        std::string name(reinterpret_cast<const char*>(e + kEntryName),
                         StoredNameLength(e + kEntryName, header.scrambled));
        if (header.scrambled)
            ScrambleBytes(reinterpret_cast<uint8_t*>(name.data()), name.size());
        return name;
    };
    const uint8_t* last = n > 0 ? dir + (n - 1) * size_t(kEntrySize) : nullptr;
    if (last == nullptr || last[kEntryDepth] != 1 || typeOf(last) != kContentsType ||
        nameOf(last) != kContentsName)
        return "it holds no list of its entries";
    const uint8_t* list = image + ReadU32(last + kEntryOffset);
    const size_t listSize = ReadU32(last + kEntrySizeField);
    if (listSize < 12 || ContentsChecksum(list, listSize - 8) != ReadU64(list + listSize - 8))
        return "its list of its entries is damaged";
    if (ReadU32(list) != n - 1)
        return "it holds " + std::to_string(n - 1) + " entries where its list names " +
               std::to_string(ReadU32(list));
    const uint8_t* record = list + 4;
    const uint8_t* recordsEnd = list + listSize - 8;
    // The path down to the entry walked; endAt[d]: its length down to the
    // folder at depth d, which the entries below that folder keep.
    std::string path;
    std::vector<size_t> endAt{0};
    for (uint32_t i = 0; i + 1 < n; ++i) {
        const uint8_t* e = dir + i * size_t(kEntrySize);
        const uint32_t depth = e[kEntryDepth];
        path.resize(endAt[depth - 1]);
        path += '/';
        path += nameOf(e);
        endAt.resize(depth + 1);
        endAt[depth] = path.size();
        if (recordsEnd - record < 14)
            return "its list ends before its entry " + path;
        const uint16_t listedLength = ReadU16(record + 12);
        if (size_t(recordsEnd - record - 14) < listedLength)
            return "its list ends before its entry " + path;
        const char* listedPath = reinterpret_cast<const char*>(record + 14);
        if (listedLength != path.size() || std::memcmp(listedPath, path.data(), path.size()) != 0)
            return "it holds " + path + " where its list names " + std::string(listedPath, listedLength);
        const ResourceType type = typeOf(e);
        if (ReadU32(record) != type)
            return "its " + path + " is of type " + TypeToString(type) + " where its list names type " +
                   TypeToString(ReadU32(record));
        if (type != kFolderType && ContentsChecksum(image + ReadU32(e + kEntryOffset),
                                                    ReadU32(e + kEntrySizeField)) != ReadU64(record + 4))
            return "the data of its " + path + " is not what its list names";
        record += 14 + listedLength;
    }
    if (record != recordsEnd)
        return "its list names more entries than it holds";
    return {};
}

}  // namespace pack_format
