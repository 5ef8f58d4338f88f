#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"

namespace engine {

class Behaviour;
class Engine;
class World;

// A scene object: name, tag, active flag, transform and components.
// Made and destroyed only through the World.
class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    std::string tag;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    ObjectRef Handle() const;
    World& GetWorld() const { return *world_; }
    Engine& GetEngine() const;

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Showing an object that was never active wakes its behaviours; hiding ends the timed
    // sequences of it and its children.
    void SetActive(bool active);

    bool PendingDestroy() const { return pendingDestroy_; }
    bool SurvivesSceneLoad() const { return survivesSceneLoad_; }
    void SetSurvivesSceneLoad(bool survives) { survivesSceneLoad_ = survives; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.Children())
            if (auto* t = child->Owner().GetComponentInChildren<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    GameObject* Child(std::size_t i) const {
        Transform* t = transform_.GetChild(i);
        return t ? &t->Owner() : nullptr;
    }

private:
    friend class World;
    friend class Transform;
    friend class SequenceScheduler;
    GameObject(World& world, std::string objectName);

    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    void RefreshActiveInHierarchy();

    World* world_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
    bool survivesSceneLoad_ = false;
    bool awake_ = false;  // behaviours have had their wake-up call
    std::uint32_t liveSequences_ = 0;  // lets hiding and destroying skip the scheduler's scan
};

}  // namespace engine
