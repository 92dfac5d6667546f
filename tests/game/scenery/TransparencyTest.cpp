/*
 * Checks that scenery turns see-through while it overlaps a trigger volume and gets its own
 * materials back afterwards. Volume and Pillar build the two sides on an otherwise empty stage,
 * Move shifts an object by hand, Step runs frames so that physics can report the change, and Slots
 * reads the renderer back as names. A move shows in the slots after a Step, whereas switching a
 * volume off or destroying the component at once is checked with no frame in between.
 */
#include "game/scenery/TransparentController.h"
#include "game/scenery/TransparentObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tests/game/GameTestKit.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using Game::TransparentController;
using Game::TransparentObject;
using Platform::Material;
using Platform::SceneObject;
using Names = std::vector<std::string>;

namespace {

// A volume and pieces of scenery on an empty stage; scenery is moved in and out by hand.
class Transparency : public ::testing::Test {
protected:
    // Declared ahead of the host and the world, so it is destroyed after them and covers the whole
    // test.
    Platform::LogCapture log;
    Platform::SceneHost host;
    Platform::PhysicsWorld world;
    std::shared_ptr<Material> glass =
        std::make_shared<Material>(Platform::Color(1, 1, 1, 0.3f), Platform::RenderMode::Transparent);
    std::shared_ptr<Material> stone = std::make_shared<Material>(Platform::Color(0.5f, 0.5f, 0.5f, 1));
    std::shared_ptr<Material> moss = std::make_shared<Material>(Platform::Color(0.2f, 0.6f, 0.2f, 1));

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            host.Frame(1.0 / 60);
        }
    }

    TransparentController* Volume(glm::vec3 position, int layer = 0,
                                  Platform::LayerMask scenery = Platform::LayerMask::All()) {
        SceneObject* o = SceneObject::Create("Volume");
        // Kept off while the material and the mask are filled in, so the controller has both when
        // it is first switched on.
        o->SetActive(false);
        o->SetLayer(layer);
        o->GetTransform()->SetPosition(position);
        auto* box = o->AddComponent<Platform::BoxCollider>();
        // Four units wide means two to each side: a volume at x 0 spans x -2 to 2, and the
        // positions in the tests are worked out from that.
        box->SetSize({4, 4, 4});
        box->SetIsTrigger(true);
        auto* controller = o->AddComponent<TransparentController>();
        GameTest::Field<std::shared_ptr<Material>>(*controller, "_transparantMaterial") = glass;
        GameTest::Field<Platform::LayerMask>(*controller, "_sceneryLayers") = scenery;
        o->SetActive(true);
        return controller;
    }

    // A pillar with its own materials and one collider, or two side by side.
    SceneObject* Pillar(glm::vec3 position, bool fadeable = true, bool twoColliders = false) {
        SceneObject* o = SceneObject::Create("Pillar");
        o->GetTransform()->SetPosition(position);
        o->AddComponent<Platform::BoxCollider>();
        if (twoColliders) {
            o->AddComponent<Platform::BoxCollider>()->SetCenter({3, 0, 0});
        }
        // Two different materials in a fixed order, so a restore that swapped the slots or filled
        // both with one material would fail.
        o->AddComponent<Platform::MeshRenderer>()->SetSharedMaterials({stone, moss});
        if (fadeable) {
            o->AddComponent<TransparentObject>();
        }
        return o;
    }

    // The renderer's slots by the names of this fixture's materials.
    std::vector<std::string> Slots(SceneObject* o) const {
        std::vector<std::string> names;
        for (const auto& m : o->GetComponent<Platform::MeshRenderer>()->SharedMaterials()) {
            // Compares pointers, not colours: a copy of one of these materials would read as
            // "other".
            names.push_back(m == glass ? "glass" : m == stone ? "stone" : m == moss ? "moss" : "other");
        }
        return names;
    }
    static void Move(SceneObject* o, glm::vec3 p) { o->GetTransform()->SetPosition(p); }
};

// Far beyond the two units a volume reaches from its centre.
constexpr glm::vec3 Far{100, 0, 0};

TEST_F(Transparency, EnteringFadesEverySlotAndLeavingRestoresTheOwnMaterialsInOrder) {
    Volume({0, 0, 0});
    SceneObject* pillar = Pillar(Far);
    Step();
    // The baseline after a frame outside the volume: having the component does not fade the pillar
    // by itself.
    EXPECT_EQ(Slots(pillar), (Names{"stone", "moss"}));
    Move(pillar, {0, 0, 0});
    Step();
    EXPECT_EQ(Slots(pillar), (Names{"glass", "glass"}));
    EXPECT_TRUE(pillar->GetComponent<TransparentObject>()->IsTransparent());
    Move(pillar, Far);
    Step();
    EXPECT_EQ(Slots(pillar), (Names{"stone", "moss"}));
    Move(pillar, {0, 0, 0});
    Step();
    EXPECT_EQ(Slots(pillar), (Names{"glass", "glass"})) << "fades again on the next visit";
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(Transparency, SceneryWithoutTheComponentIsNeverChanged) {
    TransparentController* volume = Volume({0, 0, 0});
    SceneObject* plain = Pillar({0, 0, 0}, false);
    Step(2);
    EXPECT_EQ(Slots(plain), (Names{"stone", "moss"}));
    // The volume lists scenery by its component, so an overlapping object without one leaves no
    // entry either.
    EXPECT_TRUE(volume->Inside().empty());
}

// One collider of two leaving must not uncover the object while the other is inside.
TEST_F(Transparency, AnObjectStaysSeeThroughUntilItsLastColliderLeaves) {
    Volume({0, 0, 0});
    SceneObject* ruin = Pillar({-1.5f, 0, 0}, true, true); // colliders at x -1.5 and 1.5: both inside
    Step();
    EXPECT_EQ(Slots(ruin), (Names{"glass", "glass"}));
    // One hold for each collider inside. The materials come back when the count falls to zero, not
    // at the first exit.
    EXPECT_EQ(ruin->GetComponent<TransparentObject>()->Holds(), 2);
    Move(ruin, {1, 0, 0}); // the first collider is still inside, the second (at x 4) is out
    Step();
    EXPECT_EQ(ruin->GetComponent<TransparentObject>()->Holds(), 1);
    EXPECT_EQ(Slots(ruin), (Names{"glass", "glass"})) << "one collider is still inside";
    Move(ruin, Far);
    Step();
    EXPECT_EQ(Slots(ruin), (Names{"stone", "moss"}));
}

TEST_F(Transparency, TwoVolumesOverOneObjectRestoreItOnlyWhenBothHaveLeft) {
    TransparentController* a = Volume({0, 0, 0});
    TransparentController* b = Volume({3, 0, 0});
    // The first volume spans x -2 to 2 and the second x 1 to 5, so x 1.5 lies in both.
    SceneObject* pillar = Pillar({1.5f, 0, 0}); // inside both
    Step();
    EXPECT_EQ(Slots(pillar), (Names{"glass", "glass"}));
    a->GetSceneObject()->GetTransform()->SetPosition(Far);
    Step();
    EXPECT_EQ(Slots(pillar), (Names{"glass", "glass"})) << "the second volume still covers it";
    b->GetSceneObject()->SetActive(false); // switched off: it lets go of what it held
    // No Step before this check: the volume must give up its holds while it is being switched off.
    EXPECT_EQ(Slots(pillar), (Names{"stone", "moss"}));
    EXPECT_TRUE(b->Inside().empty());
}

TEST_F(Transparency, AnObjectDestroyedWhileFadedLeavesNoEntryBehindAndOthersStillRestore) {
    TransparentController* volume = Volume({0, 0, 0});
    SceneObject* doomed = Pillar({0, 0, 0});
    SceneObject* survivor = Pillar({1, 0, 0});
    Step();
    // Both must have been recorded first, or the empty list at the end would prove nothing.
    ASSERT_EQ(volume->Inside().size(), 2u);
    SceneObject::Destroy(doomed);
    Step();
    // The survivor leaves after a frame has run with the other object destroyed, so an ordinary
    // exit is handled once that entry's object is gone.
    Move(survivor, Far);
    Step();
    EXPECT_EQ(Slots(survivor), (Names{"stone", "moss"}));
    EXPECT_TRUE(volume->Inside().empty()) << "the destroyed object's entry went with it";
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(Transparency, RemovingTheComponentFromAFadedObjectGivesItsMaterialsBack) {
    Volume({0, 0, 0});
    SceneObject* pillar = Pillar({0, 0, 0});
    Step();
    ASSERT_EQ(Slots(pillar), (Names{"glass", "glass"}));
    // The object and its renderer live on, so the component has to put the materials back as it
    // goes; the check follows without a frame.
    SceneObject::DestroyImmediate(pillar->GetComponent<TransparentObject>());
    EXPECT_EQ(Slots(pillar), (Names{"stone", "moss"}));
    Step(); // the volume's entry for it is gone and nothing breaks
}

// The volume on a layer of its own hears only the scenery layers: a faded enemy would
// be a mistake, and a horde around the hero would flood it with reports.
TEST_F(Transparency, AVolumeOnItsOwnLayerTouchesOnlyTheSceneryLayers) {
    Volume({0, 0, 0}, 10, Platform::LayerMask::Of(0));
    SceneObject* pillar = Pillar({0, 0, 0});
    SceneObject* stranger = Pillar({1, 0, 0});
    // The stranger carries the component and stands inside the volume, so its layer alone keeps it
    // from fading.
    stranger->SetLayer(9);
    Step();
    EXPECT_EQ(Slots(pillar), (Names{"glass", "glass"}));
    EXPECT_EQ(Slots(stranger), (Names{"stone", "moss"}));
    EXPECT_FALSE(world.GetIgnoreLayerCollision(0, 9)) << "the other layers still meet one another";
}

TEST_F(Transparency, AVolumeOnASceneryLayerWarnsAndHearsEveryLayer) {
    // Layer 0 is both the volume's own layer and its scenery mask. Narrowing what layer 0 collides
    // with would also cut scenery off from the other layers, so the volume warns and leaves the
    // collision matrix as it is.
    Volume({0, 0, 0}, 0, Platform::LayerMask::Of(0));
    SceneObject* stranger = Pillar({1, 0, 0});
    stranger->SetLayer(9);
    Step();
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1);
    // Layer 9 is outside the mask, yet the stranger fades: without the narrowing, the mask does
    // not filter.
    EXPECT_EQ(Slots(stranger), (Names{"glass", "glass"}));
    EXPECT_FALSE(world.GetIgnoreLayerCollision(0, 9));
}

} // namespace
