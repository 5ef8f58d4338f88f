/*
 * Flips the facing of a mesh. Start passes the filter's mesh to Reverse, which edits it in place,
 * and then gives the same mesh to the collider; without a filter nothing changes, and without a
 * collider the flip still stands.
 */
#include "game/util/ReverseNormals.h"

#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/MeshCollider.h"
#include "engine/mesh/MeshFilter.h"

namespace game {

void ReverseNormals::Reverse(engine::Mesh& mesh) {
    std::vector<engine::Vec3> normals = mesh.Normals();
    for (engine::Vec3& n : normals) n = n * -1.0f;
    mesh.SetNormals(std::move(normals));
    for (int sub = 0; sub < mesh.SubMeshCount(); ++sub) {
        std::vector<int> triangles = mesh.GetTriangles(sub);
        // Swapping two corners turns (0, 1, 2) into (1, 0, 2), which faces the other way; the
        // bound on i + 2 skips an incomplete last group.
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) std::swap(triangles[i], triangles[i + 1]);
        mesh.SetTriangles(std::move(triangles), sub);
    }
}

void ReverseNormals::Start() {
    auto* filter = gameObject().GetComponent<engine::MeshFilter>();
    if (!filter) {
        Logger().Warning("ReverseNormals on " + Owner().name + ": no mesh filter, the mesh is left as it is");
        return;
    }
    std::shared_ptr<engine::Mesh> mesh = filter->mesh();
    Reverse(*mesh);
    auto* collider = gameObject().GetComponent<engine::MeshCollider>();
    if (!collider) {
        Logger().Warning("ReverseNormals on " + Owner().name + ": no mesh collider to take the mesh");
        return;
    }
    collider->sharedMesh = mesh;
}

}  // namespace game
