/*
 * Turns the field's layout constants into slides along a single axis, with the target's other
 * components left at 0 because the named axis alone counts, and keeps no state of its own between
 * calls.
 */
#include "game/field/FieldMechanics.h"

#include "engine/physics/PhysicsWorld.h"
#include "game/util/ObjectMoves.h"

namespace game::field {

using engine::TweenAxis::X;
using engine::TweenAxis::Y;

// SetGravity takes the whole vector, so the current x is read back and passed on.
void SetGravityY(engine::Engine& engine, float y) {
    auto& physics = engine.Service<engine::PhysicsWorld>();
    physics.SetGravity({physics.Gravity().x, y});
}

// Both bars share barSeconds while the gun has its own time; the way back uses one time for all
// three.
void SlideIntoGunMode(engine::Engine& engine, const engine::ObjectRef& sidebar,
                      const engine::ObjectRef& pushbar, const engine::ObjectRef& gun, float barSeconds,
                      float gunSeconds) {
    MoveLocal(engine, sidebar, {kSideBarOutX, 0, 0}, X, barSeconds);
    MoveLocal(engine, pushbar, {kPushBarOutX, 0, 0}, X, barSeconds);
    MoveLocal(engine, gun, {kGunInX, 0, 0}, X, gunSeconds);
}

void SlideOutOfGunMode(engine::Engine& engine, const engine::ObjectRef& sidebar,
                       const engine::ObjectRef& pushbar, const engine::ObjectRef& gun, float seconds) {
    MoveLocal(engine, sidebar, {kSideBarInX, 0, 0}, X, seconds);
    MoveLocal(engine, pushbar, {kPushBarInX, 0, 0}, X, seconds);
    MoveLocal(engine, gun, {kGunOutX, 0, 0}, X, seconds);
}

void SlideNet(engine::Engine& engine, const engine::ObjectRef& net, bool in, float seconds) {
    MoveLocal(engine, net, {0, in ? kNetInY : kNetOutY, 0}, Y, seconds);
}

}  // namespace game::field
