#pragma once
// Something that keeps device objects (textures, buffers) past a single call, such as a captured state block it
// will put back later. The device tells every watcher when such an object dies, so none brings a freed one back.

namespace platform {
namespace gfx {

class BindingWatcher {
public:
    virtual void OnObjectGone(const void* object) = 0;

protected:
    ~BindingWatcher() = default;
};

}  // namespace gfx
}  // namespace platform
