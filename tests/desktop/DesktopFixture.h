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
#include <vector>

#include "app/desktop/DesktopRunner.h"
#include "app/desktop/Offscreen.h"
#include "app/desktop/SpriteAtlas.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputService.h"
#include "engine/physics/Collider.h"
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

// SDL events as the window hands them to the host.
namespace events {

inline SDL_Event MouseButton(Uint32 type, SDL_Point at, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = at.x;
    e.button.y = at.y;
    return e;
}

// Fingers carry their position as a fraction of the window; outside it is below 0 or above 1.
inline SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// A finger at a pixel of a screen of this size.
inline SDL_Event Finger(Uint32 type, SDL_FingerID id, SDL_Point at, SDL_Point screen) {
    return Finger(type, id, static_cast<float>(at.x) / static_cast<float>(screen.x),
                  static_cast<float>(at.y) / static_cast<float>(screen.y));
}

inline SDL_Event Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
}

inline SDL_Event Window(Uint8 what, int w = 0, int h = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = w;
    e.window.data2 = h;
    return e;
}

}  // namespace events

inline int Red(Uint32 p) {
    return static_cast<int>((p >> 16) & 0xff);
}
inline int Green(Uint32 p) {
    return static_cast<int>((p >> 8) & 0xff);
}
inline int Blue(Uint32 p) {
    return static_cast<int>(p & 0xff);
}

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseDummyDrivers();
        folder_ = testsupport::FreshTestFolder("hookfall-desktop-h9-");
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
    // One event as the window gives it, then a frame.
    void Send(const SDL_Event& e) {
        host_->HandleEvent(e);
        Frames(1);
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
    // The pixels of a square of side 2 * half around a screen point, as drawn now.
    std::vector<Uint32> Square(SDL_Point c, int half) {
        Draw();
        std::vector<Uint32> pixels;
        for (int y = c.y - half; y < c.y + half; ++y)
            for (int x = c.x - half; x < c.x + half; ++x) pixels.push_back(target_->Pixel(x, y));
        return pixels;
    }
    // How many pixels of two runs of the same length clearly differ (their channels by more than
    // 30 in all).
    static int Differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
        int n = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
            const int d = std::abs(Red(a[i]) - Red(b[i])) + std::abs(Green(a[i]) - Green(b[i])) +
                          std::abs(Blue(a[i]) - Blue(b[i]));
            if (d > 30) ++n;
        }
        return n;
    }

    // The hook is held while its head's catching collider is on; the push bar while its head's is.
    template <class C>
    bool ColliderOn(const char* object) {
        const C* collider = Object(object).GetComponent<C>();
        EXPECT_NE(collider, nullptr) << object;
        return collider && collider->IsEnabled();
    }
    bool HookHeld() { return ColliderOn<engine::SphereCollider>("HookRound"); }
    bool PushHeld() { return ColliderOn<engine::BoxCollider>("PushHead"); }

    std::filesystem::path folder_;
    std::unique_ptr<desktop::OffscreenTarget> target_;
    std::unique_ptr<scenes::GameSession> session_;
    std::unique_ptr<desktop::DesktopHost> host_;
};

}  // namespace desktoptest
