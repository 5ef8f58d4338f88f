/*
 * Checks the mesh type and how objects share or own meshes through their filter and collider. The
 * central case turns an object inside out the way a scene would: it takes the object's own copy
 * from the filter, flips normals and triangle order, and hands the same mesh to the collider.
 * Tests then compare whole meshes by value with a fresh cube, and pointers where sharing is the
 * point. The remaining tests cover sub-meshes and the setters, which return false and leave the
 * mesh as it was when given bad data.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/MeshCollider.h"
#include "engine/mesh/MeshFilter.h"
#include "tests/support/Must.h"

using namespace engine;

namespace {

// The operand order sets the sign that Winding relies on: x cross y gives +z, and y cross x gives
// -z.
Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// +1 when every triangle winds counter-clockwise about its first vertex's normal, -1 when every
// one winds the other way, 0 when mixed.
int Winding(const Mesh& mesh, int subMesh) {
    const auto& v = mesh.Vertices();
    const auto& n = mesh.Normals();
    const std::vector<int> t = mesh.GetTriangles(subMesh);
    int positive = 0;
    int negative = 0;
    // Steps over whole triangles only; one or two indices left at the end would be ignored and not
    // read past.
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        // For corners (0,0,0), (1,0,0), (0,1,0) with normal (0,0,1) the cross product is (0,0,1)
        // and d is 1. Swapping the last two corners gives -1. A triangle without area has d = 0
        // and counts as negative.
        const float d = Dot(Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]), n[t[i]]);
        (d > 0 ? positive : negative)++;
    }
    // A sub-mesh without triangles leaves both counts at 0 and so falls through to the final 0.
    if (negative == 0 && positive > 0) return 1;
    if (positive == 0 && negative > 0) return -1;
    return 0;
}

// The meshes an object's filter and collider hold; a test fails at the one that is missing.
const Mesh& FilterMesh(const GameObject& object) {
    return testsupport::Must(testsupport::MustHave<MeshFilter>(object, "MeshFilter").sharedMesh.get(),
                             "filter mesh");
}
const Mesh& ColliderMesh(const GameObject& object) {
    return testsupport::Must(testsupport::MustHave<MeshCollider>(object, "MeshCollider").sharedMesh.get(),
                             "collider mesh");
}

// What a scene utility does to turn an object's mesh inside out.
void TurnInsideOut(GameObject& object) {
    // Calling mesh() and not reading sharedMesh is what gives the object its own copy; editing the
    // shared one would change every object that uses it.
    std::shared_ptr<Mesh> mesh = testsupport::MustHave<MeshFilter>(object, "object's MeshFilter").mesh();
    // A failed ASSERT in a helper leaves only this function, so the calling test carries on and
    // reports its own failures as well.
    ASSERT_NE(mesh, nullptr);
    std::vector<Vec3> normals = mesh->Normals();
    for (Vec3& n : normals) n = n * -1.0f;
    ASSERT_TRUE(mesh->SetNormals(normals));
    for (int s = 0; s < mesh->SubMeshCount(); ++s) {
        std::vector<int> t = mesh->GetTriangles(s);
        // Swapping two of the three corners reverses the winding: 0, 1, 2 becomes 1, 0, 2. Doing
        // it again restores the exact order, which the test that turns a mesh twice depends on.
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) std::swap(t[i], t[i + 1]);
        ASSERT_TRUE(mesh->SetTriangles(t, s));
    }
    // The collider does not follow the filter by itself, so it is given the changed mesh here.
    // Both then point to the same one.
    testsupport::MustHave<MeshCollider>(object, "object's MeshCollider").sharedMesh = mesh;
}

}  // namespace

TEST(Mesh, CubeFacesOutwardsWithConsistentWinding) {
    const Mesh cube = Mesh::Cube(2);
    // Each of the six faces has four vertices of its own, since a corner needs a different normal
    // on each face: 6 * 4 = 24. Two triangles a face make 6 * 2 * 3 = 36 indices.
    ASSERT_EQ(cube.Vertices().size(), 24u);
    ASSERT_EQ(cube.Normals().size(), 24u);
    ASSERT_EQ(cube.SubMeshCount(), 1);
    EXPECT_EQ(cube.GetTriangles(0).size(), 36u);
    // The cube is centred on the origin, so a positive product means that the normal points away
    // from the centre.
    for (std::size_t i = 0; i < 24; ++i) EXPECT_GT(Dot(cube.Vertices()[i], cube.Normals()[i]), 0.0f);
    EXPECT_EQ(Winding(cube, 0), 1);
}

TEST(Mesh, InsideOutKeepsTheSharedMeshAndTwiceGivesItBack) {
    Engine engine(EngineOptions{"/tmp/hookfall-mesh-test", 1});
    auto shared = std::make_shared<Mesh>(Mesh::Cube());
    GameObject& backdrop = engine.Objects().Create("backdrop");
    backdrop.AddComponent<MeshFilter>(shared);
    backdrop.AddComponent<MeshCollider>(shared);

    TurnInsideOut(backdrop);
    const Mesh& inside = ColliderMesh(backdrop);
    EXPECT_EQ(testsupport::MustHave<MeshCollider>(backdrop, "backdrop's MeshCollider").sharedMesh,
              testsupport::MustHave<MeshFilter>(backdrop, "backdrop's MeshFilter").sharedMesh);
    EXPECT_NE(&inside, shared.get());  // the object's own copy changed, not the shared one
    EXPECT_EQ(*shared, Mesh::Cube());
    for (std::size_t i = 0; i < inside.Vertices().size(); ++i)
        EXPECT_LT(Dot(inside.Vertices()[i], inside.Normals()[i]), 0.0f);
    // Reversed triangles against reversed normals: the faces now show from inside.
    EXPECT_EQ(Winding(inside, 0), 1);
    // Winding is 1 before and after, because normals and triangles were both reversed. This line
    // shows that the triangles did change.
    EXPECT_NE(inside.GetTriangles(0), Mesh::Cube().GetTriangles(0));

    TurnInsideOut(backdrop);
    // Equality can be exact: negating twice gives each normal back bit for bit, and the second
    // swap restores the index order.
    EXPECT_EQ(ColliderMesh(backdrop), Mesh::Cube());
}

TEST(Mesh, ACopiedObjectTakesItsOwnMeshOnFirstUse) {
    Engine engine(EngineOptions{"/tmp/hookfall-mesh-test", 1});
    auto shared = std::make_shared<Mesh>(Mesh::Cube());
    GameObject& original = engine.Objects().Create("original");
    original.AddComponent<MeshFilter>(shared);
    original.AddComponent<MeshCollider>(shared);
    TurnInsideOut(original);
    GameObject& copy = engine.Objects().Instantiate(original);
    // Right after copying, both filters point to the original's inside-out mesh; nothing is
    // duplicated yet.
    EXPECT_EQ(testsupport::MustHave<MeshFilter>(copy, "copy's MeshFilter").sharedMesh,
              testsupport::MustHave<MeshFilter>(original, "original's MeshFilter").sharedMesh);

    TurnInsideOut(copy);
    // The copy started from the inside-out mesh, so turning it once more gives a plain cube. Had
    // it edited the shared mesh, the original would have turned back as well.
    EXPECT_EQ(FilterMesh(copy), Mesh::Cube());
    EXPECT_NE(FilterMesh(original), Mesh::Cube());  // still inside out
}

TEST(Mesh, SubMeshesKeepTheirOwnTriangles) {
    Mesh mesh = Mesh::Cube();
    const std::vector<int> all = mesh.GetTriangles(0);
    ASSERT_TRUE(mesh.SetSubMeshCount(2));
    // A new sub-mesh starts empty, and adding it leaves the triangles of sub-mesh 0 alone.
    EXPECT_TRUE(mesh.GetTriangles(1).empty());
    ASSERT_TRUE(mesh.SetTriangles({0, 1, 2}, 1));
    EXPECT_EQ(mesh.GetTriangles(0), all);
    EXPECT_EQ(mesh.GetTriangles(1), (std::vector<int>{0, 1, 2}));
    // An index past the last sub-mesh yields an empty list and not an error.
    EXPECT_TRUE(mesh.GetTriangles(2).empty());
}

// Each case breaks one rule and keeps the others, so a refusal can be traced to that rule.
struct BadTriangles {
    const char* name;
    std::vector<int> triangles;
    int subMesh;
};

std::string CaseName(const ::testing::TestParamInfo<BadTriangles>& param) {
    return param.param.name;
}

class MeshRejects : public ::testing::TestWithParam<BadTriangles> {};

TEST_P(MeshRejects, BadTrianglesAndChangesNothing) {
    Mesh mesh = Mesh::Cube();
    EXPECT_FALSE(mesh.SetTriangles(GetParam().triangles, GetParam().subMesh));
    // Comparing the whole mesh shows that a refused call leaves nothing half written.
    EXPECT_EQ(mesh, Mesh::Cube());
}

// A cube has vertices 0 to 23 and only sub-mesh 0, so index 24 and sub-mesh 1 are each the first
// value out of range.
INSTANTIATE_TEST_SUITE_P(Cases, MeshRejects,
                         ::testing::Values(BadTriangles{"NotWholeTriangles", {0, 1}, 0},
                                           BadTriangles{"PastTheVertices", {0, 1, 24}, 0},
                                           BadTriangles{"Negative", {0, -1, 2}, 0},
                                           BadTriangles{"MissingSubMesh", {0, 1, 2}, 1},
                                           BadTriangles{"NegativeSubMesh", {0, 1, 2}, -1}),
                         CaseName);

TEST(Mesh, NormalsAndVerticesMustMatchInCount) {
    Mesh mesh = Mesh::Cube();
    EXPECT_FALSE(mesh.SetNormals({{0, 0, 1}}));
    EXPECT_FALSE(mesh.SetVertices({{0, 0, 0}}));  // the triangles refer further
    EXPECT_EQ(mesh, Mesh::Cube());
    // An empty list is accepted although the cube has 24 vertices: a mesh may go without normals,
    // but may not have too few.
    EXPECT_TRUE(mesh.SetNormals({}));
}
