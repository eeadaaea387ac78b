#pragma once
// Whole-file reads and safe whole-file writes of the data folder, as the saved
// games and the hall of fame need them.

#include <cstdint>
#include <vector>

#include "core/ref_string.h"

// Outcome of reading a versioned data file.
enum class VersionedRead {
    kAbsent,      // no file of that name
    kEmpty,       // a file without a single byte
    kRefused,     // too short for a version word, or a version below the oldest we read
    kUnreadable,  // there, but it will not open or read, or it is larger than maxBytes
    kOk
};

// Reads the body after the version word. The largest valid file of its kind
// sets maxBytes: a file of any size is never read whole.
VersionedRead ReadVersionedBody(const CStr& name, uint16_t& version, std::vector<uint8_t>& body,
                                uint32_t maxBytes);

// Writes the version word and the body to a temporary file, then renames it
// over the named file: the old file survives every failure before the rename.
bool WriteVersionedFileSafely(const CStr& name, const uint8_t* body, size_t size);

// The name a safe write uses before its rename; a left-over one is a write
// cut short.
CStr TemporaryName(const CStr& name);

// Renames one data file over another, as durably as a safe write does,
// without opening it: a file we may not read moves all the same.
bool RenameDataFile(const CStr& from, const CStr& to);

// Reads and writes plain data files (without a version word); a read of a
// file larger than maxBytes fails.
bool ReadPlainDataFile(const CStr& name, std::vector<uint8_t>& bytes, uint32_t maxBytes);
bool WritePlainDataFileSafely(const CStr& name, const uint8_t* bytes, size_t size);
