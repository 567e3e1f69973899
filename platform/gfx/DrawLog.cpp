/*
 * Names and counts the recorded entries, so that a test can compare a whole frame with one short
 * line of text.
 */
#include "platform/gfx/DrawLog.h"

#include <algorithm>

namespace platform {
namespace gfx {

const char* DrawLogKindName(DrawLogKind kind)
{
    switch (kind) {
    case DrawLogKind::BeginScene: return "Begin";
    case DrawLogKind::EndScene: return "End";
    case DrawLogKind::Clear: return "Clear";
    case DrawLogKind::Draw: return "Draw";
    case DrawLogKind::Present: return "Present";
    case DrawLogKind::CopyBackBuffer: return "Copy";
    case DrawLogKind::Reset: return "Reset";
    case DrawLogKind::SetRenderTarget: return "Target";
    }
    // Reached only by a value that is none of the enumerators. Without a default case, compilers
    // can warn when a new kind is missing above.
    return "?";
}

size_t DrawLog::Count(DrawLogKind kind) const
{
    return static_cast<size_t>(std::count_if(m_entries.begin(), m_entries.end(),
                                             [kind](const DrawLogEntry& e) { return e.kind == kind; }));
}

std::string DrawLog::Summary() const
{
    std::string text;
    for (const DrawLogEntry& e : m_entries) {
        // The space goes before every word but the first, so an empty log gives an empty string.
        if (!text.empty())
            text += ' ';
        text += DrawLogKindName(e.kind);
    }
    return text;
}

}  // namespace gfx
}  // namespace platform
