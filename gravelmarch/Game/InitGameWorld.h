#pragma once
// The game bootstrap both programs run during start-up: the script bindings of the engine and
// the game, the object types, the material configuration, the scene and renderer handed to the
// registry, then "config.lua". Paths are relative to the program's folder (Bin/Client or Bin/Server).
namespace tessel {
class Renderer;
class Scene;
class ScriptLoader;
}  // namespace tessel

// True when both configuration passes ran every script and the scripts hold every name the world
// looks up, each keeping its rule (GameContentCheck); a false start-up should end the program.
bool InitGameWorld(tessel::Scene* scene, tessel::ScriptLoader& loader, tessel::Renderer* renderer);
