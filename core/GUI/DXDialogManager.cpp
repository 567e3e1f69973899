/*
 * Keeps dialogs and sprite sheets in maps of raw pointers that it owns and deletes in Shutdown.
 * Init builds the context that CreateDlg hands to a new dialog, so it has to run before the first
 * dialog is made; sheets likewise have to be added before the dialogs that name them. Update and
 * Render then walk the dialog map once per call.
 */
#include "core/GUI/DXDialogManager.h"

#include "core/GUI/DXDialog.h"
#include "core/GUI/DXGUIContext.h"
#include "core/GUI/DXSpriteSheet.h"
#include "core/GUI/RendererGUIDrawing.h"

#include <iostream>

namespace tessel {

DXDialogManager::DXDialogManager() : emptySheet_(std::make_unique<DXSpriteSheet>()) {}

DXDialogManager::~DXDialogManager() { Shutdown(); }

void DXDialogManager::Init(Renderer* renderer, Scene* scene) {
    // A second call must stop here: replacing ownDrawing_ would destroy the drawing the context
    // was given.
    if (context_) return;
    ownDrawing_ = std::make_unique<RendererGUIDrawing>(renderer);
    Init(ownDrawing_.get(), scene, renderer);
}

void DXDialogManager::Init(GUIDrawing* drawing, Scene* scene, Renderer* renderer) {
    if (context_) return;
    context_ = std::make_unique<DXGUIContext>();
    context_->Set(renderer, scene);
    context_->SetDrawing(drawing);
}

bool DXDialogManager::AddSpriteSheet(const std::string& name) {
    if (sheets_.count(name)) return true;
    auto* sheet = new DXSpriteSheet();
    sheets_[name] = sheet;
    return sheet->Load(name);
}

DXDialog* DXDialogManager::CreateDlg(int id, const std::string& sheetName) {
    auto sheet = sheets_.find(sheetName);
    if (sheet == sheets_.end())
        std::cerr << "GUI: dialog " << id << " names the sprite sheet \"" << sheetName
                  << "\", which was never added; its controls have no images\n";
    auto* dialog = new DXDialog();
    dialog->SetContext(context_.get(), sheet != sheets_.end() ? sheet->second : emptySheet_.get());
    dialog->SetID(id);
    // A new id gets a null entry here, so a non-null slot means a dialog is being replaced. That
    // one is set aside, not deleted, because one of its handlers may be what called this.
    DXDialog*& slot = dialogs_[id];
    if (slot) replaced_.push_back(slot);
    slot = dialog;
    missingDialogs_.erase(id);
    return dialog;
}

DXDialog* DXDialogManager::GetDlg(int id) {
    auto found = dialogs_.find(id);
    if (found != dialogs_.end()) return found->second;
    if (missingDialogs_.insert(id).second) std::cerr << "GUI: there is no dialog " << id << '\n';
    return nullptr;
}

DXSpriteSheet* DXDialogManager::GetSpriteSheet(const std::string& name) {
    auto found = sheets_.find(name);
    if (found != sheets_.end()) return found->second;
    if (missingSheets_.insert(name).second) std::cerr << "GUI: there is no sprite sheet \"" << name << "\"\n";
    return nullptr;
}

// Handlers run inside these walks and may create dialogs: the map's entries stay where they are when one is
// added or replaced, so the walk goes on safely.
void DXDialogManager::Update() {
    // A dialog created during the walk joins it only if its id is still ahead: made from dialog 5,
    // dialog 9 is updated in this pass and dialog 3 in the next.
    for (auto& entry : dialogs_) entry.second->Update();
}

void DXDialogManager::Render() {
    GUIDrawing* drawing = context_ ? context_->GetDrawing() : nullptr;
    for (auto& entry : dialogs_) entry.second->Render(drawing);
}

void DXDialogManager::Shutdown() {
    // Dialogs go before the sheets, since they hold plain pointers to them. The clearing below
    // lets the destructor run this again with nothing left to delete.
    for (auto& entry : dialogs_) delete entry.second;
    for (DXDialog* dialog : replaced_) delete dialog;
    for (auto& entry : sheets_) delete entry.second;
    dialogs_.clear();
    replaced_.clear();
    sheets_.clear();
}

}  // namespace tessel
