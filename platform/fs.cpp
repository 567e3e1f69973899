/*
 * Finds files whose path may differ in letter case or use backslashes, and lists, reads, opens and
 * replaces them. Those calls first pass their path through ResolvePath, which walks it component
 * by component and takes the spelling found on disk. Writing goes through a temporary file renamed
 * over the target. Where a function takes an error string, it may be null and is filled only on
 * failure, from errno in most cases, so errno has to survive until the message is built.
 */
#include "fs.h"

#include "platform/text.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

bool PathExists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

bool StatIs(const std::string& path, mode_t kind)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == kind;
}

// Empty components vanish: "/a//b/" gives "a" and "b". The leading and trailing slashes are lost
// here, and ResolvePath puts them back.
std::vector<std::string> SplitComponents(const std::string& path)
{
    std::vector<std::string> parts;
    std::string current;
    for (char c : path) {
        if (c == '/') {
            if (!current.empty())
                parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        parts.push_back(current);
    return parts;
}

std::string Join(const std::string& base, const std::string& name)
{
    // An empty base keeps a relative path relative; adding a slash here would make it start at the
    // root.
    if (base.empty())
        return name;
    if (base.back() == '/')
        return base + name;
    return base + "/" + name;
}

// Takes the directory exactly as spelled. ResolvePath reaches this function through
// MatchComponent, so resolving the path here would recurse.
bool ListResolvedDirectory(const std::string& directory, std::vector<DirectoryEntry>& entries,
                           std::string* error)
{
    entries.clear();
    DIR* handle = opendir(directory.c_str());
    if (handle == nullptr) {
        if (error != nullptr)
            *error = "cannot open directory " + directory + ": " + std::strerror(errno);
        return false;
    }
    while (dirent* raw = readdir(handle)) {
        std::string name = raw->d_name;
        if (name == "." || name == "..")
            continue;
        DirectoryEntry entry;
        entry.name = name;
        // stat follows symbolic links, so a link to a directory is listed as a directory.
        entry.isDirectory = StatIs(Join(directory, name), S_IFDIR);
        entries.push_back(entry);
    }
    closedir(handle);
    // readdir promises no order. Sorting by bytes makes listings repeatable and settles which name
    // MatchComponent takes: with "Data" and "data" on disk, "DATA" becomes "Data".
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    return true;
}

// The spelling of `name` inside the existing `directory`: exact when it exists, else the first
// case-insensitive match. Returns false when neither exists.
bool MatchComponent(const std::string& directory, std::string& name)
{
    // The first component of a relative path arrives with an empty directory, which means the
    // current one.
    const std::string base = directory.empty() ? "." : directory;
    if (name == "." || name == ".." || PathExists(Join(base, name)))
        return true;
    std::vector<DirectoryEntry> entries;
    if (!ListResolvedDirectory(base, entries, nullptr))
        return false;
    for (const DirectoryEntry& entry : entries) {
        if (EqualIgnoringCase(entry.name, name)) {
            name = entry.name;
            return true;
        }
    }
    return false;
}

}  // namespace

std::string NormaliseSeparators(const std::string& path)
{
    std::string result = path;
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

std::string ResolvePath(const std::string& path)
{
    std::string normalised = NormaliseSeparators(path);
    // An exact match wins without any directory being read.
    if (normalised.empty() || PathExists(normalised))
        return normalised;
    // With maps/town.txt on disk, "Maps\Town.txt" is first normalised to "Maps/Town.txt"; "Maps"
    // then matches "maps" in the current directory, and "Town.txt" matches "town.txt" inside it.
    // Components after a failed match are appended as given, so a file yet to be created still
    // gets a usable path.
    std::string resolved = normalised.front() == '/' ? "/" : "";
    bool matching = true;  // past the first missing component nothing can match
    for (std::string component : SplitComponents(normalised)) {
        if (matching)
            matching = MatchComponent(resolved, component);
        resolved = Join(resolved, component);
    }
    if (normalised.back() == '/' && !resolved.empty() && resolved.back() != '/')
        resolved += '/';
    return resolved;
}

bool FileExists(const std::string& path) { return StatIs(ResolvePath(path), S_IFREG); }

bool DirectoryExists(const std::string& path) { return StatIs(ResolvePath(path), S_IFDIR); }

bool ListDirectory(const std::string& directory, std::vector<DirectoryEntry>& entries,
                   std::string* error)
{
    return ListResolvedDirectory(ResolvePath(directory), entries, error);
}

bool ReadFile(const std::string& path, std::string& contents, std::string* error)
{
    std::string resolved = ResolvePath(path);
    std::FILE* file = std::fopen(resolved.c_str(), "rb");
    if (file == nullptr) {
        if (error != nullptr)
            *error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    // Cleared only once the file is open, so a failed open leaves the caller's text alone, while a
    // failed read leaves the part read so far.
    contents.clear();
    char buffer[8192];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        contents.append(buffer, n);
    // fread returns 0 both at the end and on an error; only ferror tells them apart, and it must
    // be asked before fclose.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed && error != nullptr)
        *error = "cannot read " + path;
    return !failed;
}

std::FILE* OpenFile(const std::string& path, const char* mode)
{
    return std::fopen(ResolvePath(path).c_str(), mode);
}

namespace {

bool Fail(std::string* error, const std::string& what)
{
    if (error != nullptr)
        *error = what + ": " + std::strerror(errno);
    return false;
}

// Writes every byte, going on after short writes and interruptions.
bool WriteAll(int fd, const std::string& contents)
{
    size_t done = 0;
    while (done < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        // If 4 of 10 bytes are taken, the next write starts at offset 4 and asks for 6.
        done += static_cast<size_t>(n);
    }
    return true;
}

bool MakeFolder(const std::string& path)
{
    // A folder that already exists counts as success, so the call can be repeated.
    return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

}  // namespace

// Readers of the target see the old contents or the new, not a half-written file, because the name
// moves only after everything is written. On failure the temporary file is removed and the target
// keeps its old contents.
bool WriteFileWhole(const std::string& path, const std::string& contents, std::string* error)
{
    const std::string target = ResolvePath(path);
    // Made beside the target because rename cannot cross file systems; mkstemp replaces the six
    // X's with a unique suffix.
    std::string temporary = target + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return Fail(error, "cannot write beside " + target);
    // fsync comes before the rename, so the target's name is not moved onto data still waiting to
    // reach the disk.
    const bool written = WriteAll(fd, contents) && ::fsync(fd) == 0;
    // close may overwrite errno, so the write's own error is kept for the message; if only close
    // failed, its error is reported.
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        if (!written)
            errno = writeErrno;
        const int failure = errno;
        ::unlink(temporary.c_str());
        errno = failure;
        return Fail(error, "cannot write " + temporary);
    }
    ::chmod(temporary.c_str(), 0644);  // mkstemp makes it private to the user; settings are not secret
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int renameErrno = errno;
        ::unlink(temporary.c_str());
        errno = renameErrno;
        return Fail(error, "cannot replace " + target);
    }
    return true;
}

std::string UserConfigFolder(bool make)
{
    std::string base;
    // A relative XDG_CONFIG_HOME is passed over in favour of HOME; with neither usable the result
    // is empty.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/')
        base = config;
    else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
        base = std::string(home) + "/.config";
    else
        return std::string();
    const std::string folder = base + "/gravelmarch";
    if (!make)
        return folder;
    // mkdir makes one level at a time, so the base must come first; if either fails the result is
    // empty.
    return MakeFolder(base) && MakeFolder(folder) ? folder : std::string();
}

}  // namespace platform
