/*
 * Walks a world's active objects, collects their enabled renderers and sorts them into drawing
 * order.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

std::vector<const Renderer*> CollectRenderers(const World& world) {
    struct Entry {
        const Renderer* renderer;
        // Read once while collecting, so the sort need not ask the transform again at every
        // comparison.
        float z;
    };
    std::vector<Entry> entries;
    world.ForEachObject([&entries](GameObject& object) {
        if (!object.ActiveInHierarchy()) return;
        for (const auto& component : object.Components())
            if (const auto* r = dynamic_cast<const Renderer*>(component.get()); r && r->enabled)
                entries.push_back({r, object.transform().Position().z});
    });
    // Stable, so renderers that tie on both keys keep the order in which they were visited. Within
    // one sorting order, z 5 comes before z 2.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.renderer->sortingOrder != b.renderer->sortingOrder)
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        return a.z > b.z;
    });
    std::vector<const Renderer*> result;
    result.reserve(entries.size());
    for (const Entry& e : entries) result.push_back(e.renderer);
    return result;
}

}  // namespace engine
