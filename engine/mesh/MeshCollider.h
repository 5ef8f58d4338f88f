#pragma once

#include <memory>
#include <utility>

#include "engine/core/Component.h"
#include "engine/mesh/Mesh.h"

namespace engine {

// A collider shaped by a mesh. It keeps the mesh for 3D scenery (an inside-out backdrop); the
// play plane's contacts, taps and particle hits use sphere and box colliders only, so it takes
// no part in the physics world.
class MeshCollider : public Cloneable<MeshCollider, Component> {
public:
    MeshCollider() = default;
    explicit MeshCollider(std::shared_ptr<Mesh> mesh) : sharedMesh(std::move(mesh)) {}

    std::shared_ptr<Mesh> sharedMesh;
    bool enabled = true;
};

}  // namespace engine
