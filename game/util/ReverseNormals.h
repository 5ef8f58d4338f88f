#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Mesh;
}

namespace game {

// Turns its object's mesh inside out when it starts (normals negated, every triangle's winding
// reversed) and hands that mesh to the object's mesh collider, so a backdrop can be seen and
// touched from within.
class ReverseNormals : public engine::Cloneable<ReverseNormals, engine::Behaviour> {
public:
    void Start() override;

    // The inside-out form of a mesh, in place. Applying it twice gives the mesh back.
    static void Reverse(engine::Mesh& mesh);
};

}  // namespace game
