#pragma once

// The front-end scenes booted through a game session with a data folder of their own and a
// wall clock the test sets, driven by taps on their controls and frames of time.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/ads/AdService.h"
#include "engine/core/Engine.h"
#include "engine/input/InputService.h"
#include "engine/platform/WallClock.h"
#include "engine/services/PreferenceService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoad.h"
#include "scenes/GameSession.h"
#include "tests/support/TempFolder.h"

namespace frontendtest {

inline constexpr std::int64_t kFrameUs = 20000;
// 23 December 2026, noon.
inline constexpr std::int64_t kNoon = 639'020'736'000'000'000 + 12 * 3600 * engine::kTicksPerSecond;

class FrontEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '-';
        folder_ = testsupport::TempRoot() / ("hookfall-frontend-" + name);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        clock_ = std::make_shared<engine::ManualWallClock>(kNoon);
    }
    void TearDown() override {
        session_.reset();
        std::filesystem::remove_all(folder_);
    }

    // A fresh launch of the game on this folder (as a player starting it again).
    void Launch() {
        session_.reset();
        session_ = std::make_unique<scenes::GameSession>(scenes::GameSession::Options{folder_.string(), 1});
        session_->SetWallClock(clock_);
    }
    // A save file with these changes, written before the launch.
    template <class Edit>
    void WriteSave(Edit edit) {
        Launch();
        game::SaveData::Instance = game::SaveData();
        edit(game::SaveData::Instance);
        game::SaveLoad::SaveProgress();
    }
    void Boot(const std::string& scene) {
        if (!session_) Launch();
        ASSERT_TRUE(session_->Boot(scene));
        Frame();
    }

    engine::Engine& Engine() { return session_->Engine(); }
    game::SaveData& Save() { return game::SaveData::Instance; }
    game::GameManager& Manager() { return game::GameManager::Instance(); }
    engine::Preferences& Prefs() { return Engine().Service<engine::PreferenceService>().Store(); }
    engine::InputService& Input() { return Engine().Service<engine::InputService>(); }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) Engine().RunFrame(kFrameUs);
    }
    void RunSeconds(double seconds) { Frame(static_cast<int>(seconds * 1e6 / kFrameUs + 0.5)); }

    engine::GameObject* Shown(const std::string& name) { return Engine().Objects().Find(name); }
    bool IsShown(const std::string& name) { return Shown(name) != nullptr; }
    std::string TextOf(const std::string& name) {
        engine::GameObject* object = Shown(name);
        auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<not shown>";
    }
    bool Interactable(const std::string& name) {
        engine::GameObject* object = Shown(name);
        auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
        return button && button->Receives();
    }
    // A tap on a shown control, as a player's finger.
    void Tap(const std::string& name) {
        engine::GameObject* control = Shown(name);
        ASSERT_NE(control, nullptr) << name << " is not shown";
        const engine::Vec2 at = control->transform().Position().XY();
        Input().PointerDownWorld(1, at);
        Input().PointerUpWorld(1, at);
        Frame();
    }

    game::SaveData SavedRecord() {
        std::ifstream in(folder_ / game::SaveLoad::kFileName);
        std::stringstream text;
        text << in.rdbuf();
        game::SaveData record;
        EXPECT_TRUE(record.OverwriteFromText(text.str()));
        return record;
    }
    int LogCount(const std::string& line) {
        int n = 0;
        for (const auto& l : Engine().Logger().Lines())
            if (l.text == line) ++n;
        return n;
    }
    bool LogHas(const std::string& part) {
        for (const auto& l : Engine().Logger().Lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
    std::string StoredAnchor() { return Prefs().GetString("LastOpen", "<none>"); }

    std::filesystem::path folder_;
    std::shared_ptr<engine::ManualWallClock> clock_;
    std::unique_ptr<scenes::GameSession> session_;
};

}  // namespace frontendtest
