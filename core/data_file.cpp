/*
 * Maps a data file name to "<folder><name>.sav" under one folder set by SetDataFolder, and wraps
 * the stdio calls so that a null stream fails instead of crashing. Versioned files start with a
 * two-byte little-endian version word, which is written on create and checked against the oldest
 * accepted version on read. Every action that can change the folder (opening for anything but
 * reading, writing, closing, deleting, replacing, moving) then runs the step hook set by
 * SetDataFileStepHook. An empty folder or empty name gives an empty path, and every call that
 * needs a path then fails.
 */
#include "core/data_file.h"

#include <cerrno>
#include <utility>

#include "platform/platform.h"

namespace {

CStr& Folder()
{
    static CStr folder;
    return folder;
}

// An unknown mode gives null, which makes OpenDataFile return null.
const char* ModeText(int32_t mode)
{
    switch (mode) {
    case DataFileRead:
        return "rb";
    case DataFileCreate:
        return "w+b";
    case DataFileUpdate:
        return "r+b";
    case DataFileAppend:
        return "ab";
    default:
        return nullptr;
    }
}

DataFileStepHook& StepHook()
{
    static DataFileStepHook hook;
    return hook;
}

// Runs the step hook, never from within itself: what it reads of the folder
// closes files too.
void StepTaken()
{
    static bool running = false;
    if (!StepHook() || running)
        return;
    running = true;
    StepHook()();
    running = false;
}

bool ReadVersionWord(FILE* stream, uint16_t& version)
{
    uint8_t bytes[2];
    if (std::fread(bytes, 1, 2, stream) != 2)
        return false;
    // Low byte first: the bytes 0x02 0x01 read as 0x0102.
    version = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    return true;
}

}  // namespace

void SetDataFolder(const CStr& folder)
{
    CStr value = folder;
    // "data" becomes "data/"; an empty folder stays empty, which keeps DataFilePath failing.
    if (!value.IsEmpty() && value.At(value.Length() - 1) != '/')
        value.AppendChar('/');
    Folder() = value;
}

const CStr& DataFolder()
{
    return Folder();
}

CStr DataFilePath(const char* name)
{
    if (Folder().IsEmpty() || !name || !*name)
        return CStr();
    CStr path = Folder();
    path.AppendChars(name);
    path.AppendChars(".sav");
    return path;
}

FILE* OpenDataFile(const char* name, int32_t mode)
{
    const char* modeText = ModeText(mode);
    const CStr path = DataFilePath(name);
    if (!modeText || path.IsEmpty())
        return nullptr;
    FILE* stream = OpenFile(path.Chars(), modeText);
    // Reading runs no step; the hook runs even when the open failed.
    if (mode != DataFileRead)
        StepTaken();
    return stream;
}

FILE* OpenDataFileForReading(const char* name, DataFileOpening& outcome)
{
    const CStr path = DataFilePath(name);
    if (path.IsEmpty()) {
        outcome = DataFileOpening::kMissing;
        return nullptr;
    }
    // Cleared so that the errno checked below comes from this open; only a missing file gives
    // kMissing, and any other failure gives kUnreadable.
    errno = 0;
    FILE* stream = OpenFile(path.Chars(), "rb");
    if (stream)
        outcome = DataFileOpening::kOpened;
    else
        outcome = errno == ENOENT ? DataFileOpening::kMissing : DataFileOpening::kUnreadable;
    return stream;
}

FILE* OpenVersionedFile(const char* name, int32_t mode)
{
    switch (mode) {
    case DataFileRead: {
        FILE* stream = OpenDataFile(name, DataFileRead);
        if (!stream)
            return nullptr;
        uint16_t version = 0;
        // A file shorter than two bytes, or older than the oldest accepted version, is closed; a
        // stream that is returned stands just after the version word.
        if (!ReadVersionWord(stream, version) || version < DataFileVersionOldest) {
            std::fclose(stream);
            return nullptr;
        }
        return stream;
    }
    case DataFileCreate: {
        FILE* stream = OpenDataFile(name, DataFileCreate);
        if (!stream)
            return nullptr;
        // Written low byte first, the order ReadVersionWord expects.
        const uint8_t bytes[2] = {DataFileVersionWritten & 0xFF, DataFileVersionWritten >> 8};
        if (std::fwrite(bytes, 1, 2, stream) != 2) {
            std::fclose(stream);
            return nullptr;
        }
        return stream;
    }
    // Appending adds no version word; the file is expected to have one already.
    case DataFileAppend:
        return OpenDataFile(name, DataFileAppend);
    default:
        return nullptr;
    }
}

// Returns 0 for a missing or too-short file, so it cannot be told apart from a stored version 0.
uint16_t ReadDataFileVersion(const char* name)
{
    FILE* stream = OpenDataFile(name, DataFileRead);
    if (!stream)
        return 0;
    uint16_t version = 0;
    if (!ReadVersionWord(stream, version))
        version = 0;
    std::fclose(stream);
    return version;
}

size_t FileRead(void* buffer, size_t size, size_t count, FILE* stream)
{
    return stream ? std::fread(buffer, size, count, stream) : 0;
}

size_t FileWrite(const void* buffer, size_t size, size_t count, FILE* stream)
{
    const size_t written = stream ? std::fwrite(buffer, size, count, stream) : 0;
    // The hook runs even for a null stream or a short write.
    StepTaken();
    return written;
}

bool FileSeek(FILE* stream, int32_t offset, int32_t origin)
{
    // Origins 0, 1 and 2 map to SEEK_SET, SEEK_CUR and SEEK_END; any other value fails.
    static const int kOrigins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (!stream || origin < 0 || origin > 2)
        return false;
    return std::fseek(stream, offset, kOrigins[origin]) == 0;
}

int32_t FileTell(FILE* stream)
{
    if (!stream)
        return -1;
    const long position = std::ftell(stream);
    // A position beyond INT32_MAX is reported as -1, the same as an error.
    return (position < 0 || position > INT32_MAX) ? -1 : static_cast<int32_t>(position);
}

int32_t FileSize(FILE* stream)
{
    // The position is put back afterwards: at offset 10 in a 200-byte file this returns 200 and
    // leaves the stream at 10.
    const int32_t remembered = FileTell(stream);
    if (remembered < 0)
        return -1;
    if (!FileSeek(stream, 0, 2))
        return -1;
    const int32_t size = FileTell(stream);
    FileSeek(stream, remembered, 0);
    return size;
}

bool FileClose(FILE* stream)
{
    // Closing a null stream returns false but still runs the hook.
    const bool closed = stream && std::fclose(stream) == 0;
    StepTaken();
    return closed;
}

bool FileFailed(FILE* stream)
{
    return !stream || std::ferror(stream) != 0;
}

bool DeleteDataFile(const char* name)
{
    const CStr path = DataFilePath(name);
    if (path.IsEmpty())
        return false;
    const bool deleted = std::remove(path.Chars()) == 0;
    StepTaken();
    return deleted;
}

bool ReplaceDataFile(const char* from, const char* to)
{
    const CStr source = DataFilePath(from);
    const CStr target = DataFilePath(to);
    if (source.IsEmpty() || target.IsEmpty())
        return false;
    const bool replaced = ReplaceFileDurably(source.Chars(), target.Chars());
    StepTaken();
    return replaced;
}

bool MoveDataFile(const char* from, const char* to)
{
    const CStr source = DataFilePath(from);
    const CStr target = DataFilePath(to);
    if (source.IsEmpty() || target.IsEmpty())
        return false;
    const bool moved = MoveFileDurably(source.Chars(), target.Chars());
    StepTaken();
    return moved;
}

void SetDataFileStepHook(DataFileStepHook hook)
{
    StepHook() = std::move(hook);
}

bool DataFolderTakesNewFiles()
{
    // With no folder set, no file can be created, so the answer is false.
    return !Folder().IsEmpty() && FolderTakesNewFiles(Folder().Chars());
}
