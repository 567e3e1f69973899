/*
 * Sets a sprite node's kind, hands back its texture and limits its alpha.
 */
#include "core/Renderer/SpriteNode.h"

#include "core/Renderer/SpriteTexture.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"

namespace tessel {

SpriteNode::SpriteNode()
{
    kind = kScreenSprite;
}

void SpriteNode::ReleaseTexture()
{
    // Exists is asked first, so a node released after the manager has gone does nothing here.
    if (texture != nullptr && Singleton<ResourceManager>::Exists())
        Singleton<ResourceManager>::Instance().Release(texture);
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
