#pragma once

// Small pieces the scene builders share: named nodes, images, labels, buttons, round bodies,
// walls, sloped roofs and particle emitters, and binding a control to a behaviour's operation.

#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"
#include "engine/input/Key.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/Color.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace scenes::kit {

// Field objects sit on this plane; the canvas root is nearer the camera.
inline constexpr float kFieldZ = 100.0f;
// The ball's mass sets how far the push bar's fixed force shoves it.
inline constexpr float kBallMass = 2.5f;
inline constexpr float kBallBounce = 0.3f;
inline constexpr float kGravityY = -5.0f;

inline const engine::Color kPanelColor{0.05f, 0.07f, 0.15f, 0.85f};
inline const engine::Color kButtonColor{0.13f, 0.36f, 0.72f, 1};
// A tool's face is light and its ink dark, so a tool out of use (dimmed to a dark face with light
// ink) differs in lightness, not in hue alone.
inline const engine::Color kToolColor{0.3f, 0.68f, 0.4f, 1};
inline const engine::Color kToolInk{0.02f, 0.09f, 0.04f, 1};
// The ribbon of good news (a purchase, a repair): deep enough for white ink.
inline const engine::Color kGoodNewsRibbon{0.07f, 0.4f, 0.2f, 0.94f};

engine::GameObject& Node(engine::Engine& engine, std::string name, engine::GameObject* parent,
                         engine::Vec3 local);

engine::Image& AddImage(engine::GameObject& object, engine::Vec2 size, std::string sprite,
                        engine::Color color = engine::Color::White(), bool raycastTarget = true);
// An image of the play field: drawn with the UI, but it moves in game time with the field.
engine::Image& FieldImage(engine::GameObject& object, engine::Vec2 size, std::string sprite,
                          engine::Color color, bool raycastTarget);
engine::Text& AddText(engine::GameObject& object, std::string text, engine::Vec2 size, float fontSize);
engine::Text& Label(engine::Engine& engine, std::string name, engine::GameObject* parent, engine::Vec3 at,
                    std::string text, engine::Vec2 size = {400, 70}, float fontSize = 44);
engine::Button& MakeButton(engine::Engine& engine, const std::string& name, engine::GameObject* parent,
                           engine::Vec3 at, engine::Vec2 size, std::string caption,
                           engine::Color color = kButtonColor);

// The speaker control (mute and unmute), square and large enough for a thumb, named
// "SoundButton"; its face shows the sound's state.
engine::Button& SoundControl(engine::Engine& engine, engine::GameObject* parent, engine::Vec3 at);
inline constexpr float kSoundControlSize = 150;  // canvas units: 100 px of the 720-px-wide view

engine::Renderer& AddShape(engine::GameObject& object, engine::RenderShape shape, engine::Color color,
                           std::string material, int sortingOrder = 0);
// A round field body: a ball, the special ball or a hazard template.
engine::GameObject& RoundBody(engine::Engine& engine, std::string name, std::string tag, engine::Vec3 at,
                              engine::Vec3 scale, engine::Color color, bool kinematic, bool colliderOn);
// The renderer a RoundBody (or AddShape) gave the object.
engine::Renderer& ShapeOf(engine::GameObject& object);
// A body-less box: walls and bounds of the field.
engine::GameObject& Wall(engine::Engine& engine, std::string name, std::string tag, engine::Vec3 at,
                         engine::Vec2 size);
// A wall that shows: its box painted as a wall.
engine::GameObject& SolidWall(engine::Engine& engine, std::string name, std::string tag, engine::Vec3 at,
                              engine::Vec2 size);
// The field's side bounds and its ceiling, high above the view: a ball shoved or blown upwards
// while gravity is weak comes back down into the field instead of falling past the walls for
// good (which would leave a level that can neither end nor be lost).
void FieldBounds(engine::Engine& engine);
// A thin frictionless box from `low` to `high` (local units of the parent), so a ball that
// cannot roll slides off a bar's top instead of resting on it.
void SlopedRoof(engine::Engine& engine, std::string name, engine::GameObject& parent, engine::Vec2 low,
                engine::Vec2 high);
engine::ParticleEmitter& Emitter(engine::GameObject& object, engine::Vec2 direction, float speed,
                                 float spread, float rate, float lifetime, engine::Vec2 shape,
                                 engine::ParticleColor color, engine::ParticleLook look);

// A control held down (hook, push): a button with its highlight child, which the behaviour
// slides open while the control is held, and its key. Returns the highlight.
template <class B>
engine::GameObject& HoldControl(engine::Engine& engine, const std::string& name,
                                const std::string& highlightName, engine::GameObject& canvas, engine::Vec3 at,
                                engine::Vec2 size, std::string caption, engine::Key key, B& behaviour,
                                void (B::*down)(), void (B::*up)());

// Calls the operation on the behaviour while it lives.
template <class B>
void Bind(engine::UiEvent& event, B& behaviour, void (B::*operation)()) {
    event.Add([ref = engine::Ref<B>(behaviour), operation] {
        if (B* b = ref.Get()) (b->*operation)();
    });
}

template <class B>
engine::GameObject& HoldControl(engine::Engine& engine, const std::string& name,
                                const std::string& highlightName, engine::GameObject& canvas, engine::Vec3 at,
                                engine::Vec2 size, std::string caption, engine::Key key, B& behaviour,
                                void (B::*down)(), void (B::*up)()) {
    engine::Button& button = MakeButton(engine, name, &canvas, at, size, std::move(caption));
    engine::GameObject& highlight = Node(engine, highlightName, &button.Owner(), {});
    AddImage(highlight, size, "highlight", {1, 1, 1, 0.35f});
    highlight.transform().localScale = {0, 1, 1};
    button.key = key;
    Bind(button.onPointerDown, behaviour, down);
    Bind(button.onPointerUp, behaviour, up);
    return highlight;
}

}  // namespace scenes::kit
