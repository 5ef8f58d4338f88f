#pragma once

// The front-end scenes booted through a game session with a data folder of their own and a
// wall clock the test sets, driven by taps on their controls and frames of time.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/ads/AdService.h"
#include "engine/core/Engine.h"
#include "engine/input/InputService.h"
#include "engine/platform/WallClock.h"
#include "engine/services/PreferenceService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frontend/TutorialOffer.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoad.h"
#include "tests/support/SessionFixture.h"

namespace frontendtest {

inline constexpr std::int64_t kFrameUs = testsupport::kSessionFrameUs;
// 23 December 2026, noon.
inline constexpr std::int64_t kNoon = 639'020'736'000'000'000 + 12 * 3600 * engine::kTicksPerSecond;

class FrontEndTest : public testsupport::SessionTest {
protected:
    FrontEndTest() : SessionTest("hookfall-frontend-") {}

    void SetUp() override {
        SessionTest::SetUp();
        clock_ = std::make_shared<engine::ManualWallClock>(kNoon);
    }

    // A fresh launch of the game on this folder (as a player starting it again).
    void Launch() {
        session_.reset();
        StartSession(1);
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

    game::SaveData& Save() { return game::SaveData::Instance; }
    game::GameManager& Manager() { return game::GameManager::Instance(); }
    engine::Preferences& Prefs() { return Engine().Service<engine::PreferenceService>().Store(); }
    // A player who has answered the new game's tutorial offer before: PLAY plays at once.
    void AnsweredTutorialOffer() {
        Prefs().SetInt(game::tutorial_offer::kKey, static_cast<int>(game::tutorial_offer::Answer::Declined));
    }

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

    bool LogHas(const std::string& part) {
        for (const auto& l : Engine().Logger().Lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
    std::string StoredAnchor() { return Prefs().GetString("LastOpen", "<none>"); }

    std::shared_ptr<engine::ManualWallClock> clock_;
};

}  // namespace frontendtest
