#pragma once
// A frame of an animated mesh's hierarchy: the loaded frame plus the combined (model-space) matrix that each
// pose update computes from the local matrices of the frame and its parents.
#include "platform/gfx/Frame.h"

namespace tessel {

struct MeshFrame : platform::gfx::Frame {
    math::Matrix4 combinedTransformationMatrix;
};

}  // namespace tessel
