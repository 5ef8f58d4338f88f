/*
 * Turns a running engine into one JSON object and writes it out as text. WriteStateDump calls
 * BuildStateDump, which reads the scene and clock, walks the object trees through AddObject, then
 * adds the save, preferences, sound, run and log sections. AddObject appends to one flat array
 * that it passes down its own recursion, so the tree survives only in each entry's path and in the
 * order of entries.
 */
#include "app/host/StateDump.h"

#include "engine/audio/AudioService.h"
#include <optional>

#include "engine/core/Engine.h"
#include "engine/platform/OutputFile.h"
#include "engine/services/PreferenceService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/ViewLayout.h"
#include "game/run/RunService.h"
#include "game/state/SaveData.h"

namespace host {

namespace {

// The order is left, top, right, bottom, and a reader of the dump can tell the edges apart only by
// position.
engine::Json Rect(const engine::ViewRect& r) {
    return engine::Json::array({engine::JsonFromFloat(r.left), engine::JsonFromFloat(r.top),
                                engine::JsonFromFloat(r.right), engine::JsonFromFloat(r.bottom)});
}

engine::Json Vector(engine::Vec3 v) {
    return engine::Json::array(
        {engine::JsonFromFloat(v.x), engine::JsonFromFloat(v.y), engine::JsonFromFloat(v.z)});
}

// Depth first from a root, in child order; a hidden object hides its whole subtree.
void AddObject(const engine::CameraView& view, const engine::ViewRect& free, const engine::GameObject& object,
               const std::string& parentPath, engine::Json& objects) {
    // An object waiting to be destroyed is left out with its children, even while the engine still
    // holds it.
    if (!object.ActiveInHierarchy() || object.PendingDestroy()) return;
    // A root's path is its bare name; a child "PlayButton" under "Canvas" gets
    // "Canvas/PlayButton". Siblings with the same name share a path, so it is not a unique key.
    const std::string path = parentPath.empty() ? object.name : parentPath + "/" + object.name;
    engine::Json entry = engine::Json::object();
    entry["name"] = object.name;
    entry["path"] = path;
    entry["tag"] = object.tag;
    entry["position"] = Vector(object.transform().Position());
    entry["scale"] = Vector(object.transform().LossyScale());
    if (const auto* text = object.GetComponent<engine::Text>()) entry["text"] = text->text;
    // The key is absent on objects without a Button, so false means a control that is switched
    // off, not a missing one.
    if (const auto* button = object.GetComponent<engine::Button>())
        entry["interactable"] = button->enabled && button->interactable;
    // Where it is drawn in the 720 x 1280 view, so a layout can be checked from the dump alone.
    if (std::optional<engine::LaidOut> laid = engine::LayOut(view, object, free)) {
        entry["rect"] = Rect(laid->rect);
        entry["shown"] = laid->shown;
        if (object.GetComponent<engine::Text>()) entry["fontSize"] = engine::JsonFromFloat(laid->fontSize);
    } else if (object.GetComponent<engine::Button>()) {
        // A button that LayOut gives no result for still gets a rect from ControlRect, if there is
        // one. Otherwise the entry has neither "rect" nor "shown".
        if (std::optional<engine::ViewRect> hit = engine::ControlRect(view, object)) {
            entry["rect"] = Rect(*hit);
            entry["shown"] = true;
        }
    }
    // The entry goes in before the recursion, so a parent precedes its children. It is moved from
    // here, which is why the children take the separate path string.
    objects.push_back(std::move(entry));
    for (const engine::Transform* child : object.transform().Children())
        AddObject(view, free, child->Owner(), path, objects);
}

}  // namespace

engine::Json BuildStateDump(engine::Engine& engine) {
    engine::Json dump = engine::Json::object();
    dump["scene"] = {{"name", engine.Scenes().CurrentName()}, {"index", engine.Scenes().CurrentIndex()}};
    dump["frames"] = engine.Time().FrameCount();
    dump["time"] = engine.Time().Time();
    dump["timeScale"] = engine::JsonFromFloat(engine.Time().timeScale);

    // Slot order is fixed by the sequence of creations and destroys, so it repeats with the run.
    engine::Json objects = engine::Json::array();
    const engine::CameraView view = engine::DesignView(engine);
    const engine::ViewRect free = engine::FreeView(engine);
    // The loop also meets child objects; starting only from those without a parent keeps a child
    // from being listed twice.
    engine.Objects().ForEachObject([&objects, &view, &free](const engine::GameObject& object) {
        if (!object.transform().Parent()) AddObject(view, free, object, "", objects);
    });
    dump["objects"] = std::move(objects);

    // The save record comes from a process-wide instance, not from the engine passed in.
    dump["save"] = game::SaveData::Instance.ToJson();
    dump["preferences"] = engine.Service<engine::PreferenceService>().Store().Values();
    // Without an audio service the dump says false, the same as for sound that is on.
    const auto* audio = engine.FindService<engine::AudioService>();
    dump["muted"] = audio && audio->Muted();
    // The last run link SHARE made (empty before any), and the run being watched, if one is.
    const auto* runs = engine.FindService<game::RunService>();
    dump["runLink"] = runs ? runs->LastLink() : "";
    // "watchedRun" is left out altogether when no run is watched.
    if (const game::Run* watched = runs ? runs->Watched() : nullptr)
        dump["watchedRun"] = {{"player", watched->player},
                              {"frame", runs->WatchedFrame()},
                              {"ended", runs->WatchEnded()},
                              {"diverged", runs->Diverged()}};

    engine::Json log = engine::Json::array();
    // Any level other than Warning is written as "info".
    for (const engine::LogLine& line : engine.Logger().Lines())
        log.push_back(
            {{"level", line.level == engine::LogLevel::Warning ? "warning" : "info"}, {"text", line.text}});
    dump["log"] = std::move(log);
    return dump;
}

bool WriteStateDump(engine::Engine& engine, const std::string& path, std::string* error) {
    std::string cause;
    if (engine::platform::WriteOutputFile(path, engine::DumpJson(BuildStateDump(engine)) + "\n", &cause))
        return true;
    // The cause reaches the caller only through error; with a null pointer just the false result
    // remains.
    if (error) *error = "hookfall: cannot write the state dump " + path + ": " + cause;
    return false;
}

}  // namespace host
