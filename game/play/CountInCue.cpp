/*
 * Drives the count-in display from game time: Begin stores the start and end, Update redraws
 * through Show while counting, and Show calls End when the closing word's time is up.
 */
#include "game/play/CountInCue.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"

namespace game {

void CountInCue::Start() {
    // A count begun before Start runs keeps its panel.
    if (!Counting())
        if (engine::GameObject* panel = Panel.Get()) panel->SetActive(false);
}

void CountInCue::Begin(double seconds) {
    startUs_ = Time().GameMicros();
    untilUs_ = startUs_ + static_cast<std::int64_t>(std::llround(seconds * 1e6));
    if (engine::Text* caption = Caption.Get()) caption->text = kReady;
    Show();
}

void CountInCue::End() {
    untilUs_ = 0;
    if (engine::GameObject* panel = Panel.Get()) panel->SetActive(false);
}

void CountInCue::Update() {
    if (Counting()) Show();
}

void CountInCue::Show() {
    engine::GameObject* panel = Panel.Get();
    const std::int64_t now = Time().GameMicros();
    const std::int64_t goEnd = untilUs_ + static_cast<std::int64_t>(kGoSeconds * 1e6);
    // Counting() stays true past untilUs_, so Update still gets here to hide the panel.
    if (now >= goEnd) {
        End();
        return;
    }
    if (panel) panel->SetActive(true);
    engine::Text* count = Count.Get();
    engine::Text* caption = Caption.Get();
    if (now >= untilUs_) {
        if (count) count->text = kGo;
        if (caption) caption->Owner().SetActive(false);
        return;
    }
    // Three even beats over the count: 3, 2, 1.
    const double part = static_cast<double>(now - startUs_) / static_cast<double>(untilUs_ - startUs_);
    // Halfway through, floor(0.5 * 3) = 1 gives 2; a zero-length count has already returned above,
    // before the division.
    const int beat = 3 - static_cast<int>(std::floor(part * 3));
    if (count) count->text = std::to_string(beat < 1 ? 1 : beat);
    // Brings back the caption an earlier count's "GO!" hid.
    if (caption) caption->Owner().SetActive(true);
}

}  // namespace game
