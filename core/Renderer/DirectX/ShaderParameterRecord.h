#pragma once
// One effect parameter bound to a semantic, and one technique recorded under a level-of-detail name.
#include "platform/gfx/EffectDescription.h"

#include <cstdint>
#include <string>

namespace tessel {

struct ShaderParameterRecord {
    std::string name;
    int32_t semantic = -1;   // index into the semantic table
    uint32_t typeFlags = 0;  // SemanticFlag type bits of the parameter, and PerFrame
    platform::gfx::ParameterHandle handle;
    uint16_t slot = 0;        // a texture's material slot, or a matrix array's element count
    void* context = nullptr;  // the object the value is read from; null: the parameter is not set
};

struct TechniqueRecord {
    std::string name;
    int32_t levelOfDetail = -1;
    platform::gfx::TechniqueHandle handle;
};

}  // namespace tessel
