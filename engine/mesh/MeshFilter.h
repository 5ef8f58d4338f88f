#pragma once

#include <memory>
#include <utility>

#include "engine/core/Component.h"
#include "engine/mesh/Mesh.h"

namespace engine {

// The mesh an object shows. Meshes are shared between objects (and between copies of an
// object) until one asks for its own through mesh().
class MeshFilter : public Cloneable<MeshFilter, Component> {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> mesh) : sharedMesh(std::move(mesh)) {}
    MeshFilter(const MeshFilter& other) : Cloneable(other), sharedMesh(other.sharedMesh) {}

    std::shared_ptr<Mesh> sharedMesh;

    // This object's own mesh: on first use (or after sharedMesh was replaced) the shared mesh is
    // copied, so changes stay on this object. An empty mesh when there is none.
    std::shared_ptr<Mesh> mesh() {
        if (!own_ || sharedMesh != own_) {
            own_ = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
            sharedMesh = own_;
        }
        return own_;
    }

private:
    std::shared_ptr<Mesh> own_;
};

}  // namespace engine
