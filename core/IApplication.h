#pragma once

namespace tessel {

// The root of every application: only its destruction is virtual.
class IApplication {
public:
    virtual ~IApplication() = default;
};

}  // namespace tessel
