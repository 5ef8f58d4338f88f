/*
 * Keeps scene objects in reusable slots and carries them from allocation through waking, starting
 * and updating to being freed. A new active object wakes at once, or is recorded while a build is
 * under way so that EndBuild can wake it. Woken behaviours wait in a start queue, and only started
 * ones get updates. Destruction has two halves: marking queues an object, and FlushDestroys
 * detaches and frees what is queued. The depth count kept by CallScope ties them together, since a
 * flush does nothing while calls are under way.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {
// Live worlds by serial, so weak references can outlive their world safely.
struct LiveWorld {
    std::uint32_t serial;
    World* world;
};
std::vector<LiveWorld>& LiveWorlds() {
    static std::vector<LiveWorld> worlds;
    return worlds;
}
std::uint32_t nextSerial = 1;
}  // namespace

// Gives null once the world is gone, because its destructor takes it off the list. Serials count
// up, so a later world does not answer to an older one's number.
World* World::BySerial(std::uint32_t serial) {
    for (const LiveWorld& w : LiveWorlds())
        if (w.serial == serial) return w.world;
    return nullptr;
}

World::World(Engine& engine) : engine_(engine), serial_(nextSerial++) {
    LiveWorlds().push_back({serial_, this});
}

World::~World() {
    // Every object is detached before the first is freed, so a hook can still reach the others.
    // The engine's scheduler is called here and must therefore outlive the world.
    for (auto& slot : slots_)
        if (slot.object) {
            engine_.Sequences().StopOwnedBy(*slot.object);
            for (auto& c : slot.object->components_) c->OnDetached();
        }
    slots_.clear();
    // The world leaves the list only after its objects are gone, so BySerial still finds it from
    // the detach hooks above.
    auto& worlds = LiveWorlds();
    worlds.erase(
        std::remove_if(worlds.begin(), worlds.end(), [this](const LiveWorld& w) { return w.world == this; }),
        worlds.end());
}

GameObject& World::Allocate(std::string name) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    // Taken after emplace_back, which may move the slots. The objects themselves stay where they
    // are behind their pointers, so references to them survive growth.
    Slot& slot = slots_[index];
    slot.object.reset(new GameObject(*this, std::move(name)));
    slot.object->index_ = index;
    slot.object->generation_ = slot.generation;
    ++liveObjects_;
    return *slot.object;
}

GameObject& World::Create(std::string name, GameObject* parent) {
    GameObject& object = Allocate(std::move(name));
    if (parent) {
        object.transform_.SetParent(&parent->transform_, false);
    }
    if (building_) {
        // Kept as a weak reference, so an object freed before EndBuild is simply skipped there.
        builtObjects_.push_back(RefOf(object));
    } else if (object.activeInHierarchy_) {
        Wake(object);
    }
    return object;
}

GameObject& World::CloneRecursive(const GameObject& original, GameObject* parent) {
    GameObject& copy = Allocate(original.name);
    copy.tag = original.tag;
    copy.activeSelf_ = original.activeSelf_;
    copy.survivesSceneLoad_ = original.survivesSceneLoad_;
    copy.transform_.localPosition = original.transform_.localPosition;
    copy.transform_.localEulerAngles = original.transform_.localEulerAngles;
    copy.transform_.localScale = original.transform_.localScale;
    if (parent) {
        copy.transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&copy.transform_);
    }
    copy.RefreshActiveInHierarchy();
    for (const auto& c : original.components_) copy.Attach(c->Clone());
    for (Transform* child : original.transform_.children_) CloneRecursive(child->Owner(), &copy);
    return copy;
}

GameObject& World::Instantiate(const GameObject& original, GameObject* parent) {
    Vec3 worldPos = original.transform_.Position();
    // Saved rather than reset to false afterwards, so a copy made during a scene build leaves that
    // build open.
    bool wasBuilding = building_;
    building_ = true;  // wake the whole copy only once it is complete
    // Cloned as a root first: if the parent lies inside the original, linking the copy there now
    // would change a child list the recursion is walking.
    GameObject& copy = CloneRecursive(original, nullptr);
    building_ = wasBuilding;
    if (parent) copy.transform_.SetParent(&parent->transform_, false);
    // SetParent kept the local values, so the world position is put back here. With unrotated,
    // unscaled parents, an original at world x 6 (parent 5, local 1) copied under a parent at 10
    // would stand at 11; this makes its local x -4.
    copy.transform_.SetPosition(worldPos);
    if (building_) {
        // Only the top of the copy is recorded; Wake reaches the children from it.
        builtObjects_.push_back(RefOf(copy));
    } else if (copy.activeInHierarchy_) {
        Wake(copy);
    }
    return copy;
}

void World::RegisterBehaviour(Behaviour& behaviour) {
    behaviour.listIndex_ = behaviours_.size();
    behaviours_.push_back(&behaviour);
}

void World::WakeBehaviour(Behaviour& b) {
    if (b.awoken_) return;
    // Set before the call, so an Awake that leads back here does not run twice.
    b.awoken_ = true;
    b.Awake();
    startQueue_.push_back(&b);
}

void World::WakeComponent(Component& c) {
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        WakeBehaviour(*b);
    } else if (!c.awoken_) {
        c.awoken_ = true;
        c.OnAwake();
    }
}

World::CallScope::CallScope(World& world, bool frame) : world_(world), frame_(frame) {
    ++world_.callDepth_;
    if (frame_) ++world_.frameDepth_;
}

World::CallScope::~CallScope() {
    if (frame_) --world_.frameDepth_;
    if (--world_.callDepth_ == 0 && world_.immediateDeferred_) {
        // Cleared before the flush, so that a request made by a detach hook is not wiped out
        // afterwards. Objects marked by a plain Destroy do not trigger this flush; they wait for
        // the next one.
        world_.immediateDeferred_ = false;
        world_.FlushDestroys();
    }
}

void World::Wake(GameObject& object) {
    if (!object.activeInHierarchy_ || object.pendingDestroy_) return;
    // Holds off frees until the outermost wake-up returns, so the object and its children stay
    // valid even if an Awake destroys them.
    const CallScope calls(*this);
    object.awake_ = true;
    // Index loop: a wake-up may add components or children.
    for (std::size_t i = 0; i < object.components_.size(); ++i) WakeComponent(*object.components_[i]);
    for (std::size_t i = 0; i < object.transform_.children_.size(); ++i) {
        GameObject& child = object.transform_.children_[i]->Owner();
        if (child.activeSelf_) Wake(child);
    }
}

void World::BeginBuild() {
    building_ = true;
}

void World::EndBuild() {
    // Cleared first, so objects created by the wake-ups below wake at once instead of being
    // recorded.
    building_ = false;
    std::vector<ObjectRef> built;
    built.swap(builtObjects_);
    // Roots wake with their whole trees. If A is a new root, B its child and C a child of an older
    // object, this pass wakes A and B; the next wakes C and passes over A and B, whose components
    // are already awoken.
    for (const ObjectRef& ref : built)
        if (GameObject* o = Get(ref); o && !o->transform_.parent_) Wake(*o);
    // Children created under an existing (already awake) parent during the build.
    for (const ObjectRef& ref : built)
        if (GameObject* o = Get(ref); o && o->activeInHierarchy_) Wake(*o);
}

void World::OnActiveChanged(GameObject& object, bool active) {
    for (auto& c : object.components_) c->OnActiveChanged(active);
    if (!active) {
        // Stopped after the components were told, so a sequence started by their hook ends as
        // well.
        engine_.Sequences().StopOwnedBy(object);
    } else if (!building_) {
        for (std::size_t i = 0; i < object.components_.size(); ++i) WakeComponent(*object.components_[i]);
    }
}

GameObject* World::Get(const ObjectRef& ref) const {
    if (ref.worldSerial_ != serial_ || ref.index_ >= slots_.size()) return nullptr;
    const Slot& slot = slots_[ref.index_];
    // A reused slot has a higher generation, so an old reference gives null. An object that is
    // marked but not yet freed is still returned.
    return slot.generation == ref.generation_ ? slot.object.get() : nullptr;
}

ObjectRef World::RefOf(const GameObject& object) const {
    return {serial_, object.index_, object.generation_};
}

GameObject* World::FindWithTag(std::string_view tag) const {
    // Searches in slot order, which is not creation order: a new object may take a freed low slot
    // and be found before older ones.
    for (const auto& slot : slots_)
        if (slot.object && slot.object->activeInHierarchy_ && !slot.object->pendingDestroy_ &&
            slot.object->tag == tag)
            return slot.object.get();
    return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (const auto& slot : slots_)
        if (slot.object && slot.object->activeInHierarchy_ && !slot.object->pendingDestroy_ &&
            slot.object->tag == tag)
            found.push_back(slot.object.get());
    return found;
}

GameObject* World::Find(std::string_view name) const {
    for (const auto& slot : slots_)
        if (slot.object && slot.object->activeInHierarchy_ && !slot.object->pendingDestroy_ &&
            slot.object->name == name)
            return slot.object.get();
    return nullptr;
}

void World::RunStarts() {
    if (startQueue_.empty()) return;
    const CallScope calls(*this);
    // A member, so that a behaviour freed meanwhile is taken out of it too.
    startsRunning_.swap(startQueue_);
    for (std::size_t i = 0; i < startsRunning_.size(); ++i) {
        Behaviour* b = startsRunning_[i];
        if (!b) continue;
        // Dropped from the queue for good, so it is never started and gets no updates.
        if (b->Owner().pendingDestroy_) continue;
        if (!b->enabled || !b->Owner().activeInHierarchy_) {
            // Goes to the other list, which the next RunStarts takes up, as do behaviours woken by
            // the Start calls below.
            startQueue_.push_back(b);  // starts when shown or enabled
            continue;
        }
        b->started_ = true;
        b->Start();
    }
    startsRunning_.clear();
}

// The loops below run over a list that may grow while they run (objects made by a call) and
// check the bound each time; it is never compacted while the calls run.
void World::RunFixedUpdates() {
    const CallScope calls(*this);
    // Fixed at the beginning, so behaviours registered by these calls wait for the next pass.
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n && i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->enabled && b->Owner().activeInHierarchy_) b->FixedUpdate();
    }
}

void World::RunUpdates() {
    const CallScope calls(*this);
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n && i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->enabled && b->Owner().activeInHierarchy_) b->Update();
    }
}

// Asks for awoken_ rather than started_ and ignores enabled, so disabled or not yet started
// behaviours hear of the quit too.
void World::RunQuit() {
    const CallScope calls(*this);
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n && i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->awoken_ && b->Owner().activeInHierarchy_) b->OnApplicationQuit();
    }
}

void World::MarkDestroy(GameObject& object) {
    // Keeps each object in the queue once; a second entry would have it freed twice.
    if (object.pendingDestroy_) return;
    object.pendingDestroy_ = true;
    pendingDestroy_.push_back(&object);
    for (Transform* child : object.transform_.children_) MarkDestroy(child->Owner());
}

void World::Destroy(GameObject& object) {
    MarkDestroy(object);
}

void World::DestroyImmediate(GameObject& object) {
    if (object.pendingDestroy_ && callDepth_ > 0) {
        immediateDeferred_ = true;  // marked before: it still goes as the calls return
        return;
    }
    MarkDestroy(object);
    if (callDepth_ == 0) {
        // Frees everything marked so far, not just this object.
        FlushDestroys();
        return;
    }
    immediateDeferred_ = true;
    if (frameDepth_ > 0)
        engine_.Logger().Warning("DestroyImmediate of " + object.name +
                                 " inside a frame: it goes at the end of the frame");
}

void World::Detach(GameObject& object) {
    engine_.Sequences().StopOwnedBy(object);
    for (auto& c : object.components_) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            // Leaves a hole instead of erasing, so the other behaviours' listIndex_ stays right
            // until FlushDestroys compacts the list.
            behaviours_[b->listIndex_] = nullptr;
            behavioursHaveHoles_ = true;
            std::replace(startQueue_.begin(), startQueue_.end(), b, static_cast<Behaviour*>(nullptr));
            std::replace(startsRunning_.begin(), startsRunning_.end(), b, static_cast<Behaviour*>(nullptr));
        }
        c->OnDetached();
    }
}

void World::Free(GameObject& object) {
    Transform& t = object.transform_;
    if (t.parent_) {
        auto& siblings = t.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &t), siblings.end());
        t.parent_ = nullptr;
    }
    for (Transform* child : t.children_) child->parent_ = nullptr;  // children are freed in the same flush
    t.children_.clear();
    Slot& slot = slots_[object.index_];
    // Raised before the object goes, so references to it fail from here on. A reference holding
    // generation 1 no longer matches once the slot is at 2, even after reuse.
    ++slot.generation;
    freeSlots_.push_back(object.index_);
    --liveObjects_;
    slot.object.reset();
}

void World::FlushDestroys() {
    if (callDepth_ > 0) return;  // the calls under way still use them: when they return
    // Detach hooks may mark further objects; they land in the emptied queue and go in another
    // round.
    while (!pendingDestroy_.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(pendingDestroy_);
        // An object goes with the children it has now, also those made under it after it was
        // marked (else they would outlive it as roots, their local place taken as a world one).
        for (std::size_t i = 0; i < batch.size(); ++i)
            for (Transform* child : batch[i]->transform_.children_)
                if (GameObject& c = child->Owner(); !c.pendingDestroy_) {
                    c.pendingDestroy_ = true;
                    // The batch may grow here, hence the outer loop by index: added children have
                    // their own children checked in turn.
                    batch.push_back(&c);
                }
        // Detach-time hooks run while every object of the batch still exists; then they go.
        for (GameObject* o : batch) Detach(*o);
        for (GameObject* o : batch) Free(*o);
    }
    if (behavioursHaveHoles_) {
        // Closes the holes in order and renews each index: a, null, b becomes a, b, with b's
        // listIndex_ going from 2 to 1.
        std::size_t w = 0;
        for (std::size_t r = 0; r < behaviours_.size(); ++r)
            if (behaviours_[r]) {
                behaviours_[r]->listIndex_ = w;
                behaviours_[w++] = behaviours_[r];
            }
        behaviours_.resize(w);
        behavioursHaveHoles_ = false;
    }
    startQueue_.erase(std::remove(startQueue_.begin(), startQueue_.end(), nullptr), startQueue_.end());
}

void World::DestroyForSceneLoad() {
    // Only roots are asked whether they survive; a child goes or stays with its root, whatever its
    // own flag says.
    for (auto& slot : slots_)
        if (slot.object && !slot.object->transform_.parent_ && !slot.object->survivesSceneLoad_)
            MarkDestroy(*slot.object);
    FlushDestroys();
}

}  // namespace engine
