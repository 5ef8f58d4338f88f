/*
 * Drives the button that shares a run and the banner over a watched one, both by polling
 * RunService every frame. Share puts the service's answer in the button's caption and starts a
 * countdown that Update runs down. The banner switches itself off at Start when nothing is
 * watched, and otherwise refreshes its controls and text through Show.
 */
#include "game/run/RunControls.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/run/RunService.h"

namespace game {

namespace {

// An unset reference is ignored, and SetActive is called only on a change.
void SetShown(const engine::ObjectRef& ref, bool shown) {
    if (engine::GameObject* object = ref.Get(); object && object->ActiveSelf() != shown)
        object->SetActive(shown);
}

}  // namespace

void RunShareButton::SetCaption(const std::string& text) {
    // The caption is the control's label child.
    if (engine::GameObject* control = button.Get())
        if (auto* label = control->GetComponentInChildren<engine::Text>()) label->text = text;
}

void RunShareButton::Update() {
    auto* runs = GetEngine().FindService<RunService>();
    // The watcher cannot press it, and a watched run is not theirs to share.
    const engine::GameObject* shownWith = panel.Get();
    const bool offered = shownWith && shownWith->ActiveInHierarchy() && !(runs && runs->Watched());
    // Leaving the panel ends the note early, so the button comes back with its usual caption.
    if (!offered && noteLeft_ > 0) {
        noteLeft_ = 0;
        SetCaption(kCaption);
    }
    SetShown(button, offered);
    if (noteLeft_ > 0) {
        // Unscaled time lets the note run out even while game time is slowed or stopped.
        noteLeft_ -= Time().UnscaledDeltaTime();
        if (noteLeft_ <= 0) SetCaption(kCaption);
    }
}

void RunShareButton::Share() {
    auto* runs = GetEngine().FindService<RunService>();
    SetCaption(runs ? runs->Share() : "NOTHING YET");
    noteLeft_ = kNoteSeconds;
}

RunService* WatchedRunBanner::Runs() {
    return GetEngine().FindService<RunService>();
}

void WatchedRunBanner::Start() {
    RunService* runs = Runs();
    if (!runs || !runs->Watched()) {
        Owner().SetActive(false);
        return;
    }
    const std::string& player = runs->Watched()->player;
    if (engine::Text* t = title.Get())
        t->text = player.empty() ? "A PLAYER'S RUN" : "PLAYER " + player + "'S RUN";
    Show();
}

void WatchedRunBanner::Update() {
    Show();
}

void WatchedRunBanner::Show() {
    RunService* runs = Runs();
    if (!runs || !runs->Watched()) return;
    const bool ended = runs->WatchEnded();
    SetShown(skip, !ended);
    SetShown(playYourself, ended);
    std::string text = "REPLAY: NO INPUT IS TAKEN";
    if (ended)
        text = runs->Diverged() ? "REPLAY WENT ANOTHER WAY"
                                : "REPLAY ENDED: " + RunOutcomeText(runs->Watched()->end);
    // Assigned only when it differs, since Show runs every frame.
    if (engine::Text* l = line.Get(); l && l->text != text) l->text = text;
}

void WatchedRunBanner::Skip() {
    if (RunService* runs = Runs()) runs->Skip();
}

void WatchedRunBanner::PlayYourself() {
    if (RunService* runs = Runs()) runs->PlayYourself();
}

}  // namespace game
