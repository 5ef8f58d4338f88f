#include "scenes/MainMenuSceneBuilder.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/state/SaveData.h"
#include "scenes/GameSession.h"

namespace scenes {

void BuildMainMenuScene(engine::Engine& engine) {
    engine::GameObject& camera = engine.Objects().Create("Main Camera");
    camera.transform().localPosition = {0, 0, -10};
    camera.AddComponent<engine::Camera>();
    engine.Time().timeScale = 1;

    engine::GameObject& canvas = engine::CreateCanvas(engine, "Canvas");
    engine::GameObject& title = engine.Objects().Create("Title", &canvas);
    title.transform().localPosition = {0, 420, 0};
    auto& titleText = title.AddComponent<engine::Text>();
    titleText.text = "HOOKFALL";
    titleText.size = {900, 200};
    titleText.fontSize = 140;
    titleText.color = {1.0f, 0.85f, 0.3f, 1};
    engine::GameObject& tagline = engine.Objects().Create("Tagline", &canvas);
    tagline.transform().localPosition = {0, 270, 0};
    auto& taglineText = tagline.AddComponent<engine::Text>();
    taglineText.text = "Catch the falling balls with your hook";
    taglineText.size = {900, 80};
    taglineText.fontSize = 44;
    engine::GameObject& play = engine.Objects().Create("PlayButton", &canvas);
    auto& image = play.AddComponent<engine::Image>();
    image.size = {420, 160};
    image.sprite = "button";
    image.color = {0.18f, 0.45f, 0.85f, 1};
    auto& button = play.AddComponent<engine::Button>();
    button.key = engine::Key::Return;
    engine::GameObject& caption = engine.Objects().Create("PlayButtonLabel", &play);
    auto& text = caption.AddComponent<engine::Text>();
    text.text = "PLAY";
    text.size = {420, 160};
    text.fontSize = 56;

    // A lost game spends the energy; the menu only refuses to start without any.
    button.onClick.Add([&engine] {
        if (game::SaveData::Instance.Energy >= 1) engine.Scenes().Load(kPlaySceneIndex);
    });
}

}  // namespace scenes
