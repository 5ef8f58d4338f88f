#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"

class b2Body;
class b2World;

namespace engine {

class Behaviour;
class Collider;
class Engine;
class GameObject;
class RigidBody;
struct PhysicsBody;

// The closest collider a segment meets.
struct SegmentHit {
    GameObject* object = nullptr;
    Vec2 point{};
    Vec2 normal{};
    float fraction = 0;  // along the segment, 0 at its start, 1 at its end
};

// A touch target near a point: how far the point lies outside its shape (0 inside).
struct TouchTargetHit {
    GameObject* object = nullptr;
    float distance = 0;
};

// The play plane's rigid-body physics on Box2D. Each object with a RigidBody or a collider gets
// one Box2D body: dynamic or kinematic for a RigidBody, a transform-following static body for
// colliders alone. In every fixed step: bodies are brought up to date with their transforms,
// Box2D steps, dynamic poses go back to the transforms, and the begin-contacts of the step are
// handed to the behaviours of both objects.
// Box2D moves a body at most 2 units per step, so speeds above 100 units/s are capped.
class PhysicsWorld final : public EngineSystem {
public:
    using SegmentHit = engine::SegmentHit;

    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    explicit PhysicsWorld(Engine& engine);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld() override;

    void OnFixedStep() override;

    Vec2 Gravity() const;
    // Wakes every body, so resting balls feel the new gravity at once.
    void SetGravity(Vec2 gravity);

    // Objects whose enabled colliders contain the point (shown objects only), each once.
    std::vector<GameObject*> CollidersAt(Vec2 worldPoint);
    // Enabled touch-target colliders of shown objects within radius of the point, each object
    // once at its nearest collider, in no particular order.
    std::vector<TouchTargetHit> TouchTargetsNear(Vec2 worldPoint, float radius);
    // The closest enabled collider of a shown object that the segment enters, with the poses of
    // the last step. A segment that starts inside a collider does not hit that collider.
    std::optional<SegmentHit> RaycastSegment(Vec2 from, Vec2 to) const;

    // Brings every body up to date with its transform now (the step does this by itself).
    void SyncTransforms();

    // Bodies in the Box2D world (shown or not), for tests that a body goes with its last part.
    int BodyCount() const;

private:
    friend class Collider;
    friend class RigidBody;

    struct PendingContact {
        ObjectRef objectA;
        ObjectRef objectB;
        Collider* colliderA;
        Collider* colliderB;
        Vec2 point;
        Vec2 normal;  // from A towards B
    };

    // Box2D's world and the listener that queues its begin-contacts (PhysicsWorld.cpp): Box2D
    // is compiled only there and in the colliders and bodies of engine/physics.
    class ContactQueue;
    struct Native;
    // The benchmark's bare Box2D run (bench/bench_physics.cpp) times Box2D's own step on this
    // world; nothing else reaches under the service.
    friend b2World& Box2dWorldForBenchmarks(PhysicsWorld& physics);

    // Registration from the components.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddRigidBody(RigidBody& rigidBody);
    void RemoveRigidBody(RigidBody& rigidBody);
    void SetActive(PhysicsBody& body, bool active);
    void SetColliderEnabled(Collider& collider, bool enabled);
    void ColliderShapeChanged(Collider& collider);
    void ColliderMaterialChanged(Collider& collider);
    void RigidBodySettingsChanged(PhysicsBody& body);
    void KinematicChanged(PhysicsBody& body);

    PhysicsBody& Acquire(GameObject& object);
    void ReleaseIfUnused(PhysicsBody& body);
    void CreateFixture(PhysicsBody& body, Collider& collider);
    void DestroyFixture(PhysicsBody& body, Collider& collider);
    void ReshapeFixtures(PhysicsBody& body);
    void ApplyMass(PhysicsBody& body);
    void ApplyRigidSettings(PhysicsBody& body);
    // Brings the body to its transform's scale and pose; true when it moved.
    bool PlaceAtTransform(PhysicsBody& body, bool warnOnBadPose);
    void MoveToPose(PhysicsBody& body, Vec2 position, float degrees);
    // Wakes a body that was moved, reshaped or switched on; a static body has no sleep of its
    // own, so the sleeping bodies it now overlaps are woken instead.
    void WakeAfterChange(b2Body& body);
    void WakeOverlapping(b2Body& body);
    void WriteBack();
    void DeliverContacts();
    void Deliver(const PendingContact& contact, bool sideA);
    const std::vector<Behaviour*>& BehavioursOf(PhysicsBody& body);

    Engine& engine_;
    std::vector<PendingContact> contacts_;    // filled by Box2D during the step
    std::vector<PendingContact> delivering_;  // swapped in for delivery, so neither reallocates
    std::unique_ptr<Native> native_;
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;
};

}  // namespace engine
