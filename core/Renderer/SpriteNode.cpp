#include "core/Renderer/SpriteNode.h"

namespace tessel {

SpriteNode::SpriteNode()
{
    kind = kScreenSprite;
}

void SpriteNode::SetAlpha(float alpha)
{
    if (alpha >= 1.0f)
        color.a = 1.0f;
    else if (alpha < 0.0f)
        color.a = 0.0f;
    else
        color.a = alpha;
}

}  // namespace tessel
