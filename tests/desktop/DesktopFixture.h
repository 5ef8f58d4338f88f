#pragma once

// A game session drawn by the desktop host onto an offscreen 720 x 1280 software surface, with
// SDL's dummy video and audio drivers: no display and no sound card needed.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/desktop/DesktopRunner.h"
#include "app/desktop/Offscreen.h"
#include "app/desktop/SpriteAtlas.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputService.h"
#include "engine/render/Camera.h"
#include "scenes/GameSession.h"
#include "tests/support/Must.h"
#include "tests/support/TempFolder.h"

namespace desktoptest {

inline constexpr std::int64_t kFrameUs = 16667;

inline void UseDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// The atlas takes a while to paint; every test shares one.
inline std::shared_ptr<const desktop::SpriteAtlas> SharedAtlas() {
    static auto atlas = std::make_shared<const desktop::SpriteAtlas>(desktop::SpriteAtlas::Build());
    return atlas;
}

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseDummyDrivers();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '-';
        folder_ = testsupport::TempRoot() / ("hookfall-desktop-h9-" + name);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        target_ = std::make_unique<desktop::OffscreenTarget>(desktop::kDefaultWidth, desktop::kDefaultHeight);
        ASSERT_TRUE(target_->Ok()) << SDL_GetError();
    }

    void TearDown() override {
        host_.reset();
        session_.reset();
        target_.reset();
        std::filesystem::remove_all(folder_);
    }

    // Boots the scene and runs a few frames so that its objects have started.
    void Boot(const std::string& scene, int frames = 3) {
        session_ = std::make_unique<scenes::GameSession>(scenes::GameSession::Options{folder_.string(), 1});
        ASSERT_TRUE(session_->Boot(scene));
        host_ = std::make_unique<desktop::DesktopHost>(Engine(), target_->Renderer(), SharedAtlas(), nullptr);
        Frames(frames);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) host_->Step(kFrameUs);
    }
    void Draw() {
        host_->Draw();
        SDL_RenderFlush(target_->Renderer());
    }

    engine::Engine& Engine() { return session_->Engine(); }
    engine::GameObject& Object(const std::string& name) {
        return testsupport::Must(Engine().Objects().Find(name), name.c_str());
    }
    // Where an object's centre is drawn, in the surface's pixels.
    SDL_Point ScreenOf(const engine::GameObject& object) {
        engine::Vec2 size{static_cast<float>(desktop::kDefaultWidth),
                          static_cast<float>(desktop::kDefaultHeight)};
        engine::Vec3 s = Engine().Service<engine::CameraService>().MainView().WorldToScreen(
            object.transform().Position(), size);
        return {static_cast<int>(s.x), static_cast<int>(s.y)};
    }
    Uint32 Pixel(SDL_Point p) const { return target_->Pixel(p.x, p.y); }

    std::filesystem::path folder_;
    std::unique_ptr<desktop::OffscreenTarget> target_;
    std::unique_ptr<scenes::GameSession> session_;
    std::unique_ptr<desktop::DesktopHost> host_;
};

inline int Red(Uint32 p) {
    return static_cast<int>((p >> 16) & 0xff);
}
inline int Green(Uint32 p) {
    return static_cast<int>((p >> 8) & 0xff);
}
inline int Blue(Uint32 p) {
    return static_cast<int>(p & 0xff);
}

}  // namespace desktoptest
