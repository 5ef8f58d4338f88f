/*
 * Holds vertices, normals and triangle lists that are kept consistent with each other. Each setter
 * checks its whole input against what is stored before it moves anything in, so vertices have to
 * be set before the normals and triangles that depend on them.
 */
#include "engine/mesh/Mesh.h"

#include <utility>

namespace engine {

// Takes the count as a parameter so that SetVertices can test the stored triangles against a list
// it has not accepted yet.
bool Mesh::IndicesFit(const std::vector<int>& triangles, std::size_t vertexCount) const {
    for (int index : triangles)
        if (index < 0 || static_cast<std::size_t>(index) >= vertexCount) return false;
    return true;
}

bool Mesh::SetVertices(std::vector<Vec3> vertices) {
    for (const auto& triangles : subMeshes_)
        if (!IndicesFit(triangles, vertices.size())) return false;
    // To change the number of vertices while normals are set, clear the normals first.
    if (!normals_.empty() && normals_.size() != vertices.size()) return false;
    vertices_ = std::move(vertices);
    return true;
}

bool Mesh::SetNormals(std::vector<Vec3> normals) {
    if (!normals.empty() && normals.size() != vertices_.size()) return false;
    normals_ = std::move(normals);
    return true;
}

bool Mesh::SetSubMeshCount(int count) {
    if (count < 0) return false;
    subMeshes_.resize(static_cast<std::size_t>(count));
    return true;
}

std::vector<int> Mesh::GetTriangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= SubMeshCount()) return {};
    return subMeshes_[static_cast<std::size_t>(subMesh)];
}

bool Mesh::SetTriangles(std::vector<int> triangles, int subMesh) {
    if (subMesh < 0 || subMesh >= SubMeshCount()) return false;
    if (triangles.size() % 3 != 0 || !IndicesFit(triangles, vertices_.size())) return false;
    subMeshes_[static_cast<std::size_t>(subMesh)] = std::move(triangles);
    return true;
}

Mesh Mesh::Cube(float size) {
    const float h = 0.5f * size;
    struct Face {
        Vec3 normal, u, v;  // u x v = normal, so corners in u-v order wind counter-clockwise
    };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<int> triangles;
    for (const Face& f : faces) {
        const int base = static_cast<int>(vertices.size());
        const Vec3 c = f.normal * h;
        // For size 1 the first face has its centre at (0.5, 0, 0), and its corners run (0.5, -0.5,
        // -0.5), (0.5, 0.5, -0.5), (0.5, 0.5, 0.5), (0.5, -0.5, 0.5).
        vertices.push_back(c - f.u * h - f.v * h);
        vertices.push_back(c + f.u * h - f.v * h);
        vertices.push_back(c + f.u * h + f.v * h);
        vertices.push_back(c - f.u * h + f.v * h);
        for (int i = 0; i < 4; ++i) normals.push_back(f.normal);
        // Two triangles share the diagonal from corner 0 to corner 2; the second face has base 4
        // and adds 4, 5, 6, 4, 6, 7.
        for (int i : {0, 1, 2, 0, 2, 3}) triangles.push_back(base + i);
    }
    Mesh mesh;
    mesh.SetVertices(std::move(vertices));
    mesh.SetNormals(std::move(normals));
    mesh.SetTriangles(std::move(triangles), 0);
    return mesh;
}

}  // namespace engine
