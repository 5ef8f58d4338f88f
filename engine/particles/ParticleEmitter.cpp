/*
 * Keeps the play state and the amounts of particles due in live_, and registers the emitter with
 * the particle service while it is attached.
 */
#include "engine/particles/ParticleEmitter.h"

#include "engine/core/Engine.h"
#include "engine/particles/ParticleService.h"

namespace engine {

void ParticleEmitter::Play() {
    live_.state = PlayState::Playing;
    live_.playLeft = duration;
    live_.emissionDue = 0;
    if (burstOnPlay > 0) Burst(burstOnPlay);
}

// Particles already alive and a burst already due are left as they are; Clear removes the
// particles.
void ParticleEmitter::Stop() {
    live_.state = PlayState::Stopped;
}

bool ParticleEmitter::IsPlaying() const {
    // Until Play or Stop is called, playOnAwake decides.
    return live_.state == PlayState::Playing || (live_.state == PlayState::Unset && playOnAwake);
}

void ParticleEmitter::Burst(int count) {
    // A burst asked of a hidden emitter is dropped, not saved up.
    if (count > 0 && Owner().ActiveInHierarchy()) live_.burstDue += count;
}

void ParticleEmitter::Clear() {
    live_.particles.clear();
}

void ParticleEmitter::OnAttached() {
    GetEngine().Service<ParticleService>().Add(*this);
}

void ParticleEmitter::OnDetached() {
    if (auto* service = GetEngine().FindService<ParticleService>()) service->Remove(*this);
}

void ParticleEmitter::OnActiveChanged(bool activeInHierarchy) {
    if (activeInHierarchy) return;
    // Hidden: its particles go with it, and nothing waits to be emitted when it is shown again.
    live_.particles.clear();
    live_.burstDue = 0;
    live_.emissionDue = 0;
}

}  // namespace engine
