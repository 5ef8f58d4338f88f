/*
 * Ties Box2D bodies to game objects, in both directions, once per fixed step. Each object that has
 * a collider or a RigidBody owns one PhysicsBody record, made by the first of these components to
 * register and freed with the last. A step copies changed transforms into Box2D, advances the
 * world, writes dynamic poses back and only then calls behaviours about new contacts, so they see
 * the finished step. The synced values in the record tell a move made by code from one made by
 * Box2D, so whatever moves a body must update them too. Point queries sync the transforms first,
 * while the segment cast uses the poses as they stand.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {

// World position in the play plane and rotation about z in degrees; Box2D itself works in radians.
struct Pose {
    Vec2 position;
    float degrees;
};

// Root objects (nearly every body) read their local values directly: no matrix work per step.
Pose ReadPose(const Transform& t) {
    if (!t.Parent()) return {t.localPosition.XY(), t.localEulerAngles.z};
    return {t.Position().XY(), t.EulerAngles().z};
}

Vec2 ReadScale(const Transform& t) {
    return t.Parent() ? t.LossyScale().XY() : t.localScale.XY();
}

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// CreateFixture stores the collider's address in the fixture. The cast back holds only as long as
// the fixture is destroyed before its collider goes, which RemoveCollider sees to.
Collider* ColliderOf(b2Fixture& fixture) {
    return reinterpret_cast<Collider*>(fixture.GetUserData().pointer);
}

// Shown, enabled and not on its way out: the colliders queries and contacts care about.
bool Usable(const Collider& collider) {
    const GameObject& o = collider.Owner();
    return collider.IsEnabled() && o.ActiveInHierarchy() && !o.PendingDestroy();
}

// The type follows from the record alone, so a caller changes e.rigid or the kinematic flag first
// and calls ApplyRigidSettings afterwards.
b2BodyType TypeFor(const PhysicsBody& body) {
    if (!body.rigid) return b2_staticBody;
    return body.rigid->IsKinematic() ? b2_kinematicBody : b2_dynamicBody;
}

}  // namespace

// Only records what began to touch. Box2D calls it in the middle of a step, when the world is
// locked and bodies or fixtures may not be created or destroyed, so game code has to wait for
// DeliverContacts.
class PhysicsWorld::ContactQueue final : public b2ContactListener {
public:
    explicit ContactQueue(std::vector<PendingContact>& queue) : queue_(queue) {}
    void BeginContact(b2Contact* contact) override;

private:
    std::vector<PendingContact>& queue_;
};

// Box2D keeps only a pointer to the listener, so the two live side by side and share one lifetime.
// The listener in turn refers to contacts_, which the class declares before native_ and which
// therefore outlives it.
struct PhysicsWorld::Native {
    explicit Native(std::vector<PendingContact>& contacts) : world(b2Vec2(0.0f, -5.0f)), listener(contacts) {
        world.SetContactListener(&listener);
    }
    b2World world;
    ContactQueue listener;
};

bool PhysicsBody::Dynamic() const {
    return body && body->GetType() == b2_dynamicBody;
}

b2World& Box2dWorldForBenchmarks(PhysicsWorld& physics) {
    return physics.native_->world;
}

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), native_(std::make_unique<Native>(contacts_)) {
    // Both lists get the same room because their buffers change places at each delivery.
    contacts_.reserve(64);
    delivering_.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
    // Normally every component has left already (objects go before services); never leave a
    // component pointing into a freed record.
    for (auto& body : bodies_) {
        if (body->rigid) body->rigid->body_ = nullptr;
        for (Collider* c : body->colliders) {
            c->body_ = nullptr;
            c->fixture_ = nullptr;
        }
    }
    native_->world.SetContactListener(nullptr);
}

// ---- Stepping ----------------------------------------------------------------------------------

void PhysicsWorld::OnFixedStep() {
    SyncTransforms();
    native_->world.Step(Clock::FixedDeltaTime(), kVelocityIterations, kPositionIterations);
    WriteBack();
    DeliverContacts();
}

void PhysicsWorld::SyncTransforms() {
    for (auto& owned : bodies_) {
        PhysicsBody& e = *owned;
        // Hidden bodies are passed over here; SetActive places them when they are shown again.
        if (!e.active || !PlaceAtTransform(e, true)) continue;
        WakeAfterChange(*e.body);
    }
}

// Moves the body and records both the transform's pose and the body's own, so that neither the
// next sync nor WriteBack takes this move for a new one. With unchanged degrees the body keeps its
// exact angle, so a tween of the position alone adds no rounding to the rotation.
void PhysicsWorld::MoveToPose(PhysicsBody& e, Vec2 position, float degrees) {
    const float angle = degrees == e.syncedDegrees ? e.body->GetAngle() : degrees * kDegToRad;
    e.body->SetTransform(b2Vec2(position.x, position.y), angle);
    e.syncedPosition = position;
    e.syncedDegrees = degrees;
    e.bodyPosition = {e.body->GetPosition().x, e.body->GetPosition().y};
    e.bodyAngle = angle;
}

// Scale comes first and does not count as a move: ReshapeFixtures wakes what it must by itself.
// The result tells the caller only whether the pose changed.
bool PhysicsWorld::PlaceAtTransform(PhysicsBody& e, bool warnOnBadPose) {
    const Transform& t = e.object->transform();
    const Vec2 scale = ReadScale(t);
    if (!(scale == e.syncedScale)) {
        // Stored before the reshape, because ReshapeFixtures builds the shapes from syncedScale.
        e.syncedScale = scale;
        ReshapeFixtures(e);
    }
    const Pose pose = ReadPose(t);
    if (pose.position == e.syncedPosition && pose.degrees == e.syncedDegrees) return false;
    if (!Finite(pose.position) || !std::isfinite(pose.degrees)) {
        // A broken transform must not poison the Box2D world; the body stays where it was.
        if (warnOnBadPose && !e.warnedBadPose) {
            // The flag is not cleared again, so a body warns once in its life and not on every
            // step.
            e.warnedBadPose = true;
            engine_.Logger().Warning("Physics: " + e.object->name + " has a non-finite position or rotation");
        }
        return false;
    }
    // Kinematic and collider-only bodies follow; a dynamic body moved by code is teleported
    // there and keeps its velocity.
    MoveToPose(e, pose.position, pose.degrees);
    return true;
}

// Copies to the transform only what the step changed. Position and angle are tested apart, so a
// body that slides without turning leaves the object's rotation untouched. Static and kinematic
// bodies are skipped because their transforms lead.
void PhysicsWorld::WriteBack() {
    for (auto& owned : bodies_) {
        PhysicsBody& e = *owned;
        if (!e.active || !e.Dynamic()) continue;
        const b2Vec2 p = e.body->GetPosition();
        const float a = e.body->GetAngle();
        const bool moved = p.x != e.bodyPosition.x || p.y != e.bodyPosition.y;
        const bool turned = a != e.bodyAngle;
        if (!moved && !turned) continue;
        Transform& t = e.object->transform();
        if (!t.Parent()) {
            if (moved) {
                t.localPosition.x = p.x;
                t.localPosition.y = p.y;
            }
            if (turned) t.localEulerAngles.z = a / kDegToRad;
            // Storing the result as the synced pose keeps the next SyncTransforms from treating
            // the step's own motion as a teleport.
            e.syncedPosition = t.localPosition.XY();
            e.syncedDegrees = t.localEulerAngles.z;
        } else {
            // The object's depth is kept, as Box2D knows only x and y.
            if (moved) t.SetPosition({p.x, p.y, t.Position().z});
            // The body's angle is a world angle, so the parent's turn is taken off: a body at 90
            // degrees under a parent at 30 gets a local 60.
            if (turned) t.localEulerAngles.z = a / kDegToRad - t.Parent()->EulerAngles().z;
            // Read back what the transform now says, so the next step sees no move by code.
            const Pose pose = ReadPose(t);
            e.syncedPosition = pose.position;
            e.syncedDegrees = pose.degrees;
        }
        e.bodyPosition = {p.x, p.y};
        e.bodyAngle = a;
    }
}

void PhysicsWorld::WakeAfterChange(b2Body& body) {
    if (body.GetType() == b2_staticBody)
        WakeOverlapping(body);
    else
        body.SetAwake(true);
}

// Box2D does not re-examine a sleeping body when a static one arrives, so the sleepers have to be
// found by hand. The test compares bounding boxes only, so a body that is merely close may be
// woken as well.
void PhysicsWorld::WakeOverlapping(b2Body& body) {
    struct Waker final : b2QueryCallback {
        bool ReportFixture(b2Fixture* fixture) override {
            b2Body* other = fixture->GetBody();
            if (other->GetType() == b2_dynamicBody && !other->IsAwake()) other->SetAwake(true);
            return true;
        }
    } waker;
    // A disabled body has no place in the broad phase and can touch nothing.
    if (!body.IsEnabled()) return;
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        b2AABB box;
        // Child 0 is enough, since circles and polygons have a single child each.
        f->GetShape()->ComputeAABB(&box, body.GetTransform(), 0);
        native_->world.QueryAABB(&waker, box);
    }
}

// ---- Contacts ----------------------------------------------------------------------------------

void PhysicsWorld::ContactQueue::BeginContact(b2Contact* contact) {
    Collider* a = ColliderOf(*contact->GetFixtureA());
    Collider* b = ColliderOf(*contact->GetFixtureB());
    if (!a || !b) return;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    const int count = contact->GetManifold()->pointCount;
    Vec2 point{};
    for (int i = 0; i < count; ++i) point = point + Vec2{manifold.points[i].x, manifold.points[i].y};
    // The contact point is the mean of the manifold's points: (1, 2) and (3, 2) give (2, 2). With
    // no points the division is skipped and the point keeps its initial value.
    if (count > 0) point = point * (1.0f / static_cast<float>(count));
    // Objects are kept as handles because one may be gone by the time of delivery. The raw
    // collider pointers may be followed only after both handles still resolve.
    queue_.push_back(
        {a->Owner().Handle(), b->Owner().Handle(), a, b, point, Vec2{manifold.normal.x, manifold.normal.y}});
}

void PhysicsWorld::DeliverContacts() {
    if (contacts_.empty()) return;
    // delivering_ is empty here, so the swap also leaves contacts_ empty for the next step.
    delivering_.swap(contacts_);
    for (std::size_t i = 0; i < delivering_.size(); ++i) {
        // Both sides of a pair are told before the next pair starts. If A's behaviours end the
        // contact, B's side is dropped by the check in Deliver.
        Deliver(delivering_[i], true);
        Deliver(delivering_[i], false);
    }
    delivering_.clear();
}

void PhysicsWorld::Deliver(const PendingContact& c, bool sideA) {
    // Checked again before every call: an earlier call may have destroyed or hidden either object
    // or switched a collider off (a caught ball switches the hook off), and then the pair is over.
    auto stillTouching = [&c]() {
        GameObject* a = c.objectA.Get();
        GameObject* b = c.objectB.Get();
        return a && b && !a->PendingDestroy() && !b->PendingDestroy() && a->ActiveInHierarchy() &&
               b->ActiveInHierarchy() && c.colliderA->IsEnabled() && c.colliderB->IsEnabled();
    };
    if (!stillTouching()) return;
    Collider& self = sideA ? *c.colliderA : *c.colliderB;
    Collider& other = sideA ? *c.colliderB : *c.colliderA;
    PhysicsBody* body = self.body_;
    if (!body) return;
    // The normal is turned for side B so that it points from the receiver towards the other object
    // on both sides: (0, 1) for A becomes (0, -1) for B.
    const Collision collision{&other.Owner(), c.point, sideA ? c.normal : c.normal * -1.0f};
    // Refreshed once, before the calls. A behaviour added during them gets its contacts from a
    // later delivery.
    BehavioursOf(*body);
    for (std::size_t i = 0;; ++i) {
        // First the check: a call may even have freed the object (and its body record) at once.
        if (i > 0 && !stillTouching()) return;
        if (i >= body->behaviours.size()) return;
        Behaviour* behaviour = body->behaviours[i];
        // The flag is read just before the call, so a behaviour switched off by an earlier one is
        // left out.
        if (behaviour->enabled) behaviour->OnCollisionEnter(collision);
    }
}

const std::vector<Behaviour*>& PhysicsWorld::BehavioursOf(PhysicsBody& body) {
    const auto& components = body.object->Components();
    // componentsSeen starts at the largest size_t, which no real count equals, so the first call
    // builds the list. After that the casts run again only when the count has changed. Calls
    // follow the order of the components.
    if (components.size() != body.componentsSeen) {
        body.behaviours.clear();
        for (const auto& c : components)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) body.behaviours.push_back(b);
        body.componentsSeen = components.size();
    }
    return body.behaviours;
}

// ---- Gravity and queries -----------------------------------------------------------------------

int PhysicsWorld::BodyCount() const {
    return native_->world.GetBodyCount();
}

Vec2 PhysicsWorld::Gravity() const {
    const b2Vec2 g = native_->world.GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
    if (!Finite(gravity)) {
        engine_.Logger().Warning("Physics: gravity must be finite; keeping the current one");
        return;
    }
    native_->world.SetGravity(b2Vec2(gravity.x, gravity.y));
    // Box2D does not wake sleeping bodies for a new gravity.
    for (b2Body* b = native_->world.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}

std::vector<GameObject*> PhysicsWorld::CollidersAt(Vec2 worldPoint) {
    std::vector<GameObject*> found;
    if (!Finite(worldPoint)) return found;
    // A tap comes before the frame's steps: catch up with what tweens and code moved since.
    SyncTransforms();
    // The broad phase offers candidates by bounding box and TestPoint decides. Area queries ignore
    // collision filters, which is how taps-only fixtures, with their mask of 0, are still found.
    struct Query final : b2QueryCallback {
        b2Vec2 point;
        std::vector<GameObject*>* found;
        bool ReportFixture(b2Fixture* fixture) override {
            Collider* c = ColliderOf(*fixture);
            if (!c || !Usable(*c) || !fixture->TestPoint(point)) return true;
            GameObject* o = &c->Owner();
            // An object with several colliders under the point is listed once.
            if (std::find(found->begin(), found->end(), o) == found->end()) found->push_back(o);
            return true;
        }
    } query;
    query.point.Set(worldPoint.x, worldPoint.y);
    query.found = &found;
    b2AABB box;
    // The broad phase takes a box, so the point becomes a tiny one. The margin adds no hits,
    // because TestPoint still uses the exact point.
    box.lowerBound.Set(worldPoint.x - 1e-4f, worldPoint.y - 1e-4f);
    box.upperBound.Set(worldPoint.x + 1e-4f, worldPoint.y + 1e-4f);
    native_->world.QueryAABB(&query, box);
    return found;
}

std::vector<TouchTargetHit> PhysicsWorld::TouchTargetsNear(Vec2 worldPoint, float radius) {
    std::vector<TouchTargetHit> found;
    // Written as a negated comparison so that a NaN radius is rejected along with negative ones.
    if (!Finite(worldPoint) || !(radius >= 0) || !std::isfinite(radius)) return found;
    SyncTransforms();
    struct Query final : b2QueryCallback {
        b2Vec2 point;
        float radius = 0;
        std::vector<TouchTargetHit>* found;
        bool ReportFixture(b2Fixture* fixture) override {
            Collider* c = ColliderOf(*fixture);
            if (!c || !c->IsTouchTarget() || !Usable(*c)) return true;
            float distance = 0;
            if (!fixture->TestPoint(point)) {
                // The point as a shape of no size; Box2D measures between the two shapes' outlines.
                b2CircleShape dot;
                dot.m_radius = 0;
                b2DistanceInput input;
                input.proxyA.Set(fixture->GetShape(), 0);
                input.proxyB.Set(&dot, 0);
                input.transformA = fixture->GetBody()->GetTransform();
                // The dot sits at its own origin, so this transform alone puts it at the query
                // point.
                input.transformB.Set(point, 0);
                // Counts the shapes' radii: a circle of radius 0.5 whose centre is 2 away gives a
                // distance of 1.5.
                input.useRadii = true;
                b2SimplexCache cache;
                // A count of zero tells Box2D there is no earlier result to start from.
                cache.count = 0;
                b2DistanceOutput output;
                b2Distance(&output, &cache, &input);
                distance = output.distance;
            }
            // The search box reaches further at its corners, about 1.41 for a radius of 1, so the
            // true distance has to be checked.
            if (distance > radius) return true;
            GameObject* o = &c->Owner();
            auto same = std::find_if(found->begin(), found->end(), [o](const TouchTargetHit& h) { return h.object == o; });
            if (same == found->end())
                found->push_back({o, distance});
            else
                same->distance = std::min(same->distance, distance);
            return true;
        }
    } query;
    query.point.Set(worldPoint.x, worldPoint.y);
    query.radius = radius;
    query.found = &found;
    b2AABB box;
    box.lowerBound.Set(worldPoint.x - radius - 1e-4f, worldPoint.y - radius - 1e-4f);
    box.upperBound.Set(worldPoint.x + radius + 1e-4f, worldPoint.y + radius + 1e-4f);
    native_->world.QueryAABB(&query, box);
    return found;
}

std::optional<SegmentHit> PhysicsWorld::RaycastSegment(Vec2 from, Vec2 to) const {
    // Box2D cannot cast a segment without length.
    if (!Finite(from) || !Finite(to) || from == to) return std::nullopt;
    // Straight on the broad phase, as b2World::RayCast does, but sensors (which stop nothing) are
    // passed over before their shape is tested: a tap surface covers the whole field, and every
    // particle's ray would otherwise test it.
    struct Ray {
        const b2BroadPhase* broadPhase;
        std::optional<SegmentHit> hit;
        // The return value is the part of the segment still to be searched. Returning
        // input.maxFraction leaves it as it was, which amounts to ignoring this fixture.
        float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
            auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
            b2Fixture* fixture = proxy->fixture;
            if (fixture->IsSensor()) return input.maxFraction;
            Collider* c = ColliderOf(*fixture);
            if (!c || !Usable(*c)) return input.maxFraction;  // look through it
            b2RayCastOutput output;
            if (!fixture->RayCast(&output, input, proxy->childIndex)) return input.maxFraction;
            const float fraction = output.fraction;
            const b2Vec2 point = (1.0f - fraction) * input.p1 + fraction * input.p2;
            // Overwriting is right, since a fixture is hit only within maxFraction. After a hit at
            // 0.6, one at 0.3 replaces it, and a later fixture at 0.5 is out of reach.
            hit = SegmentHit{&c->Owner(), {point.x, point.y}, {output.normal.x, output.normal.y}, fraction};
            return fraction;  // only closer hits from here on
        }
    };
    Ray ray{&native_->world.GetContactManager().m_broadPhase, std::nullopt};
    b2RayCastInput input;
    input.p1.Set(from.x, from.y);
    input.p2.Set(to.x, to.y);
    input.maxFraction = 1.0f;
    ray.broadPhase->RayCast(&ray, input);
    return ray.hit;
}

// ---- Bodies and fixtures -----------------------------------------------------------------------

PhysicsBody& PhysicsWorld::Acquire(GameObject& object) {
    // Looks for a sibling component that has registered already. The one being added still has a
    // null body_ and is passed over.
    for (const auto& c : object.Components()) {
        if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->body_)
            return *collider->body_;
        if (auto* rigid = dynamic_cast<RigidBody*>(c.get()); rigid && rigid->body_) return *rigid->body_;
    }
    auto owned = std::make_unique<PhysicsBody>();
    PhysicsBody& e = *owned;
    e.world = this;
    e.object = &object;
    e.active = object.ActiveInHierarchy();
    const Transform& t = object.transform();
    Pose pose = ReadPose(t);
    // A new body has no earlier place to stay at, so a broken transform starts it at the origin
    // until the transform is finite.
    if (!Finite(pose.position) || !std::isfinite(pose.degrees)) pose = {};
    e.syncedScale = ReadScale(t);
    b2BodyDef def;
    // Every body starts static; AddRigidBody gives it its real type through ApplyRigidSettings.
    def.type = b2_staticBody;
    def.position.Set(pose.position.x, pose.position.y);
    def.angle = pose.degrees * kDegToRad;
    def.enabled = e.active;
    // The address stays good while bodies_ grows, because the list holds pointers and the record
    // itself does not move.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&e);
    e.body = native_->world.CreateBody(&def);
    e.syncedPosition = pose.position;
    e.syncedDegrees = pose.degrees;
    e.bodyPosition = {e.body->GetPosition().x, e.body->GetPosition().y};
    e.bodyAngle = e.body->GetAngle();
    e.index = bodies_.size();
    bodies_.push_back(std::move(owned));
    return e;
}

// Frees the record once its last component has left. Callers make this their last step, as e may
// be gone afterwards.
void PhysicsWorld::ReleaseIfUnused(PhysicsBody& e) {
    if (e.rigid || !e.colliders.empty()) return;
    native_->world.DestroyBody(e.body);
    const std::size_t index = e.index;
    // The last record takes the free slot, so removal does not shift the list. With five bodies,
    // removing index 1 moves record 4 there and sets its index to 1.
    if (index + 1 != bodies_.size()) {
        std::swap(bodies_[index], bodies_.back());
        bodies_[index]->index = index;
    }
    bodies_.pop_back();  // frees e
}

void PhysicsWorld::AddCollider(Collider& collider) {
    PhysicsBody& e = Acquire(collider.Owner());
    collider.body_ = &e;
    e.colliders.push_back(&collider);
    // A disabled collider is still listed, which keeps the body alive, but has no fixture until it
    // is switched on.
    if (collider.enabled_) CreateFixture(e, collider);
}

// The collider must be registered. Its fixture goes first, while the body surely exists, and the
// record is released last.
void PhysicsWorld::RemoveCollider(Collider& collider) {
    PhysicsBody& e = *collider.body_;
    DestroyFixture(e, collider);
    e.colliders.erase(std::remove(e.colliders.begin(), e.colliders.end(), &collider), e.colliders.end());
    collider.body_ = nullptr;
    ReleaseIfUnused(e);
}

void PhysicsWorld::AddRigidBody(RigidBody& rigidBody) {
    PhysicsBody& e = Acquire(rigidBody.Owner());
    // The first RigidBody keeps the body. The second one's body_ stays null, and RemoveRigidBody
    // must not be called for it, as it follows that pointer.
    if (e.rigid) {
        engine_.Logger().Warning("Physics: " + rigidBody.Owner().name +
                                 " already has a RigidBody; the second one does nothing");
        ReleaseIfUnused(e);
        return;
    }
    e.rigid = &rigidBody;
    rigidBody.body_ = &e;
    ApplyRigidSettings(e);
}

void PhysicsWorld::RemoveRigidBody(RigidBody& rigidBody) {
    PhysicsBody& e = *rigidBody.body_;
    e.rigid = nullptr;
    rigidBody.body_ = nullptr;
    if (!e.colliders.empty()) ApplyRigidSettings(e);  // the colliders stay, as a static body
    ReleaseIfUnused(e);
}

void PhysicsWorld::ApplyRigidSettings(PhysicsBody& e) {
    b2Body& b = *e.body;
    const b2BodyType type = TypeFor(e);
    // Changing the type makes Box2D drop the body's contacts, so pairs that stay in touch may
    // report a new begin-contact.
    if (b.GetType() != type) b.SetType(type);
    if (e.rigid) {
        const RigidBody& r = *e.rigid;
        b.SetFixedRotation(r.freezeRotation_);
        b.SetLinearDamping(r.drag_);
        b.SetAngularDamping(r.angularDrag_);
        b.SetGravityScale(r.gravityScale_);
        b.SetBullet(r.bullet_);
    } else {
        b.SetFixedRotation(false);
    }
    // Has to come last: changing the type or the fixed rotation makes Box2D recompute the mass
    // from density, which would undo the RigidBody's own mass.
    ApplyMass(e);
}

void PhysicsWorld::RigidBodySettingsChanged(PhysicsBody& e) {
    ApplyRigidSettings(e);
}

void PhysicsWorld::KinematicChanged(PhysicsBody& e) {
    ApplyRigidSettings(e);
    if (e.body->GetType() == b2_kinematicBody) {
        // Held where it is: a kinematic body moves only with its transform.
        e.body->SetLinearVelocity(b2Vec2_zero);
        e.body->SetAngularVelocity(0.0f);
    }
    e.body->SetAwake(true);
}

// Called after each change to the fixtures or the type, since Box2D then falls back to density. A
// dynamic body has a RigidBody, because TypeFor gives that type to no other, so e.rigid can be
// followed here.
void PhysicsWorld::ApplyMass(PhysicsBody& e) {
    if (!e.Dynamic()) return;
    // Box2D derives mass from density and area; the game sets a mass independent of the size,
    // so keep Box2D's distribution (centre, inertia) and scale it to the RigidBody's mass.
    b2Body& b = *e.body;
    // Starts again from the density-based values, so repeated calls do not scale a scaled result.
    b.ResetMassData();
    b2MassData data;
    b.GetMassData(&data);
    const float mass = e.rigid->mass_;
    if (data.mass > 0.0f) {
        // Inertia grows in step with mass: a density mass of 4 with inertia 2, set to mass 1, gets
        // inertia 0.5.
        data.I *= mass / data.mass;
    } else {
        // Without mass from fixtures there is no distribution to scale; the body still gets its
        // mass, centred on its origin.
        data.I = 0.0f;
        data.center.SetZero();
    }
    data.mass = mass;
    b.SetMassData(&data);
}

void PhysicsWorld::SetActive(PhysicsBody& e, bool active) {
    if (e.active == active) return;
    e.active = active;
    if (!active) {
        // Takes the body out of the broad phase and ends its contacts, but keeps the body and its
        // fixtures for later.
        e.body->SetEnabled(false);
        return;
    }
    // Shown again: come back where the transform now is (it may have been moved while hidden).
    PlaceAtTransform(e, false);
    // Enabled only after it has been placed, so its fixtures enter the broad phase at the new
    // pose. Waking follows, because WakeOverlapping does nothing for a disabled body.
    e.body->SetEnabled(true);
    WakeAfterChange(*e.body);
}

void PhysicsWorld::CreateFixture(PhysicsBody& e, Collider& collider) {
    if (collider.fixture_) return;
    b2CircleShape circle;
    b2PolygonShape box;
    b2Shape* shape = collider.BuildShape(e.syncedScale, circle, box);
    // A shape too small to build leaves fixture_ null; ReshapeFixtures tries again at the next
    // change of scale or shape.
    if (!shape) return;
    b2FixtureDef def;
    def.shape = shape;
    def.density = 1.0f;  // only the distribution counts: ApplyMass sets the total
    def.friction = collider.friction_;
    def.restitution = collider.bounciness_;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider);
    def.isSensor = collider.sensor_ || collider.tapsOnly_;
    // Being a sensor would still report contacts. A mask of 0 matches no category, so Box2D makes
    // no contact for this fixture at all.
    if (collider.tapsOnly_) def.filter.maskBits = 0;
    // Box2D clones the shape, so the buffers on the stack may go when this returns.
    collider.fixture_ = e.body->CreateFixture(&def);
    ApplyMass(e);
}

void PhysicsWorld::DestroyFixture(PhysicsBody& e, Collider& collider) {
    if (!collider.fixture_) return;
    e.body->DestroyFixture(collider.fixture_);  // ends its contacts at once
    collider.fixture_ = nullptr;
    ApplyMass(e);
}

// Rebuilds each enabled collider from syncedScale. A fixture disappears when its shape gets too
// small, for instance in a tween down to nothing, and is created anew when it grows back.
void PhysicsWorld::ReshapeFixtures(PhysicsBody& e) {
    bool reshaped = false;
    for (Collider* c : e.colliders) {
        if (!c->enabled_) continue;
        b2CircleShape circle;
        b2PolygonShape box;
        b2Shape* shape = c->BuildShape(e.syncedScale, circle, box);
        if (!shape) {
            DestroyFixture(e, *c);
            continue;
        }
        if (!c->fixture_) {
            CreateFixture(e, *c);
            continue;
        }
        // Resized in place, so touching pairs stay touching instead of beginning again (a ball
        // growing on the hook must not be caught twice).
        b2Shape* current = c->fixture_->GetShape();
        // The fixture's own type tells which buffer to copy. A collider must therefore build the
        // same kind of shape for life, since the copy writes into the existing object.
        if (current->GetType() == b2Shape::e_circle) {
            static_cast<b2CircleShape&>(*current) = circle;
        } else {
            static_cast<b2PolygonShape&>(*current) = box;
        }
        reshaped = true;
    }
    // Creating and destroying fixtures already update the broad phase and the mass, so only shapes
    // resized in place need the steps below.
    if (!reshaped) return;
    // Same pose again: refreshes the broad-phase boxes to the new shapes.
    e.body->SetTransform(e.body->GetPosition(), e.body->GetAngle());
    ApplyMass(e);
    WakeAfterChange(*e.body);
}

void PhysicsWorld::SetColliderEnabled(Collider& collider, bool enabled) {
    PhysicsBody& e = *collider.body_;
    if (!enabled) {
        // Nothing is woken here, because Box2D wakes the bodies that were pressed against a
        // fixture when it is destroyed.
        DestroyFixture(e, collider);
        return;
    }
    CreateFixture(e, collider);
    WakeAfterChange(*e.body);
}

void PhysicsWorld::ColliderShapeChanged(Collider& collider) {
    ReshapeFixtures(*collider.body_);
}

void PhysicsWorld::ColliderMaterialChanged(Collider& collider) {
    // Without a fixture there is nothing to update; CreateFixture reads the current settings
    // later.
    if (!collider.fixture_) return;
    collider.fixture_->SetFriction(collider.friction_);
    collider.fixture_->SetRestitution(collider.bounciness_);
    collider.fixture_->SetSensor(collider.sensor_ || collider.tapsOnly_);
    // A fresh filter carries Box2D's defaults, so switching taps-only off restores normal
    // collisions.
    b2Filter filter;
    if (collider.tapsOnly_) filter.maskBits = 0;
    collider.fixture_->SetFilterData(filter);  // also re-tests the pairs it touches
    // Touching pairs mix their material once; mix again.
    for (b2ContactEdge* edge = collider.body_->body->GetContactList(); edge; edge = edge->next) {
        // Box2D mixes friction as the root of the product, so 0.4 against 0.9 gives 0.6. The list
        // covers all of the body's contacts; those of its other colliders just get the same values
        // again.
        edge->contact->ResetFriction();
        edge->contact->ResetRestitution();
    }
}

}  // namespace engine
