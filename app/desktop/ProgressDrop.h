#pragma once

#include <string>

namespace scenes {
class GameSession;
}

namespace desktop {

// The window's side of the menu's progress panel. A file dropped on the window is read (no
// more than a progress file can be) and offered to the panel, which shows it beside this
// device's progress and replaces nothing without the player's word.
void OfferDroppedFile(scenes::GameSession& session, const std::string& path);

// EXPORT in the window: the progress file written into the data folder (the link printed in
// the log), its path told on the panel. IMPORT has no picker here: the panel says to drop.
void ServeProgressRequests(scenes::GameSession& session);

}  // namespace desktop
