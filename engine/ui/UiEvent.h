#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

using ListenerId = std::uint64_t;

// A list of listeners without arguments, bound by scene builders (button.onClick.Add(fn)).
// Copying an object copies its listeners, as a copied button does the same thing.
class UiEvent {
public:
    using Listener = std::function<void()>;

    // Returns an id for Remove; an empty function is ignored (id 0).
    ListenerId Add(Listener listener);
    bool Remove(ListenerId id);
    void Clear() { listeners_.clear(); }
    std::size_t Count() const { return listeners_.size(); }

    // Calls every listener in the order added. A listener may add or remove listeners: the
    // call works on the list as it stood when it began.
    void Invoke() const;

private:
    struct Entry {
        ListenerId id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    ListenerId nextId_ = 1;
};

}  // namespace engine
