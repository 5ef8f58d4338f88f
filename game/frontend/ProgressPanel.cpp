#include "game/frontend/ProgressPanel.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/PreferenceService.h"
#include "engine/services/WallClockService.h"
#include "game/frontend/Scenes.h"
#include "game/frontend/SoundSwitch.h"
#include "game/state/SaveData.h"

namespace game {

namespace {

struct Exchange {
    std::optional<ProgressOffer> offer;
    std::optional<std::string> report;
    // Said by the menu that opens after a replacement (the one that replaced goes with its scene).
    std::optional<std::string> afterReplace;
    bool exportRequested = false;
    bool importRequested = false;
    bool hostPicksFiles = false;
};
Exchange exchange;

void Show(const engine::ObjectRef& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (engine::Text* t = text.Get()) t->text = std::move(value);
}

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

void ProgressPanel::Offer(ProgressOffer offer) {
    exchange.offer = std::move(offer);
}

bool ProgressPanel::TakeExportRequest() {
    return std::exchange(exchange.exportRequested, false);
}

bool ProgressPanel::TakeImportRequest() {
    return std::exchange(exchange.importRequested, false);
}

void ProgressPanel::Report(std::string line) {
    exchange.report = std::move(line);
}

void ProgressPanel::SetHostPicksFiles(bool picks) {
    exchange.hostPicksFiles = picks;
}

void ProgressPanel::ResetExchange() {
    // What the host can do stays: it is said once, before the session's first scene.
    const bool picks = exchange.hostPicksFiles;
    exchange = Exchange{};
    exchange.hostPicksFiles = picks;
}

Progress ProgressPanel::CurrentProgress(engine::Engine& engine) {
    return ProgressFile::FromPreferences(SaveData::Instance,
                                         engine.Service<engine::PreferenceService>().Store());
}

std::string ProgressPanel::Card(const Progress& progress) {
    const std::size_t hooks = progress.hooks.size();
    return "LEVEL " + std::to_string(progress.record.Level) + "\n" + std::to_string(progress.record.Coins) +
           " COINS\n" + std::to_string(hooks) + (hooks == 1 ? " HOOK" : " HOOKS") + " BOUGHT";
}

void ProgressPanel::Start() {
    Show(Panel, false);
    Show(Compare, false);
    Show(Choices, true);
    SetText(Status, "");
    const bool canPick = exchange.hostPicksFiles;
    Show(ImportButton, canPick);
    Show(ImportHint, !canPick);
    if (exchange.afterReplace) {
        Open();
        ShowStatus(*exchange.afterReplace);
        exchange.afterReplace.reset();
    }
}

bool ProgressPanel::IsOpen() const {
    const engine::GameObject* panel = Panel.Get();
    return panel && panel->ActiveSelf();
}

void ProgressPanel::Update() {
    if (exchange.offer) {
        ProgressOffer offer = std::move(*exchange.offer);
        exchange.offer.reset();
        TakeOffer(std::move(offer));
    }
    if (exchange.report) {
        Open();
        ShowStatus(*exchange.report);
        exchange.report.reset();
    }
}

void ProgressPanel::Open() {
    Show(Panel, true);
    if (!incoming_) {
        Show(Compare, false);
        Show(Choices, true);
    }
}

void ProgressPanel::Close() {
    incoming_.reset();
    Show(Compare, false);
    Show(Choices, true);
    Show(Panel, false);
    SetText(Status, "");
}

void ProgressPanel::Export() {
    exchange.exportRequested = true;
    ShowStatus("Exporting...");
}

void ProgressPanel::Import() {
    exchange.importRequested = true;
    ShowStatus("Choose a progress file");
}

void ProgressPanel::ShowStatus(const std::string& line) {
    SetText(Status, line);
}

void ProgressPanel::TakeOffer(ProgressOffer offer) {
    const ProgressRead read =
        offer.isLink ? ProgressFile::ReadLink(offer.content) : ProgressFile::Read(offer.content);
    const char* what = offer.isLink ? "link" : "file";
    Open();
    if (!read.progress) {
        Logger().Warning(std::string("Progress ") + what + " refused: it " + read.error);
        incoming_.reset();
        Show(Compare, false);
        Show(Choices, true);
        ShowStatus(std::string("That ") + what + " " + read.error + ". Nothing changed.");
        return;
    }
    incoming_ = *read.progress;
    const Progress current = CurrentProgress(GetEngine());
    SetText(HereText, Card(current));
    SetText(IncomingCaption, offer.isLink ? "THE LINK" : "THE FILE");
    SetText(IncomingText, Card(*incoming_));
    const std::vector<std::string> lost = ProgressFile::WhatWouldBeLost(current, *incoming_);
    SetText(LossText, lost.empty() ? "Nothing here is lost."
                                   : "This device loses " + ProgressFile::JoinPhrases(lost) + ".");
    Show(Choices, false);
    Show(Compare, true);
    ShowStatus("");
}

void ProgressPanel::ConfirmReplace() {
    if (!incoming_) return;
    const Progress incoming = *incoming_;
    incoming_.reset();
    engine::Engine& engine = GetEngine();
    const std::int64_t now = engine.Service<engine::WallClockService>().NowTicks();
    std::string error;
    if (!ProgressFile::Replace(incoming, engine.Service<engine::PreferenceService>().Store(),
                               static_cast<std::uint64_t>(std::max<std::int64_t>(now, 0)), &error)) {
        Logger().Warning("Progress import failed: " + error);
        Show(Compare, false);
        Show(Choices, true);
        ShowStatus("Could not replace the progress: " + error + ". Nothing changed.");
        return;
    }
    Logger().Info("Progress imported: " + ProgressFile::Summary(incoming));
    SoundSwitch::ApplyStoredChoice(engine);
    // The menu again, so every text, the energy timer and the shop read the new progress.
    exchange.afterReplace = "Progress replaced: " + Upper(ProgressFile::Summary(incoming));
    engine.Scenes().Load(kMainMenuSceneIndex);
}

void ProgressPanel::KeepCurrent() {
    incoming_.reset();
    Show(Compare, false);
    Show(Choices, true);
    ShowStatus("Kept this device's progress.");
}

}  // namespace game
