// The program path, the data-folder listing and durable file replacement:
// plain POSIX, shared by both backends.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "platform/platform_backend.h"

std::string GetProgramPath()
{
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) {
        return std::string();
    }
    return std::string(buffer, static_cast<size_t>(n));
}

namespace {
// The open(2) flags of an fopen mode, or -1 for a mode we do not know.
int OpenFlags(const char* mode)
{
    if (mode == nullptr)
        return -1;
    const bool plus = std::strchr(mode, '+') != nullptr;
    switch (mode[0]) {
    case 'r':
        return plus ? O_RDWR : O_RDONLY;
    case 'w':
        return (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    case 'a':
        return (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    default:
        return -1;
    }
}
}  // namespace

FILE* OpenFile(const std::string& path, const char* mode)
{
    if (PlatformRefusesToOpen(path)) {
        errno = EACCES;
        return nullptr;
    }
    const int flags = OpenFlags(mode);
    if (flags < 0) {
        errno = EINVAL;
        return nullptr;
    }
    // A pipe in place of a file would block the open until something writes
    // into it, a device may never end: only regular files are ours. The open
    // itself must not wait, so it is made without blocking and the file's
    // kind is asked before anything is read or written.
    const int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    struct stat st = {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int kind = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        close(fd);
        errno = kind;
        return nullptr;
    }
    const int status = fcntl(fd, F_GETFL);
    if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        const int error = errno;
        close(fd);
        errno = error;
        return nullptr;
    }
    FILE* stream = fdopen(fd, mode);
    if (stream == nullptr) {
        const int error = errno;
        close(fd);
        errno = error;
    }
    return stream;
}

std::vector<std::string> ListPackFiles(const std::string& folder, std::vector<PackEntryNotAFile>* notFiles)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) {
        return names;
    }
    std::string prefix = folder;
    if (!prefix.empty() && prefix.back() != '/') {
        prefix += '/';
    }
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name.size() < 5) {
            continue;
        }
        std::string ext = name.substr(name.size() - 4);
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
        if (ext != ".pak") {
            continue;
        }
        struct stat st;
        // A link to nothing fails stat: it is no file either.
        const bool found = stat((prefix + name).c_str(), &st) == 0;
        if (!found || !S_ISREG(st.st_mode)) {
            if (notFiles) {
                notFiles->push_back(PackEntryNotAFile{name, found && S_ISDIR(st.st_mode)});
            }
            continue;
        }
        names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    if (notFiles) {
        std::sort(notFiles->begin(), notFiles->end(),
                  [](const PackEntryNotAFile& a, const PackEntryNotAFile& b) { return a.name < b.name; });
    }
    return names;
}

namespace {
bool SyncPath(const std::string& path, int flags)
{
    if (PlatformRefusesToOpen(path)) {
        return false;
    }
    const int fd = open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}
}  // namespace

bool ReplaceFileDurably(const std::string& from, const std::string& to)
{
    if (PlatformRefusesFileWrites())
        return false;
    if (!SyncPath(from, O_RDONLY) || std::rename(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    // The new name is an entry of the folder: until the folder is flushed a
    // power cut may bring back the old entry. Some file systems cannot flush
    // a folder; the file is in place all the same.
    SyncPath(FolderOf(to), O_RDONLY | O_DIRECTORY);
    return true;
}

bool MoveFileDurably(const std::string& from, const std::string& to)
{
    if (PlatformRefusesFileWrites() || std::rename(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    SyncPath(FolderOf(to), O_RDONLY | O_DIRECTORY);
    return true;
}

bool FolderTakesNewFiles(const std::string& folder)
{
    const std::string path = folder.empty() ? std::string(".") : folder;
    struct stat st = {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && access(path.c_str(), W_OK | X_OK) == 0;
}
