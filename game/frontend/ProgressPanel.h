#pragma once

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Text.h"
#include "game/state/ProgressFile.h"

namespace game {

// What a host hands the game to import: a progress file's text or a link's text.
struct ProgressOffer {
    std::string content;
    bool isLink = false;
};

// The menu's progress panel: EXPORT asks the host to hand the progress file and its link to
// the player (a download, the share sheet, the clipboard: whatever the host has); IMPORT asks
// the host for a file (a file picker), and a file or link the host offers (opened, dropped,
// picked) is shown beside this device's progress and replaces it only when the player
// confirms. Bad input only gives a line on the panel; nothing changes.
//
// The hosts talk to it through the static exchange below (main thread only), so a file can
// arrive before the menu is up: it waits there and opens the panel when the menu starts.
class ProgressPanel : public engine::Cloneable<ProgressPanel, engine::Behaviour> {
public:
    engine::ObjectRef Panel;    // the whole panel, hidden until opened
    engine::ObjectRef Choices;  // EXPORT, IMPORT and the hint
    engine::ObjectRef Compare;  // both progresses side by side with REPLACE and KEEP
    engine::ObjectRef ImportButton;
    engine::ObjectRef ImportHint;      // how to bring a file where there is no picker
    engine::Ref<engine::Text> Status;  // the last result, in words
    engine::Ref<engine::Text> HereText;
    engine::Ref<engine::Text> IncomingCaption;
    engine::Ref<engine::Text> IncomingText;
    engine::Ref<engine::Text> LossText;

    void Start() override;
    void Update() override;

    void Open();
    void Close();
    void Export();
    void Import();
    void ConfirmReplace();
    void KeepCurrent();
    bool IsOpen() const;

    // The host's side of the exchange.
    static void Offer(ProgressOffer offer);
    static bool TakeExportRequest();
    static bool TakeImportRequest();
    // A line for the panel from the host (what the export did, why a file could not be read).
    static void Report(std::string line);
    // The host can show a file picker (a page): IMPORT asks it for a file. Elsewhere the panel
    // says how to bring one (a window takes a dropped file).
    static void SetHostPicksFiles(bool picks);
    // Forgets everything waiting (a new run of the game).
    static void ResetExchange();

    // The progress this device holds now: the live record and the preference values.
    static Progress CurrentProgress(engine::Engine& engine);
    // "LEVEL 12\n950 COINS\n2 HOOKS BOUGHT"
    static std::string Card(const Progress& progress);

private:
    void TakeOffer(ProgressOffer offer);
    void ShowStatus(const std::string& line);
    std::optional<Progress> incoming_;
};

}  // namespace game
