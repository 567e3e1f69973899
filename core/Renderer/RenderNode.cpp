/*
 * Leaves drawing to a replaceable function pointer, passing the node itself.
 */
#include "core/Renderer/RenderNode.h"

namespace tessel {

void RenderNode::Render(Renderer* renderer)
{
    if (drawCallback != nullptr)
        drawCallback(renderer, this);
}

}  // namespace tessel
