/*
 * Runs the same three tests on each app service to check the pattern they share: an instance is
 * made on demand, a duplicate gives way, and a destroyed service is replaced. ServiceCase hides
 * the service type behind functions returning void*, so the tests compare identity by address and
 * recognise on-demand creation by its log message.
 */
#include "AppCoreFixture.h"

#include "appcore/JsonManager.h"
#include "appcore/SceneManager.h"
#include "appcore/VibroManager.h"

using namespace AppCore;
using namespace AppCoreTests;
using Platform::SceneObject;

namespace {

// What the tests need to drive one service through the shared pattern without knowing its type.
struct ServiceCase {
    const char* name;
    std::function<void*()> instance;
    // Gives null when there is no service, where instance would make one.
    std::function<void*()> registered;
    std::function<void*(SceneObject&)> add;
};

// All three functions have to give the address of the same base. A component and its service
// interface can lie at different addresses within one object, so the added component is cast to
// ServiceInterface before it becomes void*; otherwise equal services could compare unequal.
template <class S> ServiceCase Case(const char* name) {
    return {name, [] { return static_cast<void*>(S::Instance()); },
            [] { return static_cast<void*>(S::Registered()); },
            [](SceneObject& o) {
                return static_cast<void*>(static_cast<typename S::ServiceInterface*>(o.AddComponent<S>()));
            }};
}

} // namespace

class AppServicePattern : public AppCoreFixture, public ::testing::WithParamInterface<ServiceCase> {};

TEST_P(AppServicePattern, HotInstanceIsMadeOnceOnItsOwnSurvivingObject) {
    const ServiceCase& c = GetParam();
    std::string message = std::string(c.name) + " wasn't created. Creating hot instance.";

    void* first = c.instance();
    void* second = c.instance();

    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(CountInfo(message), 1);
    SceneObject* object = SceneObject::Find(std::string(c.name) + "_HOT_INSTANCE");
    ASSERT_NE(object, nullptr);
    // Being in the persistent scene is what lets the object outlive the scene change below.
    EXPECT_EQ(object->GetScene(), &host.PersistentScene());

    host.LoadScene("Menu");
    EXPECT_EQ(c.instance(), first);
    EXPECT_EQ(CountInfo(message), 1);
}

TEST_P(AppServicePattern, DuplicateSwitchesItselfOffAndLeavesTheRegisteredOne) {
    const ServiceCase& c = GetParam();
    SceneObject* firstObject = SceneObject::Create(c.name);
    void* first = c.add(*firstObject);
    SceneObject* dupObject = SceneObject::Create("Duplicate");
    c.add(*dupObject);

    EXPECT_FALSE(dupObject->ActiveSelf());
    // The duplicate is switched off at once but destroyed only by the next frame. Ref turns empty
    // when that happens, while the raw pointer would dangle.
    Platform::Ref<SceneObject> dup(dupObject);
    Frames(1);
    EXPECT_FALSE(dup);
    EXPECT_EQ(c.registered(), first);
    EXPECT_EQ(c.instance(), first);
    EXPECT_EQ(CountInfo(std::string(c.name) + " wasn't created. Creating hot instance."), 0);
}

TEST_P(AppServicePattern, DestroyedServiceIsReplacedByANewHotInstance) {
    const ServiceCase& c = GetParam();
    SceneObject* object = SceneObject::Create(c.name);
    c.add(*object);
    SceneObject::DestroyImmediate(object);

    // Checked before instance() is called, since that call registers a new service.
    EXPECT_EQ(c.registered(), nullptr);
    EXPECT_NE(c.instance(), nullptr);
    EXPECT_EQ(CountInfo(std::string(c.name) + " wasn't created. Creating hot instance."), 1);
}

// The names must equal those the services use themselves: "JsonManager" is expected in the log
// text and in the object name "JsonManager_HOT_INSTANCE".
INSTANTIATE_TEST_SUITE_P(Services, AppServicePattern,
                         ::testing::Values(Case<SceneManager>("SceneManager"),
                                           Case<JsonManager>("JsonManager"),
                                           Case<VibroManager>("VibroManager")),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });
