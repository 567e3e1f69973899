/*
 * Loads an image file into a texture through the graphics device. The new texture and image info
 * replace the old ones only after the device has succeeded, so a failed load leaves both as they
 * were.
 */
#include "core/TextureFromFile.h"

#include "core/ResourceManager.h"
#include "platform/gfx/Device.h"

#include <iostream>

namespace tessel {

// Defined here, where the texture type is complete: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
TextureFromFile::TextureFromFile() = default;
TextureFromFile::~TextureFromFile() = default;

bool TextureFromFile::Load(std::string path)
{
    m_lastError.clear();
    platform::gfx::Device* device = GetDevice();
    if (device == nullptr) {
        m_lastError = "\"" + path + "\": no graphics device to load the texture on";
    } else {
        platform::gfx::ImageInfo info;
        auto texture = device->CreateTextureFromFile(path, 0, platform::gfx::Pool::Managed, &info, &m_lastError);
        if (texture) {
            m_texture = std::move(texture);
            m_info = info;
            SetName(path);
            return true;
        }
    }
    std::cerr << "TextureFromFile: " << m_lastError << std::endl;
    return false;
}

void TextureFromFile::Unload()
{
    m_texture.reset();
}

}  // namespace tessel
