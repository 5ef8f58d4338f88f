#pragma once

// The pieces the front-end scenes (menu, selection screen) are built from: nodes, images,
// labels, buttons bound to a behaviour's operation, and notices.

#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/BuilderKit.h"

namespace scenes::frontend {

inline const engine::Color kPanelColor{0.05f, 0.07f, 0.15f, 0.92f};
inline const engine::Color kDimColor{0.0f, 0.0f, 0.0f, 0.6f};
inline const engine::Color kDialogueColor{0.1f, 0.13f, 0.3f, 1};
inline const engine::Color kButtonColor{0.13f, 0.36f, 0.72f, 1};
inline const engine::Color kPlayColor{0.11f, 0.45f, 0.19f, 1};
inline const engine::Color kQuietColor{0.3f, 0.32f, 0.42f, 1};
inline const engine::Color kWarnColor{0.7f, 0.18f, 0.15f, 1};
inline const engine::Color kGold{1.0f, 0.85f, 0.3f, 1};

// Play at no energy: the notice names every way back to play.
inline constexpr const char* kOutOfEnergyNotice = "OUT OF ENERGY! WAIT, WATCH A VIDEO OR BUY A PACK";

// Named nodes and images are made as in every other scene.
using kit::AddImage;
using kit::Node;

engine::Text& Label(engine::Engine& engine, std::string name, engine::GameObject* parent, engine::Vec3 at,
                    std::string text, engine::Vec2 size, float fontSize,
                    engine::Color color = engine::Color::White());
// A button with a caption child named name + "Label".
engine::Button& MakeButton(engine::Engine& engine, const std::string& name, engine::GameObject* parent,
                           engine::Vec3 at, engine::Vec2 size, std::string caption, engine::Color color,
                           float fontSize = 52);
// A full-screen dimmed layer that takes every tap, so nothing under a dialogue is pressed.
engine::GameObject& Backdrop(engine::Engine& engine, std::string name, engine::GameObject* parent);
// A box with one or two lines of text, hidden until shown.
engine::GameObject& Notice(engine::Engine& engine, std::string name, engine::GameObject* parent,
                           engine::Vec3 at, engine::Vec2 size, std::string text, engine::Color color);

// The sound chip on a canvas of its own over everything (every scene has one): "MUTED" while the
// sound is off, "SOUND ON" for a moment when it comes back.
void AddSoundChip(engine::Engine& engine);

// Binds a click to an operation of a behaviour, for as long as that behaviour lives.
template <class T, class Operation>
void Bind(engine::Button& button, T& behaviour, Operation operation) {
    button.onClick.Add([ref = engine::Ref<T>(behaviour), operation] {
        if (T* b = ref.Get()) operation(*b);
    });
}

}  // namespace scenes::frontend
