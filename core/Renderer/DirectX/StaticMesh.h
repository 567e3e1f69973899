#pragma once
// A mesh for scenery, structures and props: every mesh of one .x file merged into one, optimised at load so its
// faces are sorted by material and its vertices by first use. Only subset 0 is drawn; the object's material
// supplies textures, so the file's own materials are not kept. The mesh lives in the managed pool, so loss and
// reset of the device do nothing.
#include "core/Resource.h"
#include "platform/gfx/Mesh.h"

#include <memory>
#include <string>

namespace tessel {

class StaticMesh : public Resource {
public:
    StaticMesh();
    ~StaticMesh() override;

    // A missing or broken file is reported on standard error with its name (and line) and the result is false.
    bool Load(std::string name) override;
    void OnLostDevice() override {}
    void OnResetDevice() override {}
    void Unload() override;

    // Draws subset 0; false when it cannot (no mesh, no device, no such subset).
    bool Draw();
    platform::gfx::Mesh* GetMesh() const { return m_mesh.get(); }

private:
    std::unique_ptr<platform::gfx::Mesh> m_mesh;
};

}  // namespace tessel
