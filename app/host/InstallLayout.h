#pragma once

// Where the game finds the files it loads at run time. Everything is looked up relative to
// the running executable, so an installed prefix works wherever it is put (and can be moved
// whole), and the build tree, which keeps the module beside the executable, works as well.

#include <string>
#include <vector>

namespace host {

inline constexpr const char* kDesktopModuleFile = "libhookfall_desktop.so";

// The folder of the running executable, ending in '/'; empty when it cannot be told.
std::string ExecutableDir();

// The places the desktop module may be, most likely first: beside the executable (the build
// tree), then the module folder of the installed layout.
std::vector<std::string> DesktopModuleCandidates(const std::string& exeDir);

}  // namespace host
