/*
 * Extends the base application with input, a scene, a camera, a cursor sprite and debug drawing.
 * Init sets these up, and Frame then runs the steps of one frame: pending display change, input,
 * camera, cursor, frame count and drawing. The steps share the camera, the renderer and
 * frameSeconds, which scales movement and feeds the frame counter. Most steps allow for a null
 * renderer, so input and counting go on without one. Init must come before the first Frame, and no
 * Frame may follow Shutdown, which clears the input context.
 */
#include "core/DXApplication.h"

#include "core/Input/Input.h"
#include "core/Math/MathConstants.h"
#include "core/Math/Viewport.h"
#include "core/Renderer/Renderer.h"
#include "core/Renderer/Scene.h"
#include "core/Renderer/SpriteNode.h"
#include "core/Renderer/SpriteTexture.h"
#include "core/ResourceManager.h"
#include "platform/window/Window.h"

#include <sstream>

namespace tessel {

namespace {

constexpr int kInputBufferSize = 10;
constexpr int kKeyEscape = 1, kKeyEnter = 28, kKeyLeftAlt = 56, kKeyRightAlt = 184;
constexpr int kKeyUp = 200, kKeyDown = 208, kKeyLeft = 203, kKeyRight = 205;
constexpr int kMiddleButton = 3;
constexpr float kCameraSpeed = 35.0f;    // world units per second
constexpr float kTurnRate = 0.3f;        // per pixel of mouse motion and second
constexpr float kGridExtent = 100.0f;
constexpr float kGridStep = 10.0f;
constexpr float kAxisLength = 1000.0f;

const ColorRGBA kRed(1.0f, 0.0f, 0.0f, 1.0f);
const ColorRGBA kGreen(0.0f, 1.0f, 0.0f, 1.0f);
const ColorRGBA kBlue(0.0f, 0.0f, 1.0f, 1.0f);

}  // namespace

std::string ConcatToString(const std::string& prefix, const char* value)
{
    std::ostringstream out;
    out << prefix << value;
    return out.str();
}

// Default stream formatting keeps at most six significant digits and drops trailing zeros, so
// 60.0f is written as "60".
std::string ConcatToString(const std::string& prefix, float value)
{
    std::ostringstream out;
    out << prefix << value;
    return out.str();
}

DXApplication::DXApplication(const char* title, int x, int y, int width, int height, const ColorRGB* clearColour,
                             bool startFullscreen)
    : Application(title, x, y, width, height, clearColour, startFullscreen)
{
}

// The programs never destroy their application; anything else that does (a test) takes the scene with it.
DXApplication::~DXApplication()
{
    delete scene;
}

bool DXApplication::Init()
{
    // The base goes first, because the steps below read window and renderer.
    Application::Init();
    inputEnabled = false;
    inputManager->Init(window.get(), kInputBufferSize);
    input = inputManager->CreateInput();
    BindDebugActions();

    scene = new Scene();
    ResourceManager& resources = Singleton<ResourceManager>::Instance();
    resources.SetRenderer(renderer);
    resources.SetDevice(renderer != nullptr ? renderer->GetDevice() : nullptr);

    camera.SetPerspective(math::PI / 3.0f, 4.0f / 3.0f, 1.0f, 10000.0f);
    camera.LookAt(math::Vector3(0.0f, 0.0f, 0.0f), math::Vector3(0.0f, 4.0f, -7.0f), math::Vector3(0.0f, 1.0f, 0.0f));
    if (renderer != nullptr) {
        renderer->LookThrough(&camera);
        renderer->SetViewport(0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0.0f, 1.0f);
    }

    // The position is read back after being set, so the sprite starts where the system really put
    // the cursor.
    DXInputManager::SetCursorPosition(width / 2, height / 2);
    int cx = 0, cy = 0;
    DXInputManager::GetCursorPosition(cx, cy);
    cursor = new SpriteNode();
    // A missing cursor image is reported by the texture; the cursor then draws nothing.
    cursor->texture = resources.Get<SpriteTexture>(kCursorTexture, true);
    // Elements 2 and 3 are the right and bottom edges of the source rectangle, so the whole image
    // is shown.
    if (cursor->texture != nullptr) {
        cursor->sourceRect[2] = cursor->texture->GetWidth();
        cursor->sourceRect[3] = cursor->texture->GetHeight();
    }
    cursor->SetPosition(math::Vector3(static_cast<float>(cx), static_cast<float>(cy), 1.0f));
    if (showCursor) {
        cursor->clamped = false;
        cursor->collidable = false;
        scene->AddNode(cursor);
    }
    return true;
}

void DXApplication::BindDebugActions()
{
    input->MapActionToKey(kQuit, Key(kKeyEscape));
    input->MapActionToKey(kCameraForward, Key(kKeyUp));
    input->MapActionToKey(kCameraBack, Key(kKeyDown));
    input->MapActionToKey(kCameraLeft, Key(kKeyLeft));
    input->MapActionToKey(kCameraRight, Key(kKeyRight));
    input->MapActionToMouse(kCameraTurn, Key(kMiddleButton));
    input->MapActionToKey(kToggleFullscreen, Key(kKeyLeftAlt, kKeyEnter));
    input->MapActionToKey(kToggleFullscreen, Key(kKeyRightAlt, kKeyEnter));
}

void DXApplication::SetShowCursor(bool show)
{
    // Without this check, a repeated call would add the node to the scene twice or remove one that
    // is not there.
    if (show == showCursor)
        return;
    showCursor = show;
    // Before Init only the flag is kept, and Init reads it when it decides whether to add the
    // cursor.
    if (scene == nullptr || cursor == nullptr)
        return;
    if (show)
        scene->AddNode(cursor);
    else
        scene->RemoveNode(cursor);
}

// The order matters: input is refreshed before the camera reads it, and the camera moves before
// the cursor is placed through it. Text and debug lines are handed to the renderer before
// RenderFrame.
void DXApplication::Frame()
{
    if (renderer != nullptr && renderer->IsDeviceLost())
        displayChangePending = true;
    if (displayChangePending)
        ApplyDisplayChange();
    inputManager->Update();
    UpdateDebugCamera();
    PlaceCursor();
    CountFrame();
    if (renderer == nullptr)
        return;
    if (showFps)
        renderer->DrawText(0, 0, kRed, ConcatToString(ConcatToString("", "FPS: "), fps).c_str());
    DrawDebugLines();
    if (renderScene)
        renderer->RenderFrame(scene);
}

void DXApplication::UpdateDebugCamera()
{
    // While another context is active, such as an open console, none of the debug keys are read.
    // Otherwise this method takes the active slot and gives it back at the end, so that other
    // contexts can claim it.
    if (inputManager->GetActiveInput() != nullptr)
        return;
    inputManager->SetActiveInput(input);
    if (input->IsActionDown(kQuit) && escQuits && window)
        window->PostQuit(0);
    // With the debug camera off, nothing here knows whether the camera was moved elsewhere, so the
    // view is sent every frame.
    const bool viewChanged = debugCamera ? MoveCameraByKeys() : true;
    // Held down, Alt+Enter switches once: the next switch needs a new press.
    const bool toggleDown = input->IsActionDown(kToggleFullscreen);
    const bool toggle = toggleDown && !toggleHeld;
    toggleHeld = toggleDown;
    if (renderer != nullptr && toggle) {
        // The device layer sizes and places the window for the mode it resets to.
        renderer->ToggleWindowed();
        // The view is sent again even if the camera stood still, because the toggle resets the
        // device.
        renderer->SetView(camera.GetViewMatrix());
    } else if (renderer != nullptr && viewChanged) {
        renderer->SetView(camera.GetViewMatrix());
    }
    inputManager->ReleaseActiveInput(input);
}

bool DXApplication::MoveCameraByKeys()
{
    bool moved = false;
    if (input->IsActionDown(kCameraTurn)) {
        // Ten pixels of motion in a frame of 0.02 s give a turn of -10 * 0.02 * 0.3 = -0.06.
        camera.RotateY(static_cast<float>(-input->GetMouseDeltaX()) * frameSeconds * kTurnRate);
        camera.Pitch(static_cast<float>(-input->GetMouseDeltaY()) * frameSeconds * kTurnRate);
        moved = true;
    }
    const struct {
        unsigned action;
        bool alongLook;
        float sign;
    } moves[] = {{kCameraForward, true, -1.0f},
                 {kCameraBack, true, 1.0f},
                 {kCameraRight, false, 1.0f},
                 {kCameraLeft, false, -1.0f}};
    // Each held key adds its own step: at 0.02 s a frame that is 35 * 0.02 = 0.7 units. Forward
    // and right together move 0.7 along both axes, while opposite keys cancel out but still report
    // a move.
    for (const auto& move : moves) {
        if (!input->IsActionDown(move.action))
            continue;
        float distance = move.sign * kCameraSpeed * frameSeconds;
        if (move.alongLook)
            camera.MoveAlongLook(distance);
        else
            camera.MoveAlongRight(distance);
        moved = true;
    }
    return moved;
}

void DXApplication::ApplyDisplayChange()
{
    // Returning here leaves displayChangePending set, so Frame tries again on the next frame until
    // the device is back.
    if (renderer == nullptr || renderer->IsDeviceLost())
        return;
    // Switching flips the mode back, so the device is reset in the mode it was in.
    renderer->SetFullscreen(!renderer->IsFullscreen());
    renderer->ToggleWindowed();
    displayChangePending = false;
}

// Sends a pick ray through the cursor's pixel, takes the point kCursorDistance along it and
// projects that point back to the screen. While the renderer uses the camera's matrices, x and y
// return to the same pixel, and z becomes the depth belonging to that distance.
void DXApplication::PlaceCursor()
{
    if (cursor == nullptr || renderer == nullptr)
        return;
    int x = 0, y = 0;
    DXInputManager::GetCursorPosition(x, y);
    const math::Viewport& viewport = renderer->GetViewport();
    math::Ray ray = camera.GetPickRay(viewport, math::Vector3(static_cast<float>(x), static_cast<float>(y), 1.0f));
    math::Vector3 point = ray.origin + ray.direction * kCursorDistance;
    cursor->SetPosition(math::Vector3Project(point, viewport, renderer->GetProjection(), renderer->GetView(),
                                             renderer->GetWorld()));
}

void DXApplication::CountFrame()
{
    fpsSeconds += frameSeconds;
    ++fpsFrames;
    // The rate is an average over just more than a second, and fps keeps its old value in between.
    // With frames of 0.03 s, the 34th brings the sum to 1.02 s, giving 34 / 1.02, or about 33.3.
    if (fpsSeconds > 1.0f) {
        fps = static_cast<float>(fpsFrames) / fpsSeconds;
        fpsSeconds = 0.0f;
        fpsFrames = 0;
    }
}

void DXApplication::DrawDebugLines()
{
    if (showGrid) {
        // Both ends are included, so each loop draws 21 lines, from -100 to 100 in steps of 10, on
        // the plane y = 0.
        for (float v = -kGridExtent; v <= kGridExtent; v += kGridStep)
            renderer->DrawLine3D(v, 0.0f, -kGridExtent, v, 0.0f, kGridExtent, kGreen);
        for (float v = -kGridExtent; v <= kGridExtent; v += kGridStep)
            renderer->DrawLine3D(-kGridExtent, 0.0f, v, kGridExtent, 0.0f, v, kGreen);
    }
    if (showAxes) {
        renderer->DrawLine3D(0.0f, 0.0f, 0.0f, kAxisLength, 0.0f, 0.0f, kRed);
        renderer->DrawLine3D(0.0f, 0.0f, 0.0f, 0.0f, kAxisLength, 0.0f, kGreen);
        renderer->DrawLine3D(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, kAxisLength, kBlue);
    }
}

void DXApplication::OnSize(int newWidth, int newHeight)
{
    Application::OnSize(newWidth, newHeight);
    if (renderer != nullptr)
        renderer->SetResolution(newWidth, newHeight);
}

// Tears down in dependency order. The input context came from the manager, so its pointer is only
// cleared once the manager has released. The cursor leaves the scene before it is deleted, so the
// scene keeps no dangling pointer. Resources go before the base shuts down, since Init gave them
// the renderer and its device. The scene itself stays until the destructor.
void DXApplication::Shutdown()
{
    inputManager->Release();
    input = nullptr;
    if (cursor != nullptr) {
        if (scene != nullptr)
            scene->RemoveNode(cursor);
        delete cursor;
        cursor = nullptr;
    }
    Singleton<ResourceManager>::Instance().ReleaseAll();
    Application::Shutdown();
}

}  // namespace tessel
