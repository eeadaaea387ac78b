/*
 * Reads data files whole, up to a size limit, and writes them through a temporary file that is
 * then renamed over the target. Reads take the rest of an open file through ReadRest, which
 * refuses anything larger than maxBytes. Versioned reads first take a two-byte version word and
 * sort each failure into a VersionedRead outcome. Writes go to TemporaryName(name) and are closed
 * by WriteWhole before RenameOver moves them into place; on any failure the temporary is deleted.
 */
#include "game/data_file_io.h"

#include <cstdio>

#include "core/data_file.h"

namespace {
// Reads from the current position to the end; fails when the size or position is unknown or the
// remainder exceeds maxBytes. An empty remainder succeeds without a read.
bool ReadRest(FILE* file, std::vector<uint8_t>& bytes, uint32_t maxBytes)
{
    const int32_t size = FileSize(file);
    const int32_t at = FileTell(file);
    if (size < 0 || at < 0 || at > size || uint32_t(size - at) > maxBytes)
        return false;
    bytes.assign(size_t(size - at), 0);
    return bytes.empty() || FileRead(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// The write is complete and closed before the rename, so a reader sees either
// the old file or the whole new one, even after a power cut.
bool RenameOver(const CStr& from, const CStr& to)
{
    return ReplaceDataFile(from.Chars(), to.Chars());
}

bool WriteWhole(FILE* file, const uint8_t* bytes, size_t size)
{
    // The file is closed even after a failed write, and a failed close counts as failure. A null
    // file gives false.
    bool ok = file != nullptr;
    if (ok && size > 0)
        ok = FileWrite(bytes, 1, size, file) == size;
    if (file && !FileClose(file))
        ok = false;
    return ok;
}
}  // namespace

CStr TemporaryName(const CStr& name)
{
    return name + "_new";
}

VersionedRead ReadVersionedBody(const CStr& name, uint16_t& version, std::vector<uint8_t>& body,
                                uint32_t maxBytes)
{
    // Outputs are reset first, so every failure leaves version 0 and an empty body.
    body.clear();
    version = 0;
    DataFileOpening opening = DataFileOpening::kMissing;
    FILE* file = OpenDataFileForReading(name.Chars(), opening);
    // A missing file and one that exists but will not open give different outcomes.
    if (!file)
        return opening == DataFileOpening::kMissing ? VersionedRead::kAbsent : VersionedRead::kUnreadable;
    uint8_t word[2] = {};
    const size_t got = FileRead(word, 1, 2, file);
    VersionedRead result = VersionedRead::kOk;
    if (got < 2) {
        // A folder opens like a file but reads with an error.
        result = FileFailed(file) ? VersionedRead::kUnreadable
                 : got == 0       ? VersionedRead::kEmpty
                                  : VersionedRead::kRefused;
    } else {
        // The first byte is the low one: bytes 0x05 and 0x01 give version 261.
        version = uint16_t(word[0] | (word[1] << 8));
        if (version < DataFileVersionOldest)
            result = VersionedRead::kRefused;
        else if (!ReadRest(file, body, maxBytes))
            result = VersionedRead::kUnreadable;
    }
    FileClose(file);
    // A partly read body is not returned.
    if (result != VersionedRead::kOk)
        body.clear();
    return result;
}

bool WriteVersionedFileSafely(const CStr& name, const uint8_t* body, size_t size)
{
    const CStr temporary = TemporaryName(name);
    // The temporary is opened with OpenVersionedFile and only the body is written here. A failed
    // write or rename deletes the temporary and leaves the named file as it was.
    if (!WriteWhole(OpenVersionedFile(temporary.Chars(), DataFileCreate), body, size)) {
        DeleteDataFile(temporary.Chars());
        return false;
    }
    if (!RenameOver(temporary, name)) {
        DeleteDataFile(temporary.Chars());
        return false;
    }
    return true;
}

bool RenameDataFile(const CStr& from, const CStr& to)
{
    // Moves the file without opening it.
    return MoveDataFile(from.Chars(), to.Chars());
}

bool ReadPlainDataFile(const CStr& name, std::vector<uint8_t>& bytes, uint32_t maxBytes)
{
    // A plain read starts at the file's first byte, with no version word.
    FILE* file = OpenDataFile(name.Chars(), DataFileRead);
    if (!file)
        return false;
    const bool ok = ReadRest(file, bytes, maxBytes);
    FileClose(file);
    return ok;
}

bool WritePlainDataFileSafely(const CStr& name, const uint8_t* bytes, size_t size)
{
    const CStr temporary = TemporaryName(name);
    // Same steps as the versioned write, opened with OpenDataFile.
    if (!WriteWhole(OpenDataFile(temporary.Chars(), DataFileCreate), bytes, size)) {
        DeleteDataFile(temporary.Chars());
        return false;
    }
    if (!RenameOver(temporary, name)) {
        DeleteDataFile(temporary.Chars());
        return false;
    }
    return true;
}
