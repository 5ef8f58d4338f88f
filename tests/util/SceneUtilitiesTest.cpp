// The scene utilities, each on a small fixture of its own.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputService.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/MeshCollider.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/util/Drag.h"
#include "game/util/EatScript.h"
#include "game/util/FinalScene.h"
#include "game/util/ObjectRotator.h"
#include "game/util/ReverseNormals.h"
#include "tests/support/ParamName.h"

namespace utiltest {
namespace {

// 0.02 s in microseconds, so 50 frames make one second.
constexpr std::int64_t kFrameUs = 20000;

class UtilityTest : public ::testing::Test {
protected:
    // Every test gets a camera at z -10, which leaves the objects placed at z 100 in front of it.
    UtilityTest() {
        engine::GameObject& camera = engine_.Objects().Create("Main Camera");
        camera.transform().localPosition = {0, 0, -10};
        camera.AddComponent<engine::Camera>();
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine_.RunFrame(kFrameUs);
    }
    // Lines that are exactly this text; warnings are matched on a part.
    int Count(const std::string& text, engine::LogLevel level = engine::LogLevel::Info) {
        int n = 0;
        // Info lines must match in full because "Rect Start" is also contained in "In To The Rect
        // Start", and a partial match would count both. Warnings carry further text around the
        // part that is looked for.
        for (const auto& line : engine_.Logger().Lines())
            if (line.level == level &&
                (level == engine::LogLevel::Info ? line.text == text
                                                 : line.text.find(text) != std::string::npos))
                ++n;
        return n;
    }
    engine::InputService& Input() { return engine_.Service<engine::InputService>(); }

    engine::Engine engine_{engine::EngineOptions{std::filesystem::temp_directory_path().string(), 2}};
};

struct RotatorCase {
    const char* name;
    game::ObjectRotator::Axis axis;
    float speed;
    double seconds;
    engine::Vec3 expected;  // start angles (10, 20, 30) with the spun one replaced
};

// UtilityTest already derives from ::testing::Test, so the parameter comes from
// WithParamInterface. TestWithParam would bring in a second Test base.
class ObjectRotatorTest : public UtilityTest, public ::testing::WithParamInterface<RotatorCase> {};

TEST_P(ObjectRotatorTest, SpinsAboutItsAxisAndKeepsTheOtherTwoAngles) {
    engine::GameObject& object = engine_.Objects().Create("Saw");
    object.transform().localEulerAngles = {10, 20, 30};
    auto& rotator = object.AddComponent<game::ObjectRotator>();
    rotator.RotateAxis = GetParam().axis;
    rotator.RotarSpeed = GetParam().speed;
    Frame();  // starts; the first frame spins already
    // The frame above already counts, hence the minus one: 4 s are 200 frames, 1 + 199.
    Frame(static_cast<int>(GetParam().seconds * 1e6 / kFrameUs) - 1);
    const engine::Vec3 angles = object.transform().localEulerAngles;
    // Within the -360..360 range, and the same turn as expected.
    for (float angle : {angles.x, angles.y, angles.z}) {
        EXPECT_GT(angle, -360.0f);
        EXPECT_LT(angle, 360.0f);
    }
    // The remainder is taken to the nearest multiple of 360, so an angle of 359.995 is 0.005 away
    // from an expected 0. Summing many small steps can end on either side of a whole turn.
    auto turn = [](float a, float b) { return std::fabs(std::remainder(a - b, 360.0f)); };
    EXPECT_LT(turn(angles.x, GetParam().expected.x), 1e-2f) << angles.x;
    EXPECT_LT(turn(angles.y, GetParam().expected.y), 1e-2f) << angles.y;
    EXPECT_LT(turn(angles.z, GetParam().expected.z), 1e-2f) << angles.z;
}

// The spun angle counts from 0 and not from its start value: a quarter turn about y gives 90, not
// 20 + 90. Five seconds at 90 degrees per second make 450, which comes back as 90.
INSTANTIATE_TEST_SUITE_P(
    Axes, ObjectRotatorTest,
    ::testing::Values(
        RotatorCase{"YWholeTurn", game::ObjectRotator::Axis::Y, 90, 4, {10, 0, 30}},
        RotatorCase{"YQuarterTurn", game::ObjectRotator::Axis::Y, 90, 1, {10, 90, 30}},
        RotatorCase{"ZPastAWholeTurn", game::ObjectRotator::Axis::Z, 90, 5, {10, 20, 90}},
        RotatorCase{"XSlower", game::ObjectRotator::Axis::X, 45, 2, {90, 20, 30}},
        // The angle keeps the sign of the turn.
        RotatorCase{"ZBackwards", game::ObjectRotator::Axis::Z, -90, 5, {10, 20, -90}},
        // A value outside the three spins about x.
        RotatorCase{"UnknownAxisSpinsX", static_cast<game::ObjectRotator::Axis>(7), 90, 1, {90, 20, 30}}),
    testsupport::ByName{});

TEST_F(UtilityTest, ReverseNormalsTurnsACubeInsideOutAndTwiceGivesItBack) {
    const engine::Mesh cube = engine::Mesh::Cube();
    // Reverse changes the mesh it is given, so it works on a copy and cube keeps the values to
    // compare with.
    engine::Mesh mesh = cube;
    game::ReverseNormals::Reverse(mesh);
    ASSERT_EQ(mesh.Normals().size(), cube.Normals().size());
    for (std::size_t i = 0; i < mesh.Normals().size(); ++i) {
        // Inward: towards the centre from the vertex.
        EXPECT_EQ(mesh.Normals()[i], cube.Normals()[i] * -1.0f);
        // The cube is centred on the origin, so a vertex position points outwards. A negative dot
        // product means that the normal points the other way, inwards.
        EXPECT_LT(mesh.Normals()[i].x * cube.Vertices()[i].x + mesh.Normals()[i].y * cube.Vertices()[i].y +
                      mesh.Normals()[i].z * cube.Vertices()[i].z,
                  0.0f);
    }
    const std::vector<int> before = cube.GetTriangles(0);
    const std::vector<int> after = mesh.GetTriangles(0);
    ASSERT_EQ(after.size(), before.size());
    // Each triangle (a, b, c) must become (b, a, c). Swapping two corners reverses the winding,
    // which has to turn together with the normals or the faces would still count as seen from
    // outside.
    for (std::size_t t = 0; t < before.size(); t += 3) {
        EXPECT_EQ(after[t], before[t + 1]);
        EXPECT_EQ(after[t + 1], before[t]);
        EXPECT_EQ(after[t + 2], before[t + 2]);
    }
    game::ReverseNormals::Reverse(mesh);
    EXPECT_EQ(mesh, cube);
}

TEST_F(UtilityTest, ReverseNormalsGivesTheObjectsOwnReversedMeshToItsCollider) {
    // The same mesh goes to the filter and the collider, as it might to other objects, so the
    // component must not reverse it in place.
    auto shared = std::make_shared<engine::Mesh>(engine::Mesh::Cube());
    engine::GameObject& backdrop = engine_.Objects().Create("Backdrop");
    auto& filter = backdrop.AddComponent<engine::MeshFilter>(shared);
    auto& collider = backdrop.AddComponent<engine::MeshCollider>(shared);
    backdrop.AddComponent<game::ReverseNormals>();
    Frame();
    EXPECT_EQ(*shared, engine::Mesh::Cube());  // the shared mesh is left alone
    // These checks compare pointers: the collider has left the shared mesh and now holds the very
    // mesh that the filter holds.
    ASSERT_NE(collider.sharedMesh, shared);
    EXPECT_EQ(collider.sharedMesh, filter.sharedMesh);
    EXPECT_EQ(collider.sharedMesh->Normals()[0], engine::Mesh::Cube().Normals()[0] * -1.0f);
}

TEST_F(UtilityTest, ReverseNormalsWithAPartMissingWarnsAndSkipsIt) {
    engine::GameObject& bare = engine_.Objects().Create("Bare");
    bare.AddComponent<game::ReverseNormals>();
    engine::GameObject& noCollider = engine_.Objects().Create("NoCollider");
    auto& filter =
        noCollider.AddComponent<engine::MeshFilter>(std::make_shared<engine::Mesh>(engine::Mesh::Cube()));
    noCollider.AddComponent<game::ReverseNormals>();
    Frame();
    // The bare object lacks both parts but warns only about the filter. The one collider warning
    // belongs to the other object, whose filter mesh is still reversed.
    EXPECT_EQ(Count("no mesh filter", engine::LogLevel::Warning), 1);
    EXPECT_EQ(Count("no mesh collider", engine::LogLevel::Warning), 1);
    EXPECT_EQ(filter.sharedMesh->Normals()[0], engine::Mesh::Cube().Normals()[0] * -1.0f);
}

class AddMaskTest : public UtilityTest {
protected:
    AddMaskTest() {
        engine_.Service<engine::AudioService>()
            .SetBackend(std::make_unique<engine::SilentAudioBackend>())
            .SetClipLength("eat", 30);
        engine::GameObject& sound = engine_.Objects().Create("eatingsound");
        sound_ = &sound.AddComponent<engine::AudioSource>();
        sound_->clip = "eat";
        // The mask starts away from the tap points, at z 3 and rotated by 40, so a copy that kept
        // the position or the rotation can be told from one that was placed afresh.
        engine::GameObject& mask = engine_.Objects().Create("DepthMask");
        mask.transform().localPosition = {5, 5, 3};
        mask.transform().localEulerAngles = {0, 0, 40};
        Frame();
    }
    int Masks() {
        int n = 0;
        // Copies keep the name, so the original is included and the count is 1 before any stamp.
        engine_.Objects().ForEachObject([&](engine::GameObject& o) { n += o.name == "DepthMask"; });
        return n;
    }
    engine::AudioSource* sound_ = nullptr;
};

struct MaskCase {
    const char* name;
    float x, y;
    bool inside;
};

class AddMaskPointTest : public AddMaskTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(AddMaskPointTest, StampsOnlyStrictlyInsideTheRectangle) {
    const MaskCase c = GetParam();
    game::FinalScene(engine_).AddMask(c.x, c.y);
    // The outer two lines are logged for every point, and only the line between them depends on
    // the rectangle.
    EXPECT_EQ(Count("Rect Start"), 1);
    EXPECT_EQ(Count("Rect End"), 1);
    EXPECT_EQ(Count("In To The Rect Start"), c.inside ? 1 : 0);
    // Read without running a frame, so both the stamp and the sound must take effect inside
    // AddMask itself.
    EXPECT_EQ(Masks(), c.inside ? 2 : 1);
    EXPECT_EQ(sound_->IsPlaying(), c.inside);
}

// The rectangle runs from -2.4 to 2.4 in x and from -1.91 to 0 in y. A point on any of the four
// edges counts as outside, while -2.39, -1.9 is just inside.
INSTANTIATE_TEST_SUITE_P(Points, AddMaskPointTest,
                         ::testing::Values(MaskCase{"Middle", 0, -1, true},
                                           MaskCase{"JustInsideTheLowerLeftCorner", -2.39f, -1.9f, true},
                                           MaskCase{"OnTheTopEdge", 0, 0, false},
                                           MaskCase{"OnTheRightEdge", 2.4f, -1, false},
                                           MaskCase{"OnTheLeftEdge", -2.4f, -1, false},
                                           MaskCase{"OnTheBottomEdge", 0, -1.91f, false}),
                         testsupport::ByName{});

TEST_F(AddMaskTest, TheStampSitsAtTheTapPointUnrotated) {
    game::FinalScene(engine_).AddMask(0, -1);
    engine::GameObject* copy = nullptr;
    engine_.Objects().ForEachObject([&](engine::GameObject& o) {
        // The original stands at x 5, so x 0 singles out the stamp.
        if (o.name == "DepthMask" && o.transform().Position().x == 0) copy = &o;
    });
    ASSERT_NE(copy, nullptr);
    // z is 0 and not the original's 3: the stamp takes its whole position from the call.
    EXPECT_EQ(copy->transform().Position(), (engine::Vec3{0, -1, 0}));
    EXPECT_EQ(copy->transform().localEulerAngles, (engine::Vec3{0, 0, 0}));
}

TEST_F(UtilityTest, AddMaskWithoutTheSoundOrTheMaskWarnsAndGoesOn) {
    // This fixture creates neither object. Each missing one costs a warning, and the call still
    // runs through to its last log line.
    game::FinalScene(engine_).AddMask(0, -1);
    EXPECT_EQ(Count("eatingsound", engine::LogLevel::Warning), 1);
    EXPECT_EQ(Count("DepthMask", engine::LogLevel::Warning), 1);
    EXPECT_EQ(Count("In To The Rect Start"), 1);
    EXPECT_EQ(Count("Rect End"), 1);
}

TEST_F(AddMaskTest, ATapOnAnEatingObjectStampsThereAndTheCursorComesBackOnRelease) {
    engine::GameObject& plate = engine_.Objects().Create("Plate");
    plate.transform().localPosition = {0, -1, 100};
    // The plate covers x from -2 to 2 and y from -1.75 to -0.25, so the tap at (0.5, -1.2) hits it
    // and also lies inside the rectangle that accepts stamps.
    plate.AddComponent<engine::BoxCollider>(engine::Vec2{4, 1.5f});
    auto& eat = plate.AddComponent<game::EatScript>();
    int downs = 0;
    eat.ActionDownEvent.Add([&] { ++downs; });
    // Lets the new component start before any pointer input arrives.
    Frame();
    Input().PointerDownWorld(1, {0.5f, -1.2f});
    // The press is handled during a frame, so its effects are checked only after this one.
    Frame();
    EXPECT_EQ(downs, 1);
    EXPECT_NEAR(eat.LastPoint().x, 0.5f, 1e-4f);
    EXPECT_NEAR(eat.LastPoint().y, -1.2f, 1e-4f);
    EXPECT_EQ(Masks(), 2);
    EXPECT_FALSE(Input().CursorVisible());
    Input().PointerUpWorld(1, {0.5f, -1.2f});
    Frame();
    EXPECT_TRUE(Input().CursorVisible());
}

TEST_F(UtilityTest, ADraggedObjectFollowsThePointerAtItsOwnDepth) {
    engine::GameObject& token = engine_.Objects().Create("Token");
    token.transform().localPosition = {1, 1, 100};
    token.AddComponent<engine::SphereCollider>(0.5f);
    auto& drag = token.AddComponent<game::Drag>();
    int downs = 0, moves = 0, ups = 0;
    drag.ActionDownEvent.Add([&] { ++downs; });
    drag.ActionMoveEvent.Add([&] { ++moves; });
    const engine::ListenerId upId = drag.ActionUpEvent.Add([&] { ++ups; });
    Frame();
    // Grabbed off centre: the grab point keeps its place on the object.
    Input().PointerDownWorld(1, {1.2f, 1.1f});
    // The grab is (0.2, 0.1) away from the centre at (1, 1) and within the collider's radius of
    // 0.5.
    Frame();
    EXPECT_FALSE(Input().CursorVisible());
    Input().PointerMoveWorld(1, {-1.8f, -2.9f});
    Frame();
    // The offset from the grab is kept: -1.8 - 0.2 = -2.0 and -2.9 - 0.1 = -3.0. Without it the
    // token's centre would jump to the pointer.
    EXPECT_NEAR(token.transform().Position().x, -2.0f, 1e-4f);
    EXPECT_NEAR(token.transform().Position().y, -3.0f, 1e-4f);
    EXPECT_NEAR(token.transform().Position().z, 100.0f, 1e-3f);
    // Removed while the object is still held, so the release must bring the cursor back without
    // calling this listener.
    EXPECT_TRUE(drag.ActionUpEvent.Remove(upId));
    Input().PointerUpWorld(1, {-1.8f, -2.9f});
    Frame();
    EXPECT_TRUE(Input().CursorVisible());
    EXPECT_EQ(downs, 1);
    // Only a lower bound, so the test does not fix how often a held object reports movement.
    EXPECT_GE(moves, 1);
    EXPECT_EQ(ups, 0);
}

}  // namespace
}  // namespace utiltest
