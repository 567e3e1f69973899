#pragma once
// A texture read from an image file (DDS, PNG, TGA, BMP, JPG) into the managed pool with its full mip chain,
// with what was learnt about the file. Managed textures survive a device reset, so loss and reset do nothing.
#include "core/Resource.h"
#include "platform/gfx/Image.h"

#include <memory>
#include <string>

namespace platform {
namespace gfx {
class Texture;
}
}  // namespace platform

namespace tessel {

class TextureFromFile : public Resource {
public:
    TextureFromFile();
    ~TextureFromFile() override;

    // Reads the file through the graphics device of the manager that made this resource (or the program's
    // manager). A missing or broken file is reported on standard error with its name, and the result is false.
    bool Load(std::string path) override;
    void OnLostDevice() override {}
    void OnResetDevice() override {}
    void Unload() override;

    platform::gfx::Texture* GetTexture() const { return m_texture.get(); }
    const platform::gfx::ImageInfo& GetImageInfo() const { return m_info; }
    int GetWidth() const { return static_cast<int>(m_info.width); }
    int GetHeight() const { return static_cast<int>(m_info.height); }
    // Why the last Load failed (empty after a success).
    const std::string& GetLastError() const { return m_lastError; }

private:
    std::unique_ptr<platform::gfx::Texture> m_texture;
    platform::gfx::ImageInfo m_info;
    std::string m_lastError;
};

}  // namespace tessel
