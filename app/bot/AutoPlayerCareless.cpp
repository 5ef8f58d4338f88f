#include "app/bot/AutoPlayer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/play/Game_Controllers.h"

// The careless mode: the bot on a bad day, leaving at awkward moments, pressing tools without
// looking and letting its attention wander.

namespace host {

using engine::GameObject;
using engine::ObjectRef;

namespace {

// The careless mode: how long a mood lasts, how often each comes, and how often it presses a
// tool or leaves without looking.
constexpr float kMoodMin = 1.5f;
constexpr float kMoodMax = 5.0f;
constexpr float kAwayChance = 0.3f;
constexpr float kRecklessChance = 0.2f;
constexpr float kCarelessPressMin = 1.0f;
constexpr float kCarelessPressMax = 4.0f;
constexpr float kLeaveMidCatchChance = 0.1f;
constexpr float kLeaveMidCompletionChance = 0.05f;  // per frame of the half-second wait
constexpr float kLeaveMidToolChance = 0.05f;        // per careless press
constexpr float kLeaveDelay = 0.05f;
// Of the stones and saw balls seen coming onto the lowered head, the share the hook goes down
// to meet (a player who has not read the banner, or has forgotten the hook's health).
constexpr float kIntoHazardChance = 0.6f;

bool Shown(const ObjectRef& ref) {
    GameObject* object = ref.Get();
    return object && object->ActiveInHierarchy();
}

}  // namespace

bool AutoPlayer::PlayCarelessly(engine::Engine& engine, double now, bool seated) {
    // Leaving at an awkward moment: a catch just seated on the hook, or a completion whose panel
    // has not come up yet.
    const game::Game_Controllers* controller = game::Game_Controllers::instance.Get();
    const bool completing = controller && controller->LevelCompletePending();
    const bool newlySeated = seated && !wasSeated_;
    wasSeated_ = seated;
    if (TapIdle(tap_, now) && Shown(refs_.homeButton) &&
        ((newlySeated && rng_.Range(0.0f, 1.0f) < kLeaveMidCatchChance) ||
         (completing && rng_.Range(0.0f, 1.0f) < kLeaveMidCompletionChance))) {
        LetGo(now);
        Schedule(tap_, refs_.homeButton, now, kLeaveDelay);
        ++stats_.awkwardLeaves;
        return true;
    }

    // A tool pressed without looking whether it runs already or can be paid; now and then the
    // bot leaves right after, with the tool running.
    if (now >= nextCarelessPress_ && TapIdle(tap_, now)) {
        nextCarelessPress_ = now + rng_.Range(kCarelessPressMin, kCarelessPressMax);
        const ObjectRef& tool = refs_.tools[rng_.Range(0, 3)];
        if (Shown(tool)) {
            Schedule(tap_, tool, now, Reaction());
            ++stats_.carelessPresses;
        }
    } else if (TapIdle(tap_, now) && Shown(refs_.homeButton) && controller &&
               (controller->FreezeRunning() || controller->NetRunning()) &&
               rng_.Range(0.0f, 1.0f) <
                   kLeaveMidToolChance * static_cast<float>(engine.Time().UnscaledDeltaTime())) {
        Schedule(tap_, refs_.homeButton, now, kLeaveDelay);
        ++stats_.awkwardLeaves;
    }

    if (now >= moodUntil_) {
        moodUntil_ = now + rng_.Range(kMoodMin, kMoodMax);
        const float draw = rng_.Range(0.0f, 1.0f);
        mood_ = draw < kAwayChance                     ? Mood::Away
                : draw < kAwayChance + kRecklessChance ? Mood::Reckless
                                                       : Mood::Attentive;
        if (mood_ == Mood::Away) ++stats_.lapses;
        if (mood_ == Mood::Reckless) ++stats_.recklessSpells;
    }
    // A stone or saw ball on its way to the lowered head: one look decides, for as long as the
    // danger lasts, whether the hook goes down to meet it (up again only for a caught ball,
    // whose head no longer takes anything).
    engine::Vec2 lowered{};
    float headRadius = 0;
    const bool hazardComing = mood_ != Mood::Away && LoweredHead(lowered, headRadius) &&
                              hazards_.HookInWay(engine, lowered, headRadius);
    if (hazardComing && !hazardSeen_) {
        intoHazard_ = rng_.Range(0.0f, 1.0f) < kIntoHazardChance;
        if (intoHazard_) ++stats_.hookedWaves;
    }
    hazardSeen_ = hazardComing;
    if (hazardComing && intoHazard_) {
        Want(hook_, !seated, now);
        Want(push_, false, now);
        return true;
    }

    switch (mood_) {
        case Mood::Away:
            LetGo(now);  // the balls fall past
            return true;
        case Mood::Reckless:
            // Down whatever falls, hazard waves included; up again only for a caught ball.
            Want(hook_, !seated, now);
            Want(push_, false, now);
            return true;
        case Mood::Attentive:
            return false;
    }
    return false;
}

}  // namespace host
