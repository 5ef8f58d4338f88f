#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Text.h"

namespace game {

// The chip that says how the sound stands: "MUTED" while it is off, and "SOUND ON" for a moment
// when it comes back (by the speaker control or the M key alike), fading out after. It sits at
// the first of a few places where it covers no shown control or text and no advertising banner.
class SoundChip : public engine::Cloneable<SoundChip, engine::Behaviour> {
public:
    static constexpr const char* kMutedText = "MUTED";
    static constexpr const char* kSoundOnText = "SOUND ON";
    static constexpr const char* kMutedIcon = "soundoff";
    static constexpr const char* kSoundOnIcon = "soundon";
    // How long "SOUND ON" stays, then how long it fades (real seconds).
    static constexpr double kSoundOnSeconds = 1.5;
    static constexpr double kFadeSeconds = 0.5;

    engine::Ref<engine::Text> chip;  // the chip's text, its plate and icon its decoration
    engine::Color ink{1, 1, 1, 0.9f};
    engine::Color plate{0.06f, 0.08f, 0.2f, 0.62f};

    void Start() override;
    void Update() override;

private:
    void Show(float strength);
    void Place();

    bool wasMuted_ = false;
    double soundOnAt_ = -1;  // real time the sound last came back on (-1: not in this scene)
};

}  // namespace game
