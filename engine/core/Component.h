#pragma once

#include <memory>

#include "engine/core/ObjectRef.h"

namespace engine {

class Engine;
class GameObject;

// Anything attached to a scene object. A component lives exactly as long as its object.
// Engine-side components (bodies, colliders, emitters, UI) use the hooks below to register
// with their service; behaviours (game logic) derive from Behaviour instead.
class Component {
public:
    Component() = default;
    Component(const Component&) {}  // a copy keeps the derived state, and wakes afresh
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& Owner() const { return *owner_; }
    Engine& GetEngine() const;

    // A copy with the same state, not yet attached to any object.
    virtual std::unique_ptr<Component> Clone() const = 0;

    // Called once the component sits on its object (also for copies), and once before the
    // object is freed. Active changes of the object (or a parent) follow.
    virtual void OnAttached() {}
    virtual void OnDetached() {}
    virtual void OnActiveChanged(bool /*activeInHierarchy*/) {}
    // Once, when the object first wakes with this component on it (after the scene builder
    // has set the fields), like a behaviour's wake-up.
    virtual void OnAwake() {}

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool awoken_ = false;
};

// Gives a component its Clone() through its copy constructor.
template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

template <class T>
Ref<T>::Ref(T* component) : object_(component ? &component->Owner() : nullptr), component_(component) {}

}  // namespace engine
