#pragma once

// The controls of runs in the play scene: SHARE on the level-complete and game-over panels, and
// the banner over a watched run (whose run it is, that it is a replay, SKIP, PLAY YOURSELF).

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Text.h"

namespace game {

class RunService;

// SHARE: makes the link of the attempt that just ended and hands it to the host; for a few
// seconds its caption says what became of it (the panels hold the game still, so real time
// counts). On an always-shown slot: the control shows while its panel does, and never while a
// shared run is watched.
class RunShareButton : public engine::Cloneable<RunShareButton, engine::Behaviour> {
public:
    static constexpr double kNoteSeconds = 4;
    static constexpr const char* kCaption = "SHARE";

    engine::ObjectRef panel;
    engine::ObjectRef button;

    void Update() override;
    void Share();

private:
    void SetCaption(const std::string& text);
    double noteLeft_ = 0;
};

// The banner of a watched run; hidden in a game of one's own.
class WatchedRunBanner : public engine::Cloneable<WatchedRunBanner, engine::Behaviour> {
public:
    engine::Ref<engine::Text> title;  // "PLAYER 3FA2'S RUN"
    engine::Ref<engine::Text> line;   // "REPLAY" and, at its end, how it went
    engine::ObjectRef skip;
    engine::ObjectRef playYourself;

    void Start() override;
    void Update() override;
    void Skip();
    void PlayYourself();

private:
    RunService* Runs();
    void Show();
};

}  // namespace game
