#pragma once
// A record of what a device was asked to do, in order: scenes, clears, draws (with the whole state they saw and
// the target they went to), render-target switches, copies and presents. Tests read it to check a frame without
// looking at pixels; the server never turns it on.
#include "platform/gfx/Backend.h"
#include "platform/gfx/DeviceState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
namespace gfx {

class Texture;

enum class DrawLogKind : uint8_t {
    BeginScene,
    EndScene,
    Clear,
    Draw,
    Present,
    CopyBackBuffer,
    Reset,
    SetRenderTarget,
};

struct DrawLogEntry {
    DrawLogKind kind = DrawLogKind::Draw;
    DrawCall call;          // Draw
    uint32_t clearFlags = 0;  // Clear
    uint32_t clearColor = 0;
    float clearZ = 1.0f;
    uint32_t clearStencil = 0;
    Rect clearRect;
    DeviceState state;      // Draw and Clear: the state at the call
    const Texture* renderTarget = nullptr;  // where the call went (null: the back buffer)
    // Draw: the bytes of a user-memory draw (DrawPrimitiveUP), which the caller may reuse after the call.
    std::vector<uint8_t> userVertices;
};

class DrawLog {
public:
    void Add(DrawLogEntry entry) { m_entries.push_back(std::move(entry)); }
    void Clear() { m_entries.clear(); }
    const std::vector<DrawLogEntry>& Entries() const { return m_entries; }
    size_t Count(DrawLogKind kind) const;
    // The kinds in order as a short text ("Clear Begin Draw End Present"), for compact expectations.
    std::string Summary() const;

private:
    std::vector<DrawLogEntry> m_entries;
};

const char* DrawLogKindName(DrawLogKind kind);

}  // namespace gfx
}  // namespace platform
