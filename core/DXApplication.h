#pragma once
// The engine's application layer under both programs: the input manager (the first singleton of the process)
// with the application's own action map and debug bindings, the scene, the camera and the viewport, and a mouse
// cursor drawn as a sprite at a 3-D depth. Each frame it recovers from a lost device, reads input, runs the
// debug camera, places the cursor, counts frames per second, queues the optional debug text, grid and axes, and
// renders the scene.
//
// Alt+Enter switches between a window and full screen once per press (holding it does not switch again);
// Esc quits while escQuits is set. Both act only while no other input context is active.
#include "core/Application.h"
#include "core/Input/DXInputManager.h"
#include "core/Math/Camera.h"
#include "core/Singleton.h"

#include <string>

namespace tessel {

class Input;
class Scene;
class SpriteNode;

class DXApplication : public Application {
public:
    // The actions of the application's own input context.
    enum DebugAction : unsigned {
        kCameraForward = 65000,
        kCameraBack = 65001,
        kCameraLeft = 65002,
        kCameraRight = 65003,
        kCameraTurn = 65004,
        kToggleFullscreen = 65005,
        kQuit = 65006,
    };
    static constexpr const char* kCursorTexture = "cursor.dds";
    // Depth of the point under the cursor that the cursor sprite is drawn at, in world units from the camera.
    static constexpr float kCursorDistance = 30.0f;

    DXApplication(const char* title, int x, int y, int width, int height, const ColorRGB* clearColour,
                  bool startFullscreen);
    ~DXApplication() override;

    // Always true. The window's keyboard and mouse messages stop reaching the handlers: input comes from the
    // input manager from now on.
    bool Init() override;
    void Frame() override;
    void Shutdown() override;
    void OnSize(int width, int height) override;

    // Adds the cursor sprite to the scene or takes it out, when the value changes.
    void SetShowCursor(bool show);

    Scene* GetScene() const { return scene; }
    math::Camera& GetCamera() { return camera; }
    SpriteNode* GetCursor() const { return cursor; }
    Input* GetInput() const { return input; }
    float GetFps() const { return fps; }

    bool showFps = false;
    bool showAxes = false;
    bool showGrid = false;
    bool showCursor = true;
    bool renderScene = true;
    bool displayChangePending = false;
    bool escQuits = true;
    bool debugCamera = true;

protected:
    void BindDebugActions();
    void UpdateDebugCamera();
    // Puts the renderer back in the mode it was in, once the device is no longer lost.
    void ApplyDisplayChange();

    Input* input = nullptr;
    math::Camera camera;
    Scene* scene = nullptr;
    singleton_ptr<DXInputManager> inputManager;
    SpriteNode* cursor = nullptr;

private:
    bool MoveCameraByKeys();
    void PlaceCursor();
    void CountFrame();
    void DrawDebugLines();

    bool toggleHeld = false;  // Alt+Enter was down at the last look, so holding it switches only once
    float fpsSeconds = 0.0f;
    unsigned fpsFrames = 0;
    float fps = 0.0f;
};

// The prefix followed by the value, as an output string stream writes them with its default formatting.
std::string ConcatToString(const std::string& prefix, const char* value);
std::string ConcatToString(const std::string& prefix, float value);

}  // namespace tessel
