#pragma once

// A game session on a data folder of the test's own, run in frames of one fixed step: what the
// fixtures that boot the game's scenes (front end, play, tutorial) have in common.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/input/InputService.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoad.h"
#include "scenes/GameSession.h"
#include "tests/support/ReadFile.h"
#include "tests/support/TempFolder.h"

namespace testsupport {

inline constexpr std::int64_t kSessionFrameUs = 20000;  // one fixed step per frame

class SessionTest : public ::testing::Test {
protected:
    // The folder is named after the prefix and the running test.
    explicit SessionTest(std::string folderPrefix) : folderPrefix_(std::move(folderPrefix)) {}

    void SetUp() override { folder_ = FreshTestFolder(folderPrefix_); }
    void TearDown() override {
        session_.reset();
        std::filesystem::remove_all(folder_);
    }

    // A session on the folder with this seed; one still open is closed once the new one stands.
    void StartSession(std::uint64_t seed) {
        session_ =
            std::make_unique<scenes::GameSession>(scenes::GameSession::Options{folder_.string(), seed});
    }

    engine::Engine& Engine() { return session_->Engine(); }
    engine::InputService& Input() { return Engine().Service<engine::InputService>(); }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) Engine().RunFrame(kSessionFrameUs);
    }
    void RunSeconds(double seconds) { Frame(static_cast<int>(seconds * 1e6 / kSessionFrameUs + 0.5)); }

    // The record as the save file holds it now.
    game::SaveData SavedRecord() {
        game::SaveData record;
        EXPECT_TRUE(record.OverwriteFromText(ReadFile(folder_ / game::SaveLoad::kFileName)));
        return record;
    }
    // How many log lines read exactly this.
    int LogCount(const std::string& line) {
        int n = 0;
        for (const auto& l : Engine().Logger().Lines())
            if (l.text == line) ++n;
        return n;
    }

    std::filesystem::path folder_;
    std::unique_ptr<scenes::GameSession> session_;

private:
    std::string folderPrefix_;
};

}  // namespace testsupport
