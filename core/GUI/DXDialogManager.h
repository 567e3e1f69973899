#pragma once
// Every dialog of the program by id, and the sprite sheets they are cut from by name; updates and draws the
// dialogs once a frame in ascending id order. A singleton of the engine's facility
// (Singleton<DXDialogManager>); scripts reach it as GetDlgMgr().
//
// Lookups never insert: an id or a name that is not there gives null and a message (once per id or name).
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tessel {

class DXDialog;
class DXGUIContext;
class DXSpriteSheet;
class GUIDrawing;
class Renderer;
class Scene;

class DXDialogManager {
public:
    DXDialogManager();
    // Shutdown, if the program has not run it.
    ~DXDialogManager();
    DXDialogManager(const DXDialogManager&) = delete;
    DXDialogManager& operator=(const DXDialogManager&) = delete;

    // Makes the context the dialogs share, once; later calls change nothing. The GUI draws through the
    // renderer, or through `drawing` where one is given (tests).
    void Init(Renderer* renderer, Scene* scene);
    void Init(GUIDrawing* drawing, Scene* scene, Renderer* renderer = nullptr);
    DXGUIContext* GetContext() const { return context_.get(); }

    // Loads the Lua table of that name into a new sheet; a name already registered is not loaded again.
    // False when the table could not be read whole (the sheet keeps what could be).
    bool AddSpriteSheet(const std::string& name);
    // A new dialog on the sheet, stored under the id. A dialog stored there before leaves the map (it is no
    // longer updated or drawn, and is kept until Shutdown). A sheet that was never added is reported, and
    // the dialog gets an empty one.
    DXDialog* CreateDlg(int id, const std::string& sheetName);

    DXDialog* GetDlg(int id);
    DXSpriteSheet* GetSpriteSheet(const std::string& name);
    const std::map<int, DXDialog*>& GetDialogs() const { return dialogs_; }

    // Update, then Render, of every dialog in ascending id order.
    void Update();
    void Render();

    // Deletes the dialogs (taking the shown ones' sprites out of the scene) and the sheets. The program runs
    // it while its scene still exists.
    void Shutdown();

private:
    std::unique_ptr<DXGUIContext> context_;
    std::unique_ptr<GUIDrawing> ownDrawing_;
    std::map<std::string, DXSpriteSheet*> sheets_;
    std::map<int, DXDialog*> dialogs_;
    std::vector<DXDialog*> replaced_;
    std::unique_ptr<DXSpriteSheet> emptySheet_;
    std::set<int> missingDialogs_;
    std::set<std::string> missingSheets_;
};

}  // namespace tessel
