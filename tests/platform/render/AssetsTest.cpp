/*
 * Checks the built-in meshes, the loading of materials from JSON files, and how a mesh renderer
 * takes both from authored content. The mesh tests need no setup, while the material and renderer
 * tests share a fixture that points the static asset library at the test data and empties it again
 * afterwards. Renderer tests feed JSON through a small field reader into Reflect, and that reader
 * passes asset requests on to the same library. Materials are therefore compared by pointer, since
 * one path is expected to give one shared object.
 */
#include "platform/content/AssetLibrary.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/Cloner.h"
#include "platform/reflect/Fields.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTypes.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Platform;

namespace {

TEST(Meshes, EveryBuiltinIsClosedOverItsBoundsWithOutwardFaces) {
    struct Case {
        const char* name;
        glm::vec3 min, max;
    };
    // Expected corners of each shape's bounding box. The plane and the quad are flat, so their
    // minimum and maximum agree on one axis.
    const Case cases[] = {
        {"cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"plane", {-5, 0, -5}, {5, 0, 5}},
        {"torus", {-0.5f, -0.15f, -0.5f}, {0.5f, 0.15f, 0.5f}},
        {"quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = Mesh::Builtin(c.name);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh, Mesh::Builtin(c.name)) << "built-ins are shared";
        ASSERT_GT(mesh->Indices().size(), 0u);
        EXPECT_EQ(mesh->Indices().size() % 3, 0u);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(mesh->BoundsMin()[axis], c.min[axis], 1e-3f);
            EXPECT_NEAR(mesh->BoundsMax()[axis], c.max[axis], 1e-3f);
        }
        const auto& v = mesh->Vertices();
        const auto& idx = mesh->Indices();
        for (size_t i = 0; i < idx.size(); i += 3) {
            const MeshVertex &a = v[idx[i]], &b = v[idx[i + 1]], &d = v[idx[i + 2]];
            // The cross product of two edges points to the side from which the corners run
            // counterclockwise: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1). A triangle without area
            // gives zero and fails the strict comparison below too.
            glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            ASSERT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0)
                << "triangle " << i / 3 << " faces inward";
            // Only the first corner's length is measured, so a vertex is covered here only if some
            // triangle starts with it.
            ASSERT_NEAR(glm::length(a.normal), 1, 1e-4f);
        }
    }
    EXPECT_EQ(Mesh::Builtin("teapot"), nullptr);
}

TEST(Meshes, GeometryWithIndicesPastItsVerticesDropsThoseTriangles) {
    // Three vertices allow indices 0 to 2. The triangle 0, 1, 2 stays and 0, 1, 9 goes as a whole,
    // which leaves three indices.
    Mesh m("broken", {{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}}, {0, 1, 2, 0, 1, 9});
    EXPECT_EQ(m.Indices().size(), 3u);
    EXPECT_EQ(m.SubmeshCount(), 1);
}

// Roots and cache are static and outlive a test, so they are cleared on both sides: no material
// loaded by one test can answer a load in the next.
class MaterialFiles : public ::testing::Test {
protected:
    void SetUp() override {
        RenderTypes::Register();
        AssetLibrary::ClearCache();
        AssetLibrary::ClearRoots();
        AssetLibrary::AddRoot(PATCHWORK_TEST_DATA_DIR "/data");
    }
    void TearDown() override {
        AssetLibrary::ClearCache();
        AssetLibrary::ClearRoots();
    }
};

TEST_F(MaterialFiles, LoadsColourEmissionAndMode) {
    auto red = AssetLibrary::Load<Material>("materials/red.json");
    ASSERT_TRUE(red);
    EXPECT_EQ(red->GetColor(), Color(1, 0, 0, 1));
    // 0x30 is 48, so about 0.188. The tolerance is far below one step of 1/255, so a neighbouring
    // byte value would fail.
    EXPECT_NEAR(red->Emission().b, 0x30 / 255.0f, 1e-4f);
    EXPECT_FALSE(red->IsTransparent());
    auto glass = AssetLibrary::Load<Material>("materials/glass.json");
    EXPECT_TRUE(glass->IsTransparent());
    EXPECT_TRUE(glass->Unlit());
    EXPECT_FLOAT_EQ(glass->GetColor().a, 0.5f);
    EXPECT_EQ(glass, AssetLibrary::Load<Material>("materials/glass.json")) << "one material per path, shared";
}

TEST_F(MaterialFiles, BadFilesFailWithTheReason) {
    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"materials/typo.json", "unknown field 'colour'"},
        {"materials/badmode.json", "renderMode"},
        {"materials/badcolor.json", "color"},
        {"materials/notjson.json", "not valid JSON"},
        {"materials/missingtexture.json", "textures/none.png"},
        {"materials/absent.json", "not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            AssetLibrary::Load<Material>(c.file);
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            // The reason only has to occur somewhere in the message, so the wording around it may
            // change freely.
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

// Reads authored field values the way content does, for fields that name no scene objects.
class JsonFields : public Fields, public ReadContext {
public:
    explicit JsonFields(nlohmann::json j) : _json(std::move(j)) {}
    void Field(const char* name, void* value, const FieldOps& ops) override {
        // A field missing from the JSON keeps the value it had. The check also matters because
        // operator[] on a non-const object would insert a null for a missing name.
        if (_json.contains(name)) {
            ops.read(value, _json[name], *this);
        }
    }
    // The resolver is dropped and never called, so a field that refers to a scene object would
    // stay unresolved.
    void DeferReference(const std::string&, std::function<bool(SceneObject*)>) override {}
    std::shared_ptr<Asset> LoadAsset(std::type_index type, const std::string& path) override {
        return AssetLibrary::Load(type, path);
    }

private:
    nlohmann::json _json;
};

TEST_F(MaterialFiles, MeshRendererReadsItsMeshByNameAndSharesMaterialsWithClones) {
    SceneHost host;
    auto* o = SceneObject::Create("Heart");
    auto* r = o->AddComponent<MeshRenderer>();
    JsonFields fields(
        nlohmann::json{{"mesh", "sphere"}, {"materials", {"materials/red.json", "materials/glass.json"}}});
    r->Reflect(fields);
    EXPECT_EQ(r->GetMesh(), Mesh::Builtin("sphere"));
    ASSERT_EQ(r->SharedMaterials().size(), 2u);

    auto* clone = Cloner::Instantiate(*r);
    ASSERT_NE(clone, r);
    EXPECT_EQ(clone->GetMesh(), r->GetMesh());
    EXPECT_EQ(clone->SharedMaterials(), r->SharedMaterials()) << "clones share the same material assets";

    auto see = AssetLibrary::Load<Material>("materials/glass.json");
    auto red = AssetLibrary::Load<Material>("materials/red.json");
    auto* second = Cloner::Instantiate(*r);
    // The copied list is red, glass. Replacing slot 0 gives glass, glass, and the second slot must
    // survive.
    second->SetSharedMaterial(see);
    EXPECT_EQ(second->SharedMaterials(), (std::vector<std::shared_ptr<Material>>{see, see}))
        << "a clone's first slot changes in its own list";
    clone->SetSharedMaterials({see, see});
    EXPECT_EQ(r->SharedMaterial(), red) << "the original keeps its list";
    EXPECT_EQ(r->SharedMaterials().size(), 2u);

    JsonFields bad(nlohmann::json{{"mesh", "teapot"}});
    try {
        r->Reflect(bad);
        ADD_FAILURE() << "an unknown mesh was accepted";
    } catch (const FieldError& e) {
        EXPECT_NE(std::string(e.what()).find("teapot"), std::string::npos);
    }
}

// Meshes count their own versions from the same start, so a renderer that kept only the
// version of the mesh it saw would miss a swap between two unchanged meshes.
TEST_F(MaterialFiles, MeshRendererBoundsFollowEveryNewMesh) {
    SceneHost host;
    auto* r = SceneObject::Create("Part")->AddComponent<MeshRenderer>();
    auto sphere = Mesh::Builtin("sphere");
    auto cube = Mesh::Builtin("cube");
    // Both preconditions stop the test when they fail: with different versions or equal radii, the
    // checks below could pass even if a swap went unnoticed.
    ASSERT_EQ(sphere->Version(), cube->Version());
    ASSERT_NE(sphere->BoundsRadius(), cube->BoundsRadius());
    r->SetMesh(sphere);
    EXPECT_FLOAT_EQ(r->WorldBoundsRadius(), sphere->BoundsRadius());
    r->SetMesh(cube);
    EXPECT_FLOAT_EQ(r->WorldBoundsRadius(), cube->BoundsRadius()) << "set in code";
    // This swap arrives through Reflect instead of SetMesh, so the bounds must follow on that path
    // as well.
    JsonFields fields(nlohmann::json{{"mesh", "sphere"}});
    r->Reflect(fields);
    EXPECT_FLOAT_EQ(r->WorldBoundsRadius(), sphere->BoundsRadius()) << "read from content";
}

} // namespace
