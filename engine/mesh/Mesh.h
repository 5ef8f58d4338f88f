#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Vertex data with one or more sub-meshes of triangles (three vertex indices each). Front faces
// wind counter-clockwise seen from the side their normals point to.
class Mesh {
public:
    Mesh() : subMeshes_(1) {}

    const std::vector<Vec3>& Vertices() const { return vertices_; }
    // False (and nothing changed) when a triangle would refer past the new vertex list, or a
    // normal list of another length is already set and not empty.
    bool SetVertices(std::vector<Vec3> vertices);

    const std::vector<Vec3>& Normals() const { return normals_; }
    // One normal per vertex, or none; false (and nothing changed) otherwise.
    bool SetNormals(std::vector<Vec3> normals);

    int SubMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // New sub-meshes start empty; dropped ones lose their triangles. False for a negative count.
    bool SetSubMeshCount(int count);

    // A copy of the sub-mesh's indices; empty for a sub-mesh that does not exist.
    std::vector<int> GetTriangles(int subMesh) const;
    // False (and nothing changed) for a missing sub-mesh, a length that is not a multiple of 3 or
    // an index outside the vertex list.
    bool SetTriangles(std::vector<int> triangles, int subMesh);

    bool operator==(const Mesh&) const = default;

    // An axis-aligned cube centred on the origin, four vertices per face with face normals
    // pointing outwards, one sub-mesh.
    static Mesh Cube(float size = 1.0f);

private:
    bool IndicesFit(const std::vector<int>& triangles, std::size_t vertexCount) const;

    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<std::vector<int>> subMeshes_;
};

}  // namespace engine
