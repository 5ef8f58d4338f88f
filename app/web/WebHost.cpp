#include "app/web/WebHost.h"

#include "app/desktop/MixerAudio.h"
#include "app/desktop/SpriteAtlas.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "game/frontend/SoundSwitch.h"

namespace web {

WebHost::WebHost(engine::Engine& engine, SDL_Window* window, SDL_Renderer* renderer,
                 std::shared_ptr<const desktop::SpriteAtlas> atlas, desktop::MixerAudioBackend* mixer)
    : engine_(engine),
      window_(window),
      renderer_(renderer),
      input_(engine),
      drawer_(renderer, std::move(atlas)),
      mixer_(mixer) {
    input_.SetAdLayout(&drawer_.Ads());
    UpdateSize();
}

void WebHost::UpdateSize() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    input_.SetWindowSize({static_cast<float>(ww), static_cast<float>(wh)},
                         {static_cast<float>(pw), static_cast<float>(ph)});
}

bool WebHost::HandleEvents() {
    bool running = true;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        const desktop::HostAction action = input_.Handle(event);
        if (action == desktop::HostAction::Quit) running = false;
        if (action == desktop::HostAction::Resized) UpdateSize();
        // The speaker control's toggle: the engine's mute reaches the mixer, the choice is kept.
        if (action == desktop::HostAction::ToggleMute) game::SoundSwitch::Toggle(engine_);
    }
    if (mixer_) mixer_->SetHostPaused(input_.Paused());
    return running;
}

void WebHost::Draw() {
    desktop::DrawExtras extras;
    extras.heldPointsWorld = input_.HeldWorldPoints();
    extras.paused = input_.Paused();
    const auto* audio = engine_.FindService<engine::AudioService>();
    extras.muted = audio && audio->Muted();
    drawer_.Draw(engine_, extras);
    SDL_RenderPresent(renderer_);
}

}  // namespace web
