#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Random.h"

namespace engine {
class Engine;
}

namespace host {

// The bot's part outside the play field: full-screen ads, closed as a player closes them once
// their close control appears (until then the ad takes all input); the main menu, where it plays
// while there is energy, and with none watches a rewarded video or buys an energy pack when it
// has the coins, instead of waiting; now and then the shop (paging, buying what it can afford,
// playing from there) and the menu's dialogues, which it cancels; on its first visit of the menu
// and every fourth after it, the sound off and on again with the speaker control. Every third
// press goes by the control's key instead, as in a window. Seeded by the bot's seed, with its
// own finger, so the same seed plays the same game. A new game's tutorial offer it takes on odd
// seeds and declines on even ones (by the seed, not a draw: the other choices stay as seeded).
class FrontEndPlayer {
public:
    static constexpr int kFinger = 15;

    explicit FrontEndPlayer(std::uint64_t seed);

    // True when it took the frame: an ad covers the game, or a front-end scene is shown.
    bool BeforeFrame(engine::Engine& engine, double now);

    struct Stats {
        int plays = 0;  // Play pressed with energy, from the menu or the shop
        int videos = 0;
        int packs = 0;
        int adsClosed = 0;
        int shopVisits = 0;
        int buys = 0;
        int dialoguesCancelled = 0;
        int keyPresses = 0;              // controls pressed by their keys
        int soundPresses = 0;            // the speaker control, pressed twice in a row (off, then on)
        int progressLooks = 0;           // the progress panel opened, EXPORT pressed, the panel closed
        int tutorialOffersTaken = 0;     // a new game's tutorial offer answered TUTORIAL
        int tutorialOffersDeclined = 0;  // and answered PLAY
    };
    // Whether this bot answers the tutorial offer with TUTORIAL (odd seeds) or PLAY (even).
    bool TakesTutorialOffer() const { return takesTutorial_; }
    const Stats& GetStats() const { return stats_; }

private:
    bool PlayAd(engine::Engine& engine, double now);
    void PlayMenu(engine::Engine& engine, double now);
    void PlayShop(engine::Engine& engine, double now);
    bool TapNamed(engine::Engine& engine, const char* name, double now);
    void RunTap(engine::Engine& engine, double now);
    double ReadDelay();

    engine::Random rng_;
    // One tap at a time: pressed at `due`, lifted a little later.
    int stage_ = 0;  // 0 idle, 1 waiting to press, 2 pressed
    double due_ = 0;
    engine::ObjectRef target_;
    engine::Vec2 at_{};
    bool byKey_ = false;
    int presses_ = 0;
    double closeDue_ = -1;
    // Per visit of a front-end scene: what the bot has decided to do there.
    engine::ObjectRef visit_;
    bool toShop_ = false;
    bool poke_ = false;  // opens a dialogue to cancel it
    int menuVisits_ = 0;
    int soundPresses_ = 0;   // left to make on this visit
    int progressSteps_ = 0;  // of the progress panel's look on this visit: open, export, close
    int shopTarget_ = 0;
    double waitUntil_ = 0;  // after a video is asked for, give it time to open
    bool takesTutorial_ = false;
    Stats stats_;
};

}  // namespace host
