/*
 * Builds variants of a saved game's body, each differing from the original in one head field or in
 * its trailing bytes and each resealed, so only the reader's own checks can reject it. SplitHead
 * parses the header and mission path off a body and keeps the remaining bytes without the final
 * check byte. JoinHead streams a changed header and path back, appends those bytes and reseals.
 * NumbersAround and TextsAround supply the altered values, and the three public functions label
 * each variant for the test that loads it.
 */
#include "tests/support/world/save_head_damages.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>

#include "core/byte_stream.h"

namespace {

// A body taken apart by SplitHead and put back by JoinHead; the mission path is kept apart from
// the header so each can be altered on its own.
struct SaveHead {
    SaveHeader header;
    CStr missionPath;
    std::vector<uint8_t> rest;  // the world and the session, without the seal
};

// Reads the head from every byte but the last one, the check byte, so the head cannot consume it;
// fails on fewer than two bytes or on a stream error.
bool SplitHead(const std::vector<uint8_t>& body, uint16_t version, SaveHead& head)
{
    if (body.size() < 2)
        return false;
    CStreamReader reader(body.data(), uint32_t(body.size() - 1));
    reader.SetVersion(version);
    StreamSaveHeader(reader, head.header);
    reader.String(head.missionPath);
    if (reader.HasError())
        return false;
    // Whatever the reader did not consume, up to but not including the check byte, is kept
    // verbatim.
    head.rest.assign(body.begin() + long(reader.Position()), body.end() - 1);
    return true;
}

// The head written as the game writes one, its header end then replaced
// when one is given, the rest behind it and the check byte sealed again.
std::vector<uint8_t> JoinHead(SaveHeader header, CStr missionPath, const std::vector<uint8_t>& rest,
                              uint16_t version, const uint32_t* headerEnd = nullptr)
{
    // Two passes: a size counter measures the head so the buffer is allocated at exactly its
    // length, then a writer fills it. The count runs over a copy, leaving the header for the
    // writing pass as it was given.
    CSizeCounter counter;
    counter.SetVersion(version);
    SaveHeader measured = header;
    StreamSaveHeader(counter, measured);
    counter.String(missionPath);
    std::vector<uint8_t> out(counter.Capacity());
    CStreamWriter writer(out.data(), uint32_t(out.size()));
    writer.SetVersion(version);
    StreamSaveHeader(writer, header);
    writer.String(missionPath);
    // The header end is taken to be the first four bytes, stored low byte first: 0x01020304
    // becomes 04 03 02 01. Overwriting the written bytes lets the stored end disagree with the
    // real one while all else stays as the game writes it.
    if (headerEnd)
        for (int i = 0; i < 4; ++i)
            out[size_t(i)] = uint8_t(*headerEnd >> (8 * i));
    out.insert(out.end(), rest.begin(), rest.end());
    // A placeholder for the check byte; SealSaveCheckByte is then given the whole buffer,
    // placeholder included.
    out.push_back(0);
    SealSaveCheckByte(out.data(), uint32_t(out.size()));
    return out;
}

// One above, one below (both wrapping, as a damaged byte does), 0 and the
// largest value, without the value held and without repeats.
template <typename T>
std::vector<T> NumbersAround(T held)
{
    // Wrapping folds the edges in: for a uint8_t holding 0, the candidates 1, 255, 0, 255 reduce
    // to {1, 255}; holding 255, they reduce to {0, 254}.
    std::vector<T> values;
    for (T v : {T(held + 1), T(held - 1), T(0), std::numeric_limits<T>::max()})
        if (v != held && std::find(values.begin(), values.end(), v) == values.end())
            values.push_back(v);
    return values;
}

// Each variant carries a label for the damage name. An empty held text yields only the longer text
// and the 255-letter one, since shortening, changing the first letter and emptying need a letter
// to act on.
std::vector<std::pair<std::string, CStr>> TextsAround(const CStr& held)
{
    std::vector<std::pair<std::string, CStr>> texts;
    const std::string s = held.Chars();
    texts.push_back({"a letter longer", CStr((s + "a").c_str())});
    if (!s.empty()) {
        texts.push_back({"a letter shorter", CStr(s.substr(0, s.size() - 1).c_str())});
        std::string changed = s;
        // Raises the first letter's character code by one, as a damaged byte would: "abc" becomes
        // "bbc".
        changed[0] = char(changed[0] + 1);
        texts.push_back({"its first letter changed", CStr(changed.c_str())});
        texts.push_back({"empty", CStr()});
    }
    texts.push_back({"long", CStr(std::string(255, 'W').c_str())});
    return texts;
}

std::string Upper(std::string s)
{
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::vector<SaveHeadDamage> SaveHeadDamages(const std::vector<uint8_t>& body, uint16_t version)
{
    SaveHead head;
    if (!SplitHead(body, version, head))
        return {};
    std::vector<SaveHeadDamage> damages;
    const auto add = [&](const std::string& what, const SaveHeader& header, const CStr& path,
                         const uint32_t* headerEnd = nullptr) {
        damages.push_back({what, JoinHead(header, path, head.rest, version, headerEnd)});
    };
    const SaveHeader& held = head.header;
    // Each header end variant keeps the held header and only overwrites its stored end afterwards.
    for (uint32_t end : NumbersAround(held.headerEnd))
        add("header end " + std::to_string(end), held, head.missionPath, &end);

    using U32Field = uint32_t SaveHeader::*;
    // Pointers to members let one loop vary each 32-bit field on a fresh copy of the held header,
    // so every variant differs from the save in that field alone.
    const std::pair<const char*, U32Field> words[] = {{"mission checksum", &SaveHeader::missionChecksum},
                                                      {"difficulty", &SaveHeader::difficulty},
                                                      {"turn", &SaveHeader::turn}};
    for (const auto& [name, field] : words)
        for (uint32_t v : NumbersAround(held.*field)) {
            SaveHeader h = held;
            h.*field = v;
            add(std::string(name) + " " + std::to_string(v), h, head.missionPath);
        }

    using U8Field = uint8_t SaveHeader::*;
    const std::pair<const char*, U8Field> bytes[] = {{"players in play", &SaveHeader::playersWithController},
                                                     {"single person flag", &SaveHeader::singleHuman}};
    for (const auto& [name, field] : bytes)
        for (uint8_t v : NumbersAround(held.*field)) {
            SaveHeader h = held;
            h.*field = v;
            add(std::string(name) + " " + std::to_string(v), h, head.missionPath);
        }
    // Name and skills are written only behind the single person flag.
    if (held.singleHuman == 1) {
        // Each of the three skills is varied on its own copy.
        for (int k = 0; k < 3; ++k)
            for (uint8_t v : NumbersAround(held.skills[k])) {
                SaveHeader h = held;
                h.skills[k] = v;
                add("skill " + std::to_string(k) + " " + std::to_string(v), h, head.missionPath);
            }
        for (const auto& [what, text] : TextsAround(held.humanName)) {
            SaveHeader h = held;
            h.humanName = text;
            add("hero's name " + what, h, head.missionPath);
        }
    }

    const std::string path = head.missionPath.Chars();
    // "/Scenarios/<folder>/MissionNNN" with its number as a plain number.
    const size_t number =
        path.rfind("Mission") == std::string::npos ? path.size() : path.rfind("Mission") + 7;
    // number is the index just past the seven letters of "Mission", or the path's end when that
    // word is absent, in which case atoi reads nothing and a 0 is appended. Example:
    // "/Scenarios/X/Mission007" gives atoi 7 and so "/Scenarios/X/Mission7".
    const std::string unpadded = path.substr(0, number) + std::to_string(std::atoi(path.c_str() + number));
    // The leading-slash variant drops the first character, whatever it is; an empty path is
    // guarded so substr(1) is never called on it.
    const std::pair<const char*, std::string> paths[] = {
        {"without its leading slash", path.empty() ? path : path.substr(1)},
        {"in capitals", Upper(path)},
        {"with a slash behind", path + "/"},
        {"with its first slash doubled", "/" + path},
        {"with its mission number unpadded", unpadded},
        {"empty", std::string()},
    };
    // Spellings equal to the held path are skipped, so a path already in capitals, already
    // unpadded or already empty gives fewer variants.
    for (const auto& [what, respelt] : paths)
        if (respelt != path)
            add(std::string("mission path ") + what, held, CStr(respelt.c_str()));
    return damages;
}

// Keeps all but the old check byte, then appends n zeros plus one more for the new check byte: a
// 100-byte body gives bodies of 101 and 104 bytes. An empty body has no check byte to drop and
// gives nothing.
std::vector<SaveHeadDamage> BytesLeftOver(const std::vector<uint8_t>& body)
{
    std::vector<SaveHeadDamage> damages;
    if (body.empty())
        return damages;
    for (const size_t n : {1, 4}) {
        std::vector<uint8_t> longer(body.begin(), body.end() - 1);
        longer.insert(longer.end(), n + 1, 0);
        SealSaveCheckByte(longer.data(), uint32_t(longer.size()));
        damages.push_back({std::to_string(n) + (n == 1 ? " byte" : " bytes") + " left over", longer});
    }
    return damages;
}

// Varies the world name, which SaveHeadDamages leaves alone, with the same text variants; the
// result is empty when the head cannot be split.
std::vector<SaveHeadDamage> StaleTitles(const std::vector<uint8_t>& body, uint16_t version)
{
    SaveHead head;
    if (!SplitHead(body, version, head))
        return {};
    std::vector<SaveHeadDamage> titles;
    for (const auto& [what, text] : TextsAround(head.header.worldName)) {
        SaveHeader h = head.header;
        h.worldName = text;
        titles.push_back({"world name " + what, JoinHead(h, head.missionPath, head.rest, version)});
    }
    return titles;
}
