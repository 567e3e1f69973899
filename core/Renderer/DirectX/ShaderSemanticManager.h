#pragma once
// The fixed table of the semantics effect parameters are bound by: for each, its name, the type of its value,
// whether it changes once a frame, which object the value is read from (the effect's material, the renderer or
// the scene's atmosphere) and the getter that reads it. Entries with no getter have no value: parameters bound
// to them are never set (textures are set by slot instead).
//
// Names match without regard to case. A singleton of the engine's facility:
//   tessel::Singleton<tessel::ShaderSemanticManager>::Instance().Find("worldviewprojection")
#include <cstdint>
#include <string>

namespace tessel {

// The bits of a semantic's flags and of a bound parameter's type flags.
namespace SemanticFlag {
constexpr uint32_t Int = 0x2;
constexpr uint32_t Bool = 0x4;
constexpr uint32_t Float = 0x8;
constexpr uint32_t Float2 = 0x10;
constexpr uint32_t Float3 = 0x20;
constexpr uint32_t Float4 = 0x40;
constexpr uint32_t Matrix = 0x80;
constexpr uint32_t Texture = 0x100;
constexpr uint32_t MatrixArray = 0x200;
constexpr uint32_t PerFrame = 0x400;
constexpr uint32_t TypeBits = 0x3FF;  // the value's type, without the per-frame bit
constexpr uint32_t Material = 0x1000;
constexpr uint32_t Renderer = 0x2000;
constexpr uint32_t Atmosphere = 0x4000;
}  // namespace SemanticFlag

class ShaderSemanticManager {
public:
    // The value for the context object (a Material, Renderer or Atmosphere, as the entry's flags say), or null.
    using Getter = const void* (*)(void* context);

    struct Entry {
        const char* name;
        Getter getter;
        uint32_t flags;
    };

    static constexpr int kTableSize = 71;

    ShaderSemanticManager() = default;

    int GetTableSize() const { return kTableSize; }
    // Null past the table.
    const char* GetName(int index) const;
    // The index of the semantic (any letter case), or -1 when the table has none of that name.
    int Find(const std::string& semantic) const;
    // False past the table; otherwise `value` is what the entry's getter gives for the context (null for an
    // entry without a getter or without a context).
    bool GetValue(void* context, const void*& value, int index) const;
    bool HasFlag(int index, uint32_t bit) const;
    bool IsPerFrame(int index) const { return HasFlag(index, SemanticFlag::PerFrame); }
    uint32_t GetFlags(int index) const;
    // The byte size of a value of these type flags.
    static uint32_t TypeSize(uint32_t flags);

private:
    static const Entry kTable[kTableSize];
};

}  // namespace tessel
