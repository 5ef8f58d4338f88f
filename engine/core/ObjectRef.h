#pragma once

#include <cstdint>

namespace engine {

class GameObject;
class World;

// A weak reference to a scene object: the world's serial, the slot index and the slot's
// generation. Once the object is destroyed (or its world is gone) it reports no live object.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(const GameObject* object);  // NOLINT: implicit, like assigning an object in the scene

    GameObject* Get() const;
    bool Alive() const { return Get() != nullptr; }
    explicit operator bool() const { return Alive(); }
    GameObject* operator->() const { return Get(); }
    GameObject& operator*() const { return *Get(); }

    bool operator==(const ObjectRef&) const = default;
    std::uint32_t Index() const { return index_; }
    std::uint32_t Generation() const { return generation_; }

private:
    friend class World;
    ObjectRef(std::uint32_t worldSerial, std::uint32_t index, std::uint32_t generation)
        : worldSerial_(worldSerial), index_(index), generation_(generation) {}

    std::uint32_t worldSerial_ = 0;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

// A weak reference to a component: valid exactly as long as its object lives, because a
// component lives as long as the object that owns it.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* component);                      // NOLINT: implicit
    Ref(T& component) : Ref(&component) {}  // NOLINT: implicit

    T* Get() const { return object_.Alive() ? component_ : nullptr; }
    bool Alive() const { return Get() != nullptr; }
    explicit operator bool() const { return Alive(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    const ObjectRef& Object() const { return object_; }
    bool operator==(const Ref& o) const { return object_ == o.object_ && component_ == o.component_; }

private:
    ObjectRef object_;
    T* component_ = nullptr;
};

}  // namespace engine
