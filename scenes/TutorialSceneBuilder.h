#pragma once

namespace engine {
class Engine;
}

namespace scenes {

// The tutorial scene (scene index 3): a guided copy of the play field with its own controller,
// balls, gun, hook and bars, the guide's pointing hand, its five tool buttons, the banner, the
// two description dialogues and the skip control.
//
// Controls by object name: the guide's "FreezeBtn", "NetBtn", "DeAccBtn", "GunBtn", "HookBtn";
// "HookButton" and "PushButton" (held), "UseHookBtn", "GunArea" (taps aim the gun while gun
// mode is on) and "SkipButton". The hand is "Hand"; the balls "Ball" and "SmallBall".
void BuildTutorialScene(engine::Engine& engine);

}  // namespace scenes
