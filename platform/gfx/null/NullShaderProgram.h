#pragma once
// A pass program where nothing is compiled: it only carries the pass's name, so draw logs show which pass drew.
#include "platform/gfx/ShaderProgram.h"

#include <string>

namespace platform {
namespace gfx {

class NullShaderProgram : public ShaderProgram {
public:
    explicit NullShaderProgram(std::string name) : m_name(std::move(name)) {}
    const std::string& Name() const override { return m_name; }
    void Apply(const DeviceState&, bool) const override {}

private:
    std::string m_name;
};

}  // namespace gfx
}  // namespace platform
