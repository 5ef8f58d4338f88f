#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"

namespace engine {

class Behaviour;
class Engine;

// Owns every scene object. Objects sit in generational slots so that weak references can tell
// a live object from a destroyed one; destroys take effect at the end of the frame.
class World {
public:
    explicit World(Engine& engine);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    Engine& GetEngine() const { return engine_; }

    GameObject& Create(std::string name, GameObject* parent = nullptr);
    // A copy of the object and its children with all components and their state; the copy
    // is a root unless a parent is given, and keeps the original's world position.
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Marks the object and its children; they go at the end of the frame.
    void Destroy(GameObject& object);
    // For boot and tests: the object and its children go now. While the engine's calls run
    // (inside a frame, a wake-up or the quit calls) freeing them would pull objects from under
    // the loops that call them, so then they go when those calls return: at the end-of-frame
    // point inside a frame (with a warning), else as the outermost call returns.
    void DestroyImmediate(GameObject& object);

    GameObject* Get(const ObjectRef& ref) const;
    ObjectRef RefOf(const GameObject& object) const;

    // Among active objects only, like the scene look-ups game code expects.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    GameObject* Find(std::string_view name) const;

    template <class F>
    void ForEachObject(F&& f) const {
        for (const auto& slot : slots_)
            if (slot.object && !slot.object->pendingDestroy_) f(*slot.object);
    }
    std::size_t ObjectCount() const { return liveObjects_; }

    // While building a scene, objects do not wake; EndBuild wakes them all in creation order.
    void BeginBuild();
    void EndBuild();
    bool Building() const { return building_; }

    // Marks a stretch in which the engine calls behaviours (a frame, a scene build, the quit
    // calls): objects are not freed and the behaviour list is not compacted inside it.
    class CallScope {
    public:
        CallScope(World& world, bool frame = false);
        ~CallScope();
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;

    private:
        World& world_;
        bool frame_;
    };
    bool InCalls() const { return callDepth_ > 0; }
    bool InFrame() const { return frameDepth_ > 0; }

    // Frame phases (called by the engine).
    void RunStarts();
    void RunFixedUpdates();
    void RunUpdates();
    void FlushDestroys();
    void DestroyForSceneLoad();  // everything except objects marked to survive
    void RunQuit();

    std::uint32_t Serial() const { return serial_; }
    static World* BySerial(std::uint32_t serial);

private:
    friend class GameObject;
    struct Slot {
        std::uint32_t generation = 1;
        std::unique_ptr<GameObject> object;
    };

    GameObject& Allocate(std::string name);
    GameObject& CloneRecursive(const GameObject& original, GameObject* parent);
    void Wake(GameObject& object);
    void WakeBehaviour(Behaviour& behaviour);
    void WakeComponent(Component& component);
    void RegisterBehaviour(Behaviour& behaviour);
    void OnActiveChanged(GameObject& object, bool active);
    void MarkDestroy(GameObject& object);
    void Detach(GameObject& object);  // its sequences stop, its components' detach hooks run
    void Free(GameObject& object);

    Engine& engine_;
    std::uint32_t serial_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::size_t liveObjects_ = 0;
    std::vector<Behaviour*> behaviours_;  // nulls are compacted at the end of the frame
    bool behavioursHaveHoles_ = false;
    std::vector<Behaviour*> startQueue_;
    std::vector<Behaviour*> startsRunning_;  // the queue RunStarts is working through
    int callDepth_ = 0;
    int frameDepth_ = 0;
    bool immediateDeferred_ = false;  // a DestroyImmediate waits for the calls to return
    std::vector<GameObject*> pendingDestroy_;
    std::vector<ObjectRef> builtObjects_;
    bool building_ = false;
};

}  // namespace engine
