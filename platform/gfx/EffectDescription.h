#pragma once
// What an effect tells about itself: its parameters (name, semantic, class, type, size), its techniques and
// their passes. Everything here is known once the file is parsed, on every backend.
#include "platform/gfx/Types.h"

#include <cstdint>
#include <string>

namespace platform {
namespace gfx {

enum class ParameterClass : uint8_t { Scalar, Vector, MatrixRows, MatrixColumns, Object };
enum class ParameterType : uint8_t { Bool, Int, Float, Texture };

struct ParameterDesc {
    std::string name;
    std::string semantic;  // empty when the file gives none
    ParameterClass parameterClass = ParameterClass::Scalar;
    ParameterType type = ParameterType::Float;
    uint32_t rows = 1;
    uint32_t columns = 1;
    uint32_t elements = 0;  // 0 for a single value, N for an array of N
    uint32_t bytes = 0;     // the size of the whole value (all elements); 0 for textures
};

// The sampler states a texture parameter sets on its unit; a state the file leaves out is not touched.
struct SamplerSettings {
    static constexpr uint32_t kUnset = 0xFFFFFFFFu;
    uint32_t minFilter = kUnset;
    uint32_t magFilter = kUnset;
    uint32_t mipFilter = kUnset;
    uint32_t addressU = kUnset;
    uint32_t addressV = kUnset;
};

struct TechniqueDesc {
    std::string name;
    uint32_t passes = 0;
};

struct PassDesc {
    std::string name;
};

struct EffectDesc {
    uint32_t parameters = 0;
    uint32_t techniques = 0;
};

// Handles name a parameter or technique of one effect; a default handle names nothing.
struct ParameterHandle {
    int32_t index = -1;
    explicit operator bool() const { return index >= 0; }
    bool operator==(ParameterHandle other) const { return index == other.index; }
};
struct TechniqueHandle {
    int32_t index = -1;
    explicit operator bool() const { return index >= 0; }
    bool operator==(TechniqueHandle other) const { return index == other.index; }
};

namespace EffectBeginFlag {
constexpr uint32_t None = 0;
constexpr uint32_t DontSaveState = 0x1;  // End leaves the device state as the passes left it
}  // namespace EffectBeginFlag

}  // namespace gfx
}  // namespace platform
