#include "game/frontend/SoundSwitch.h"

#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/PreferenceService.h"

namespace game {

void SoundSwitch::Start() {
    ShowState();
}

// The key mutes without the control where none shows (the tool pause can open on a muted game):
// the face follows at the next frame.
void SoundSwitch::Update() {
    ShowState();
}

void SoundSwitch::Press() {
    Toggle(GetEngine());
    ShowState();
}

void SoundSwitch::ShowState() {
    engine::Image* image = face.Get();
    if (!image) return;
    image->look.decoration.icon = GetEngine().Service<engine::AudioService>().Muted() ? kOffIcon : kOnIcon;
}

void SoundSwitch::ApplyStoredChoice(engine::Engine& engine) {
    const bool off = engine.Service<engine::PreferenceService>().Store().GetInt(kSoundOffKey, 0) == 1;
    engine.Service<engine::AudioService>().SetMuted(off);
}

void SoundSwitch::Toggle(engine::Engine& engine) {
    auto& audio = engine.Service<engine::AudioService>();
    const bool off = !audio.Muted();
    audio.SetMuted(off);
    // A store that cannot be written keeps the choice in memory and logs that itself.
    engine.Service<engine::PreferenceService>().Store().SetInt(kSoundOffKey, off ? 1 : 0);
    engine.Logger().Info(off ? "Sound muted" : "Sound on");
}

}  // namespace game
