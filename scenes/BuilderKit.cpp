/*
 * Builds scene objects in layers: Node creates a named object at a local position, the Add
 * functions put one configured component on it, and the larger builders combine the two. Where a
 * function returns something it is a reference to the new piece, so a caller can adjust it
 * further, as FieldImage does with AddImage's image. No state is kept between calls; objects are
 * created through the engine that is passed in. Strings are taken by value and moved along, so
 * each is read before it is handed on.
 */
#include "scenes/BuilderKit.h"

#include <cmath>
#include <utility>

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/frontend/SoundSwitch.h"
#include "scenes/Looks.h"

namespace scenes::kit {

using engine::Color;
using engine::Engine;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// The position is relative to the parent. RoundBody and Wall pass a null parent and give field
// positions directly.
GameObject& Node(Engine& engine, std::string name, GameObject* parent, Vec3 local) {
    GameObject& object = engine.Objects().Create(std::move(name), parent);
    object.transform().localPosition = local;
    return object;
}

engine::Image& AddImage(GameObject& object, Vec2 size, std::string sprite, Color color, bool raycastTarget) {
    auto& image = object.AddComponent<engine::Image>();
    image.size = size;
    // The raised button's art stands on a lip, which its labels ride above.
    image.look.raisedFace = sprite == "button";
    // The move comes after the comparison with "button", because a moved-from string can no longer
    // be relied on to hold the sprite's name.
    image.sprite = std::move(sprite);
    image.color = color;
    image.raycastTarget = raycastTarget;
    return image;
}

engine::Image& FieldImage(GameObject& object, Vec2 size, std::string sprite, Color color,
                          bool raycastTarget) {
    engine::Image& image = AddImage(object, size, std::move(sprite), color, raycastTarget);
    image.realTimeTweens = false;
    return image;
}

engine::Text& AddText(GameObject& object, std::string text, Vec2 size, float fontSize) {
    auto& label = object.AddComponent<engine::Text>();
    label.text = std::move(text);
    label.size = size;
    label.fontSize = fontSize;
    return label;
}

engine::Text& Label(Engine& engine, std::string name, GameObject* parent, Vec3 at, std::string text,
                    Vec2 size, float fontSize) {
    return AddText(Node(engine, std::move(name), parent, at), std::move(text), size, fontSize);
}

engine::Button& MakeButton(Engine& engine, const std::string& name, GameObject* parent, Vec3 at, Vec2 size,
                           std::string caption, Color color) {
    GameObject& object = Node(engine, name, parent, at);
    AddImage(object, size, "button", color);
    auto& button = object.AddComponent<engine::Button>();
    // An empty caption makes no label child. SoundControl depends on this, since its face carries
    // an icon instead of text.
    if (!caption.empty()) Label(engine, name + "Label", &object, {0, 0, 0}, std::move(caption), size, 40);
    return button;
}

engine::Button& SoundControl(Engine& engine, GameObject* parent, Vec3 at) {
    engine::Button& button =
        MakeButton(engine, "SoundButton", parent, at, {kSoundControlSize, kSoundControlSize}, "", kButtonColor);
    GameObject& object = button.Owner();
    auto& sound = object.AddComponent<game::SoundSwitch>();
    // MakeButton put this image on the same object as the button, so the icon and the switch work
    // on the button's own face.
    engine::Image* face = object.GetComponent<engine::Image>();
    if (face) {
        face->look.decoration = IconOnFaceDecoration(game::SoundSwitch::kOnIcon);
        sound.face = face;
    }
    // Bind holds a Ref to the switch, so a click after the switch is gone does nothing.
    Bind(button.onClick, sound, &game::SoundSwitch::Press);
    button.key = engine::Key::M;
    return button;
}

engine::Renderer& AddShape(GameObject& object, engine::RenderShape shape, Color color, std::string material,
                           int sortingOrder) {
    auto& renderer = object.AddComponent<engine::Renderer>();
    renderer.shape = shape;
    // A unit size lets the object's scale decide how large the shape appears; SolidWall leaves the
    // scale alone and sets a size instead.
    renderer.size = {1, 1};
    renderer.material = engine::Material{std::move(material), color};
    renderer.sortingOrder = sortingOrder;
    return renderer;
}

GameObject& RoundBody(Engine& engine, std::string name, std::string tag, Vec3 at, Vec3 scale, Color color,
                      bool kinematic, bool colliderOn) {
    GameObject& object = Node(engine, std::move(name), nullptr, at);
    object.tag = std::move(tag);
    object.transform().localScale = scale;
    auto& body = object.AddComponent<engine::RigidBody>();
    body.SetMass(kBallMass);
    // Without rotation a body slides but never rolls, which is why flat tops need the frictionless
    // roofs of SlopedRoof.
    body.SetFreezeRotation(true);
    body.SetKinematic(kinematic);
    // The radius is half of AddShape's 1 by 1 size, so the collider and the drawn circle match at
    // the same scale.
    auto& collider = object.AddComponent<engine::SphereCollider>(0.5f);
    collider.SetBounciness(kBallBounce);
    collider.SetFriction(0.2f);
    collider.SetEnabled(colliderOn);
    // The material is named after the object; `object.name` is read because `name` was moved into
    // Node above.
    AddShape(object, engine::RenderShape::Circle, color, object.name);
    return object;
}

engine::Renderer& ShapeOf(GameObject& object) {
    if (auto* renderer = object.GetComponent<engine::Renderer>()) return *renderer;
    // An object without a renderer gets a default one here, so the returned reference is valid but
    // the call can change the object.
    return object.AddComponent<engine::Renderer>();
}

GameObject& SolidWall(Engine& engine, std::string name, std::string tag, Vec3 at, Vec2 size) {
    GameObject& object = Wall(engine, std::move(name), std::move(tag), at, size);
    // The picture takes the same size as the box collider, so what the player sees is what stops a
    // ball.
    Picture(AddShape(object, engine::RenderShape::Rectangle, {1, 1, 1, 0.9f}, "wall"), "wall").size = size;
    return object;
}

GameObject& Wall(Engine& engine, std::string name, std::string tag, Vec3 at, Vec2 size) {
    GameObject& object = Node(engine, std::move(name), nullptr, at);
    object.tag = std::move(tag);
    object.AddComponent<engine::BoxCollider>(size);
    return object;
}

void FieldBounds(Engine& engine) {
    constexpr float kBoundX = 3.05f;
    constexpr float kThickness = 0.5f;
    constexpr float kLowest = -5.5f;   // down to the bottom wall
    constexpr float kHighest = 10.5f;  // above every waiting place and drop point
    // The height is 10.5 + 5.5 = 16 and the middle 2.5. The side boxes are centred on x = -3.05
    // and 3.05, so with half a thickness of 0.25 their inner faces lie at -2.8 and 2.8. The
    // ceiling spans y 10 to 10.5 and is 6.6 wide, reaching the outer faces of both sides and
    // leaving no gap at the corners.
    const float height = kHighest - kLowest;
    const float middle = (kHighest + kLowest) / 2;
    Wall(engine, "LeftBound", "", {-kBoundX, middle, kFieldZ}, {kThickness, height});
    Wall(engine, "RightBound", "", {kBoundX, middle, kFieldZ}, {kThickness, height});
    Wall(engine, "FieldCeiling", "", {0, kHighest - kThickness / 2, kFieldZ},
         {2 * kBoundX + kThickness, kThickness});
}

void SlopedRoof(Engine& engine, std::string name, GameObject& parent, Vec2 low, Vec2 high) {
    const Vec2 span = high - low;
    // From {-18, 210} to {34, 262} the span is {52, 52}: 45 degrees, about 73.5 long, centred on
    // {8, 236}. A `high` to the left of `low` gives an angle above 90 degrees, which suits a box
    // since half a turn leaves it unchanged.
    const float degrees = std::atan2(span.y, span.x) * 180.0f / 3.14159265f;
    GameObject& roof =
        Node(engine, std::move(name), &parent, {(low.x + high.x) / 2, (low.y + high.y) / 2, 0});
    roof.transform().localEulerAngles = {0, 0, degrees};
    auto& collider = roof.AddComponent<engine::BoxCollider>(Vec2{span.Length(), 6});
    collider.SetFriction(0);
}

engine::ParticleEmitter& Emitter(GameObject& object, Vec2 direction, float speed, float spread, float rate,
                                 float lifetime, Vec2 shape, engine::ParticleColor color,
                                 engine::ParticleLook look) {
    // The settings replace the component's defaults; Play is not called here.
    auto& emitter = object.AddComponent<engine::ParticleEmitter>();
    emitter.direction = direction;
    emitter.startSpeed = speed;
    emitter.spreadAngle = spread;
    emitter.emissionRate = rate;
    emitter.lifetime = lifetime;
    emitter.shapeSize = shape;
    emitter.color = color;
    emitter.look = look;
    return emitter;
}

}  // namespace scenes::kit
