#pragma once

#include <cstddef>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

namespace engine {

class Clock;
class GameObject;
class Log;
class Random;
class Transform;

// What a behaviour learns of a contact: the other object and where it touched.
struct Collision {
    GameObject* gameObject = nullptr;  // the other object; valid during the call
    Vec2 point{};
    Vec2 normal{};  // from this object towards the other
};

// Game logic attached to an object. The engine calls the hooks in the documented frame order;
// all are optional.
class Behaviour : public Component {
public:
    bool enabled = true;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnApplicationQuit() {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnParticleCollision(GameObject& /*other*/) {}
    // Pointer calls for the collider on this object (taps on field objects).
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}

    // Starts the sequence this behaviour knows by that name (see CreateSequence); it runs at
    // once up to its first wait. False, with a warning, when there is none or the object is hidden.
    bool StartSequence(std::string_view name);
    bool StartSequence(Sequence sequence, std::string_view name = {});
    // Like StartSequence(name), but silent when this behaviour has no sequence of that name
    // (a tween's completion asks every behaviour of its target object).
    bool TryStartSequence(std::string_view name);
    void StopSequences(std::string_view name);
    void StopAllSequences();

    bool Started() const { return started_; }

protected:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), enabled(other.enabled) {}  // a copy wakes afresh

    // The sequences a behaviour can start by name.
    virtual Sequence CreateSequence(std::string_view /*name*/) { return {}; }

    GameObject& gameObject() const { return Owner(); }
    Transform& transform() const;
    Clock& Time() const;
    Random& Rng() const;
    Log& Logger() const;

private:
    friend class World;
    bool awoken_ = false;
    bool started_ = false;
    std::size_t listIndex_ = 0;  // place in the world's behaviour list
};

}  // namespace engine
