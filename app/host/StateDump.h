#pragma once

// The --dump-state file: what a run ended with, for tests, bug reports and comparing a replay
// with its recording.
//
//   {
//     "scene": {"name": "MainMenu", "index": 1},
//     "frames": 600,                 frames run
//     "time": 10.0,                  game time in seconds
//     "timeScale": 1,
//     "objects": [                   every active object, roots in creation-slot order, each
//       {"name": "Canvas", "path": "Canvas", "tag": "",      followed by its children
//        "position": [x, y, z], "scale": [x, y, z]},       (world position and scale)
//       {"name": "PlayButtonLabel", "path": "Canvas/PlayButton/PlayButtonLabel", ...,
//        "text": "PLAY",             only on objects with a Text
//        "interactable": true},       only on controls: whether a press reaches them
//       ...],
//     "save": {...},                 the save record, as the save file holds it
//     "preferences": {"LifTim": 0, "LastOpen": "639..."},   the preference store
//     "log": [{"level": "info", "text": "..."}, ...]
//   }
//
// The same run always gives the same text: object order depends only on what the run did.

#include <string>

#include "engine/data/Json.h"

namespace engine {
class Engine;
}

namespace host {

engine::Json BuildStateDump(engine::Engine& engine);

// Writes the dump to path atomically (a reader never sees half a file). False, with error set
// to a line for standard error, when it cannot be written.
bool WriteStateDump(engine::Engine& engine, const std::string& path, std::string* error);

}  // namespace host
