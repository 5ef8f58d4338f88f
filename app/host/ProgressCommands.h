#pragma once

#include <ostream>

#include "app/host/CommandLine.h"

namespace host {

// Whether the command line asks for a progress command instead of a game.
bool WantsProgressCommand(const HostOptions& options);

// --export-progress FILE: writes the data folder's progress as a progress file, and prints the
// same progress as a link fragment. --import-progress FILE|LINK [--force]: checks the file or
// link and replaces the data folder's progress with it (the save file, then the progress
// preferences), refusing an import that would lose level, coins or a bought hook unless
// forced. The folder's lock is held throughout, as a running game holds it. One line of what
// was done goes to out; a refusal or error is one line on errors, with nothing changed.
// Returns the exit code (0 done, 2 refused or failed).
int RunProgressCommand(const HostOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace host
