#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Image;
}  // namespace engine

namespace game {

// The hook head's health: stones and saw balls knock 0.2 off it, shown by the health bar, a
// growing crack and a damage sprite. A broken hook ends the game; the game-over steps live
// here and the level loop runs them too when too many balls were missed.
class Hook_Health : public engine::Cloneable<Hook_Health, engine::Behaviour> {
public:
    static engine::Ref<Hook_Health> instance;

    float Health = 1.0f;                    // live health, 1 = intact
    engine::Ref<engine::Image> Healthbar;   // its fill is lowered per hit, not recomputed
    std::string hook;                       // sprite of the intact hook
    std::array<std::string, 4> hookDamage;  // damage stages 1 to 3, then the broken hook
    engine::ObjectRef Crack;
    engine::ObjectRef HookRepairBtn;
    engine::ObjectRef RepairParticle;
    engine::ObjectRef retry;
    engine::ObjectRef Menubtn;
    // Shown on the game-over panel when no energy is left for a retry; the menu control then
    // takes the retry's row.
    engine::ObjectRef OutOfEnergyNote;
    // The heads-up row's MENU: the game-over panel brings its own, so it goes while that shows.
    engine::ObjectRef HomeBtn;
    engine::ObjectRef specialball;
    // Set in the scene; nothing here reads them.
    engine::ObjectRef FlameParticle;
    engine::ObjectRef dummyhook;
    engine::ObjectRef originalhook;
    engine::ObjectRef handle;
    engine::ObjectRef Mainslider;
    engine::ObjectRef shower;

    static constexpr float kHitDamage = 0.2f;
    static constexpr float kBarStep = 0.18f;  // the bar falls a little less than the health
    static constexpr float kDamagedHealth = 0.8f;
    static constexpr float kBrokenHealth = 0.1f;
    static constexpr float kCrackGrowth = 0.2f;
    static constexpr float kCrackShownFrom = 0.3f;
    static constexpr float kRepairButtonInX = 424.0f;
    static constexpr double kGameOverDelaySeconds = 0.49;

    void Start() override;
    void Update() override;  // the bar step
    void OnCollisionEnter(const engine::Collision& collision) override;

    // The game-over steps: panel, controls, parked balls; one energy spent and the game
    // stopped 0.49 s later. Run by the level controller's one game-over path
    // (Game_Controllers::LoseAttempt), for a broken hook as for too many misses.
    void GameOver();

protected:
    engine::Sequence CreateSequence(std::string_view name) override;

private:
    engine::Sequence GameOverDelay();

    void SetHookSprite(const std::string& sprite);
    void SlideRepairButtonIn();
};

}  // namespace game
