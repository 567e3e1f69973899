#include "core/Renderer/Environment.h"

namespace tessel {

bool Environment::Load(const char* path)
{
    m_path = path != nullptr ? path : "";
    return false;
}

void Environment::Unload()
{
    m_objectMap.clear();
    m_path.clear();
}

}  // namespace tessel
