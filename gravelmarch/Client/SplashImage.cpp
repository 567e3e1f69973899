/*
 * Puts one picture over the whole back buffer as a sprite in the given scene. The constructor
 * loads the texture, scales the chosen part of it to the screen and reads the fade and hold times
 * from the scripts; the destructor undoes the loading and the scene entry.
 */
#include "gravelmarch/Client/SplashImage.h"

#include "core/GUI/DXDialogManager.h"
#include "core/GUI/DXGUIContext.h"
#include "core/Renderer/Renderer.h"
#include "core/Renderer/Scene.h"
#include "core/Renderer/SpriteNode.h"
#include "core/Renderer/SpriteTexture.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "gravelmarch/Client/LuaSetting.h"

namespace {

constexpr float kBackBufferWidth = 800.0f, kBackBufferHeight = 600.0f;

// The back buffer's size from the renderer the GUI draws with (the client's 800 x 600 without one).
void BackBufferSize(float& width, float& height)
{
    tessel::DXGUIContext* context = tessel::Singleton<tessel::DXDialogManager>::Instance().GetContext();
    tessel::Renderer* renderer = context != nullptr ? context->GetRenderer() : nullptr;
    width = renderer != nullptr ? static_cast<float>(renderer->GetWidth()) : kBackBufferWidth;
    height = renderer != nullptr ? static_cast<float>(renderer->GetHeight()) : kBackBufferHeight;
}

}  // namespace

SplashImage::SplashImage(const std::string& fileName, tessel::Scene* scene, const SplashRect& rect)
    : sprite(new tessel::SpriteNode()), scene(scene)
{
    // Without its picture the sprite draws nothing and the splash keeps its times; the texture names the file.
    sprite->texture = tessel::Singleton<tessel::ResourceManager>::Instance().Get<tessel::SpriteTexture>(fileName, true);
    sprite->SetPosition(math::Vector3(0.0f, 0.0f, 0.0f));
    sprite->sourceRect[0] = rect.left;
    sprite->sourceRect[1] = rect.top;
    sprite->sourceRect[2] = rect.right;
    sprite->sourceRect[3] = rect.bottom;
    // Starts fully transparent, so nothing shows before the fade in raises the alpha.
    sprite->color.a = 0.0f;
    if (scene != nullptr)
        scene->AddNode(sprite);
    float width = 0.0f, height = 0.0f;
    BackBufferSize(width, height);
    // Stretches the source rectangle to the back buffer: a 400 x 300 part on 800 x 600 gives 2.0
    // both ways. The rectangle must have a width and a height, as both are divisors.
    sprite->scale[0] = width / static_cast<float>(rect.right - rect.left);
    sprite->scale[1] = height / static_cast<float>(rect.bottom - rect.top);
    sprite->scale[2] = 1.0f;

    // Each member is its own fallback, so its initial value stands when the script gives no
    // number.
    fadeInLeft = static_cast<float>(LuaNumberOr("splashFadeInTime", fadeInLeft));
    holdLeft = static_cast<float>(LuaNumberOr("splashHoldTime", holdLeft));
    fadeOutLeft = static_cast<float>(LuaNumberOr("splashFadeOutTime", fadeOutLeft));
    // Kept as reciprocals of the full times: a fade of 2 gives 0.5.
    invFadeIn = 1.0f / fadeInLeft;
    invFadeOut = 1.0f / fadeOutLeft;
}

SplashImage::~SplashImage()
{
    // The texture is reached through the sprite, so it is released before the sprite is deleted.
    // The node also leaves the scene first, or the scene would keep a dangling pointer; a scene
    // that was given must therefore outlive the splash.
    tessel::Singleton<tessel::ResourceManager>::Instance().Release(sprite->texture);
    if (scene != nullptr)
        scene->RemoveNode(sprite);
    delete sprite;
    sprite = nullptr;
}
