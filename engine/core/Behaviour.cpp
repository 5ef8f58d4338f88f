/*
 * Gives behaviours short paths to the engine's services and starts their timed sequences. Both
 * by-name starts build a sequence with CreateSequence and hand it to the overload that checks the
 * owner and passes it to the scheduler.
 */
#include "engine/core/Behaviour.h"

#include <string>

#include "engine/core/Engine.h"

namespace engine {

// Valid only after GameObject::Attach has set owner_; a fresh clone has none yet.
Engine& Component::GetEngine() const {
    return owner_->GetEngine();
}

Transform& Behaviour::transform() const {
    return Owner().transform();
}
Clock& Behaviour::Time() const {
    return GetEngine().Time();
}
Random& Behaviour::Rng() const {
    return GetEngine().Rng();
}
Log& Behaviour::Logger() const {
    return GetEngine().Logger();
}

bool Behaviour::StartSequence(std::string_view name) {
    // The sequence is created before the owner is checked, so CreateSequence is called even on a
    // hidden object.
    Sequence sequence = CreateSequence(name);
    if (!sequence.Valid()) {
        Logger().Warning("No timed sequence named " + std::string(name) + " on " + Owner().name);
        return false;
    }
    return StartSequence(std::move(sequence), name);
}

bool Behaviour::TryStartSequence(std::string_view name) {
    Sequence sequence = CreateSequence(name);
    // Only a missing name is silent; a sequence that exists on an inactive owner still logs the
    // warning below.
    return sequence.Valid() && StartSequence(std::move(sequence), name);
}

bool Behaviour::StartSequence(Sequence sequence, std::string_view name) {
    if (!sequence.Valid()) return false;
    // An object waiting to be destroyed is refused as well, with the same inactive message.
    if (!Owner().ActiveInHierarchy() || Owner().PendingDestroy()) {
        Logger().Warning("Timed sequence " + std::string(name) + " not started: " + Owner().name +
                         " is inactive");
        return false;
    }
    GetEngine().Sequences().Start(*this, std::move(sequence), name);
    return true;
}

void Behaviour::StopSequences(std::string_view name) {
    GetEngine().Sequences().StopOwnedBy(*this, name, false);
}

void Behaviour::StopAllSequences() {
    GetEngine().Sequences().StopOwnedBy(*this);
}

}  // namespace engine
