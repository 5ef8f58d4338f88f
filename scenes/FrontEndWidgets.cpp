/*
 * Builds the widgets of the front-end scenes on top of the shared Node and AddImage, adding a text
 * colour and a caption size that the caller can choose. Buttons and notices are an image with a
 * centred text child, and the backdrop is an image with an empty button. Notices and the sound
 * chip's text are created inactive, so other code has to switch them on.
 */
#include "scenes/FrontEndWidgets.h"

#include "engine/ui/Canvas.h"
#include "game/frontend/SoundChip.h"
#include "scenes/Looks.h"

namespace scenes::frontend {

engine::Text& Label(engine::Engine& engine, std::string name, engine::GameObject* parent, engine::Vec3 at,
                    std::string text, engine::Vec2 size, float fontSize, engine::Color color) {
    auto& label = Node(engine, std::move(name), parent, at).AddComponent<engine::Text>();
    label.text = std::move(text);
    label.size = size;
    label.fontSize = fontSize;
    label.color = color;
    return label;
}

engine::Button& MakeButton(engine::Engine& engine, const std::string& name, engine::GameObject* parent,
                           engine::Vec3 at, engine::Vec2 size, std::string caption, engine::Color color,
                           float fontSize) {
    engine::GameObject& object = Node(engine, name, parent, at);
    AddImage(object, size, "button", color);
    auto& button = object.AddComponent<engine::Button>();
    // The label child is made even for an empty caption, unlike in kit::MakeButton, so code can
    // count on finding name + "Label".
    Label(engine, name + "Label", &object, {0, 0, 0}, std::move(caption), size, fontSize);
    return button;
}

engine::GameObject& Backdrop(engine::Engine& engine, std::string name, engine::GameObject* parent) {
    engine::GameObject& object = Node(engine, std::move(name), parent, {0, 0, 0});
    // Twice the reference size in both directions leaves a margin, so a view of another shape than
    // the reference is still covered.
    AddImage(object, {engine::Canvas::kReferenceWidth * 2, engine::Canvas::kReferenceHeight * 2}, "solid",
             kDimColor);
    object.AddComponent<engine::Button>();  // takes the taps; does nothing with them
    return object;
}

engine::GameObject& Notice(engine::Engine& engine, std::string name, engine::GameObject* parent,
                           engine::Vec3 at, engine::Vec2 size, std::string text, engine::Color color) {
    engine::GameObject& object = Node(engine, name, parent, at);
    // The box is no raycast target, so it does not take taps meant for what lies beneath it.
    AddImage(object, size, "panel", color, false);
    // The text area is 60 narrower and 40 lower than the box, a margin of 30 at each side and 20
    // above and below.
    Label(engine, name + "Text", &object, {0, 0, 0}, std::move(text), {size.x - 60, size.y - 40}, 48);
    object.SetActive(false);
    return object;
}

void AddSoundChip(engine::Engine& engine) {
    engine::GameObject& canvas = engine::CreateCanvas(engine, "SoundChipCanvas");
    // The high order draws this canvas over those with a lower one.
    canvas.GetComponent<engine::Canvas>()->sortingOrder = 100;
    // Room for "SOUND ON" at the phone's smallest legible size beside the speaker.
    engine::Text& text = Label(engine, "SoundChip", &canvas, {}, "", {330, 50}, 36);
    text.raycastTarget = false;
    text.look.decoration = ChipDecoration(game::SoundChip::kMutedIcon);
    text.Owner().SetActive(false);
    // The behaviour sits on the canvas, which stays active, while only the text object is switched
    // off.
    canvas.AddComponent<game::SoundChip>().chip = &text;
}

}  // namespace scenes::frontend
