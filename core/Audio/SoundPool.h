#pragma once
// Idle sound objects kept for reuse, last in first out, one list per kind; a new object is made when a
// list is empty. Objects are tied to the device they were made for.
#include <memory>
#include <vector>

#include "core/Audio/Sound.h"
#include "core/Audio/Sound3D.h"
#include "core/Audio/SoundStream.h"

namespace tessel {

class SoundPool {
public:
    explicit SoundPool(platform::sound::SoundDevice& device) : device(&device) {}

    std::unique_ptr<Sound> AcquireSound();
    std::unique_ptr<Sound3D> AcquireSound3D();
    std::unique_ptr<SoundStream> AcquireStream();

    void ReturnSound(std::unique_ptr<Sound> sound) { idleSounds.push_back(std::move(sound)); }
    void ReturnSound3D(std::unique_ptr<Sound3D> sound) { idleSounds3D.push_back(std::move(sound)); }
    void ReturnStream(std::unique_ptr<SoundStream> stream) { idleStreams.push_back(std::move(stream)); }

    // Deletes every idle object and makes later ones for `newDevice`.
    void Reset(platform::sound::SoundDevice& newDevice);

    std::size_t IdleCount() const { return idleSounds.size() + idleSounds3D.size() + idleStreams.size(); }

private:
    template <class T>
    std::unique_ptr<T> Take(std::vector<std::unique_ptr<T>>& idle)
    {
        if (idle.empty())
            return std::make_unique<T>(*device);
        std::unique_ptr<T> object = std::move(idle.back());
        idle.pop_back();
        return object;
    }

    platform::sound::SoundDevice* device;
    std::vector<std::unique_ptr<Sound>> idleSounds;
    std::vector<std::unique_ptr<Sound3D>> idleSounds3D;
    std::vector<std::unique_ptr<SoundStream>> idleStreams;
};

}  // namespace tessel
