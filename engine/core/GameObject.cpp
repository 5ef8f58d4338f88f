/*
 * Ties an object to its components, its world and its place in the hierarchy. Attach hands a
 * component over and runs its first hooks, while changes of the active flag or parent recompute
 * visibility down the tree. Handles lead back to objects through the world's serial.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string objectName)
    : name(std::move(objectName)), world_(&world), transform_(*this) {}

GameObject::~GameObject() = default;

ObjectRef GameObject::Handle() const {
    return world_->RefOf(*this);
}

Engine& GameObject::GetEngine() const {
    return world_->GetEngine();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // The owner is set first because the hooks below may call Owner() or GetEngine().
    component->owner_ = this;
    Component& c = *component;
    components_.push_back(std::move(component));
    auto* behaviour = dynamic_cast<Behaviour*>(&c);
    if (behaviour) world_->RegisterBehaviour(*behaviour);
    c.OnAttached();
    if (!activeInHierarchy_) c.OnActiveChanged(false);
    // A component added to an object already awake and shown wakes at once; while the world is
    // building, waking is left for later.
    if (awake_ && activeInHierarchy_ && !world_->Building()) world_->WakeComponent(c);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged() {
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    Transform* parent = transform_.parent_;
    // A child with its own flag set under a hidden parent gives false, and turns true when the
    // parent is shown, without touching activeSelf_.
    bool now = activeSelf_ && (!parent || parent->owner_->activeInHierarchy_);
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        world_->OnActiveChanged(*this, now);
        if (now && !world_->Building()) awake_ = true;
    }
    // Parents are updated before children, since each child reads its parent's fresh value.
    for (std::size_t i = 0; i < transform_.children_.size(); ++i)
        transform_.children_[i]->owner_->RefreshActiveInHierarchy();
}

ObjectRef::ObjectRef(const GameObject* object) {
    if (object) *this = object->Handle();
}

GameObject* ObjectRef::Get() const {
    if (worldSerial_ == 0) return nullptr;
    // The world is looked up by serial rather than by pointer, so a handle whose world is not
    // found yields null.
    World* world = World::BySerial(worldSerial_);
    return world ? world->Get(*this) : nullptr;
}

}  // namespace engine
