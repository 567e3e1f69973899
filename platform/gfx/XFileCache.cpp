/*
 * Keeps parsed documents in one process-wide map keyed by resolved path. Load returns the kept
 * document while the file's size and modification time still match the stored ones, and otherwise
 * parses the file again.
 */
#include "platform/gfx/XFileCache.h"

#include "platform/fs.h"
#include "platform/gfx/XFileParser.h"

#include <filesystem>
#include <map>

namespace platform {
namespace gfx {

namespace {

struct Entry {
    uintmax_t size;
    std::filesystem::file_time_type modified;
    std::shared_ptr<const XFileDocument> document;
};

// Built on first use, so it does not depend on the order of static initialisation.
std::map<std::string, Entry>& Entries()
{
    static std::map<std::string, Entry> entries;
    return entries;
}

}  // namespace

std::shared_ptr<const XFileDocument> XFileCache::Load(const std::string& path, std::string& messages)
{
    const std::string resolved = ResolvePath(path);
    std::error_code error;
    // Size and time are read before parsing: if the file changes meanwhile, the stored pair is the
    // older one and the next Load parses again.
    const uintmax_t size = std::filesystem::file_size(resolved, error);
    const auto modified = error ? std::filesystem::file_time_type() : std::filesystem::last_write_time(resolved, error);
    auto& entries = Entries();
    auto found = entries.find(resolved);
    if (!error && found != entries.end() && found->second.size == size && found->second.modified == modified)
        return found->second.document;
    auto document = std::make_shared<XFileDocument>();
    if (!XFileParser::ParseFile(path, *document, messages)) {
        if (found != entries.end())
            entries.erase(found);
        return nullptr;
    }
    if (!error)
        entries[resolved] = Entry{size, modified, document};
    return document;
}

void XFileCache::Clear()
{
    // Documents already handed out live on through their shared pointers.
    Entries().clear();
}

size_t XFileCache::Size()
{
    return Entries().size();
}

}  // namespace gfx
}  // namespace platform
