#pragma once
// File names as the content spells them: '\' is read as '/', and a name that does not exist with its
// exact case is matched against the directory entries without regard to (ASCII) case, so
// "../../Media/x.dds" finds "../../media/x.dds". Directory listings come back sorted byte-wise, so
// everything that walks a folder does it in the same order on every machine.
// Every native open of a content file goes through ResolvePath (or OpenFile/ReadFile below).
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// The path to open for `path`: separators normalised, then each component taken as spelt when it
// exists, else the first (sorted) entry that equals it without regard to case, else as spelt.
// The result names the existing file when there is one; otherwise opening it fails as usual.
std::string ResolvePath(const std::string& path);

// '\' replaced by '/'; nothing else changes.
std::string NormaliseSeparators(const std::string& path);

bool FileExists(const std::string& path);       // a regular file, after ResolvePath
bool DirectoryExists(const std::string& path);  // a directory, after ResolvePath

struct DirectoryEntry {
    std::string name;  // file name only
    bool isDirectory = false;
};

// The entries of `directory` (resolved) without "." and "..", sorted byte-wise by name.
// Returns false, with `error` set when given, when the directory cannot be read.
bool ListDirectory(const std::string& directory, std::vector<DirectoryEntry>& entries,
                   std::string* error = nullptr);

// Reads a whole file (resolved). Returns false, with `error` set when given, when it cannot.
bool ReadFile(const std::string& path, std::string& contents, std::string* error = nullptr);

// fopen on the resolved path.
std::FILE* OpenFile(const std::string& path, const char* mode);

// Writes the whole file or nothing: the contents go to a temporary file beside it, which is flushed to the
// disk and then renamed over `path`, so a reader sees the old file or the new one, never half of one.
// Returns false, with `error` set when given, when it cannot (the old file, if any, is left as it was).
bool WriteFileWhole(const std::string& path, const std::string& contents, std::string* error = nullptr);

// The folder for this user's settings of the game: $XDG_CONFIG_HOME/gravelmarch, else
// $HOME/.config/gravelmarch. With `make`, made when it does not exist (empty when it cannot be);
// without, only named. Empty when neither variable is set.
std::string UserConfigFolder(bool make);

}  // namespace platform
