#pragma once
// The program an effect pass draws with. While one is bound in the device state, the backend draws through it
// instead of its built-in program; the pass itself uploads the effect's values when a draw asks it to.
#include <string>

namespace platform {
namespace gfx {

struct DeviceState;

class ShaderProgram {
public:
    virtual ~ShaderProgram() = default;
    // "technique.pass", for draw logs and messages.
    virtual const std::string& Name() const = 0;
    // Makes the program current and uploads what it reads that changed since it last drew (the effect's values,
    // the viewport, the alpha test, whether the draw goes into a texture); called by the backend before each draw.
    virtual void Apply(const DeviceState& state, bool drawingToTexture) const = 0;
    // The next Apply uploads everything again, changed or not.
    virtual void ForgetUploads() const {}
};

}  // namespace gfx
}  // namespace platform
