#include "scenes/FieldRig.h"

#include "engine/physics/Collider.h"
#include "engine/render/Color.h"
#include "scenes/BuilderKit.h"

namespace scenes::kit {

namespace {

using engine::Color;
using engine::Engine;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

constexpr Vec3 kHookTarget{135, -385, 0};    // lowered: the head in the middle of the fall lanes
constexpr Vec3 kHookOriginal{365, -175, 0};  // raised: tucked up towards the right edge
constexpr float kHookHeadRadius = 90;
constexpr float kPushRodLength = 330;
constexpr Vec3 kPushOriginal{-kPushRodLength, 0, 0};  // the rod drawn back behind its body
constexpr Vec3 kPushTarget{0, 0, 0};                  // the rod out across the left lanes

}  // namespace

FieldBars MakeFieldBars(Engine& engine, GameObject& canvas, Vec3 sidebarAt, Vec3 pushbarAt,
                        HeadColliders heads) {
    const bool switched = heads == HeadColliders::SwitchedByControls;
    GameObject& sidebar = Node(engine, "SideBar", &canvas, sidebarAt);
    FieldImage(sidebar, {36, 420}, "sidebar", {0.6f, 0.6f, 0.7f, 1}, false);
    sidebar.AddComponent<engine::BoxCollider>(Vec2{36, 420}).SetBounciness(0.4f);

    GameObject& pushbar = Node(engine, "PushBar", &canvas, pushbarAt);
    FieldImage(pushbar, {70, 170}, "pushbar", {0.6f, 0.6f, 0.7f, 1}, false);
    pushbar.AddComponent<engine::BoxCollider>(Vec2{70, 170});
    // The rod slides out of its body to the right; its whole length pushes, so a ball anywhere
    // over the left lanes is shoved towards the hook.
    GameObject& pushRod = Node(engine, "PushRod", &pushbar, kPushOriginal);
    GameObject& pushArm = Node(engine, "PushArm", &pushRod, {kPushRodLength / 2, 0, 0});
    FieldImage(pushArm, {kPushRodLength, 24}, "pushrod", {0.75f, 0.75f, 0.8f, 1}, false);
    GameObject& pushHead = Node(engine, "PushHead", &pushArm, {});
    pushHead.tag = "pushbar";
    pushHead.AddComponent<engine::BoxCollider>(Vec2{kPushRodLength, 40}).SetEnabled(!switched);
    GameObject& pushOriginal = Node(engine, "PushOriginal", &pushbar, kPushOriginal);
    GameObject& pushTarget = Node(engine, "PushTarget", &pushbar, kPushTarget);

    // Balls cannot roll, so a flat bar top beside a bound would hold one for good: each bar
    // wears a smooth roof sloping into the field, from the bound down to the bar's inner edge.
    SlopedRoof(engine, "SideBarRoof", sidebar, {-18, 210}, {34, 262});
    SlopedRoof(engine, "PushBarRoof", pushbar, {35, 85}, {-34, 137});
    return {sidebar, pushbar, pushRod, pushOriginal, pushTarget};
}

FieldHook MakeFieldHook(Engine& engine, GameObject& canvas, HeadColliders heads) {
    GameObject& hookTarget = Node(engine, "HookTarget", &canvas, kHookTarget);
    GameObject& hookOriginal = Node(engine, "HookOriginal", &canvas, kHookOriginal);
    GameObject& hook = Node(engine, "Hook", &canvas, kHookOriginal);
    GameObject& hookArm = Node(engine, "HookArm", &hook, {230, 0, 0});
    FieldImage(hookArm, {400, 16}, "hookarm", {0.7f, 0.7f, 0.75f, 1}, false);
    // The head: the sphere that catches and the image that shows the damage.
    GameObject& hookRound = Node(engine, "HookRound", &hook, {});
    hookRound.tag = "hook";
    FieldImage(hookRound, {2 * kHookHeadRadius, 2 * kHookHeadRadius}, "hook", Color::White(), false);
    hookRound.AddComponent<engine::SphereCollider>(kHookHeadRadius)
        .SetEnabled(heads == HeadColliders::AlwaysOn);
    GameObject& ballSeat = Node(engine, "BallSeat", &hookRound, {0, -20, 0});
    return {hookTarget, hookOriginal, hook, hookRound, ballSeat};
}

GameObject& MakeNet(Engine& engine, GameObject& canvas) {
    // The net's places (in at -686, out at -1484) are points of this frame, which lifts them
    // above the hold controls: at the canvas's own -686 the controls covered the net and the
    // balls it holds.
    GameObject& frame = Node(engine, "NetFrame", &canvas, {0, kNetLift, 0});
    GameObject& net = Node(engine, "Net", &frame, {0, -1484, 0});
    net.tag = "net";
    FieldImage(net, {900, 50}, "net", {0.9f, 0.9f, 0.9f, 0.8f}, false);
    net.AddComponent<engine::BoxCollider>(Vec2{900, 50}).SetEnabled(false);
    return net;
}

}  // namespace scenes::kit
