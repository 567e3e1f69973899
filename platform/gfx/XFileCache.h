#pragma once
// Parsed .x documents kept by file, so that loading the same mesh for every unit that spawns parses it once. A
// file is parsed again when its size or modification time changes. Single-threaded, like the loading it serves.
#include "platform/gfx/XFileDocument.h"

#include <memory>
#include <string>

namespace platform {
namespace gfx {

class XFileCache {
public:
    // The document of the file, or null with the parser's message appended to `messages`. Failures are not kept.
    static std::shared_ptr<const XFileDocument> Load(const std::string& path, std::string& messages);
    static void Clear();
    static size_t Size();
};

}  // namespace gfx
}  // namespace platform
