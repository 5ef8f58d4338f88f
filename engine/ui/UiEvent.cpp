#include "engine/ui/UiEvent.h"

#include <algorithm>

namespace engine {

ListenerId UiEvent::Add(Listener listener) {
    if (!listener) return 0;
    ListenerId id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

bool UiEvent::Remove(ListenerId id) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == listeners_.end()) return false;
    listeners_.erase(it);
    return true;
}

void UiEvent::Invoke() const {
    // A copy, so a listener that changes the list (or destroys the list's owner) is safe.
    std::vector<Entry> snapshot = listeners_;
    for (const Entry& e : snapshot) e.fn();
}

}  // namespace engine
