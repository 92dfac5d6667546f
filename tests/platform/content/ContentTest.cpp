/*
 * Writes small JSON prefabs and scenes into a temporary content folder, loads them through the
 * real libraries and checks the objects that come out. Test components reflect their fields under
 * the names used in the JSON, so one definition serves loading, cloning and dumping. A prefab goes
 * from file to inactive template, and cloning the template is what wakes it, while scenes are
 * loaded into a host by name. Loaded prefabs are cached by path across calls, so the cache has to
 * be cleared between tests and wherever a test rewrites a file.
 */
#include "platform/content/AssetLibrary.h"
#include "platform/content/ContentTypes.h"
#include "platform/content/JsonSceneSource.h"
#include "platform/content/ObjectBuilder.h"
#include "platform/content/ObjectDump.h"
#include "platform/content/PrefabLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/Callbacks.h"
#include "platform/reflect/Cloner.h"
#include "platform/reflect/Fields.h"
#include "platform/reflect/TypeRegistry.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

// Its values are consecutive rather than bits, so content may use only 0 and 1, and a number such
// as 5 is refused.
enum class Mood { Calm, Angry };
// A set of bits: any combination of its values is one of its values.
enum class HitFlags : std::uint8_t { None = 0, Fire = 1, Ice = 2, Poison = 4 };

// A plain record, not a component. It is reflected as an element of Enemy's list, so an error
// inside it is reported with its index and field name, as in "[0]: Amount".
struct Reward {
    std::string Description;
    int Amount = 0;
    void Reflect(Fields& f) {
        f("Description", Description);
        f("Amount", Amount);
    }
};

// Receives the calls authored in content. Hit takes a float and Count an int, so the tests can
// check both that an argument arrives and that one an int can't hold is refused.
class Target : public Behaviour {
public:
    int hits = 0;
    float last = 0;
    int counted = 0;
    void Hit(float amount) {
        ++hits;
        last = amount;
    }
    void Count(int n) { counted += n; }
};

// Carries one field of each kind that content can fill. The defaults matter: the bad-content tests
// compare against them to show that a refused value was never written.
class Enemy : public Behaviour {
public:
    float _health = 10;
    int _count = 1;
    bool _boss = false;
    std::string _label;
    Mood _mood = Mood::Calm;
    glm::vec3 _offset{0};
    Color _tint;
    Ref<Transform> _center;
    Ref<Target> _target;
    Ref<SceneObject> _template;
    std::vector<Reward> _rewards;
    Callbacks _onDie;
    std::uint8_t _opacity = 255;
    unsigned _seed = 7;
    HitFlags _hits = HitFlags::None;
    int _spawnCount = 3;
    // This and the next field are left out of Reflect, so content can't set them and they record
    // only what the Awake hook saw.
    int awakeCount = 0;
    bool centerKnownOnAwake = false;

    // The names given here are the JSON keys, so renaming one breaks the content in these tests. A
    // key in the JSON that isn't named here is reported as an unknown field.
    void Reflect(Fields& f) override {
        f("_health", _health);
        f("_count", _count);
        f("_boss", _boss);
        f("_label", _label);
        f("_mood", _mood);
        f("_offset", _offset);
        f("_tint", _tint);
        f("_center", _center);
        f("_target", _target);
        f("_template", _template);
        f("_rewards", _rewards);
        f("_onDie", _onDie);
        f("_opacity", _opacity);
        f("_seed", _seed);
        f("_hits", _hits);
        // The limit cuts larger counts down to 500 with a warning, whereas a value that doesn't
        // fit its type is an error and leaves the default.
        f("_spawnCount", _spawnCount, CountLimit<500>{});
    }

protected:
    void Awake() override {
        ++awakeCount;
        // Tells whether the reference was already filled in when the hook ran, which depends on
        // the order of loading and cloning.
        centerKnownOnAwake = static_cast<bool>(_center);
    }
};

class ContentTest : public ::testing::Test {
protected:
    // BadContentTest inherits this, so it runs again for that suite in the same process, and
    // registering a type or method twice must be harmless.
    static void SetUpTestSuite() {
        ContentTypes::Register();
        TypeRegistry::RegisterComponent<Enemy>("Enemy");
        TypeRegistry::RegisterComponent<Target>("Target");
        // Content finds a method by the component and method names given here, so they must match
        // the "component" and "method" entries in the JSON.
        TypeRegistry::RegisterMethod<Target>("Target", "Hit", &Target::Hit);
        TypeRegistry::RegisterMethod<Target>("Target", "Count", &Target::Count);
    }
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders. A folder left behind under the same id is removed first.
        _root = std::filesystem::temp_directory_path() / ("content-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root / "prefabs");
        std::filesystem::create_directories(_root / "scenes");
        // The roots are static and outlive a test, so the old ones are dropped to leave this
        // test's folder as the only place where content is found.
        AssetLibrary::ClearRoots();
        AssetLibrary::AddRoot(_root);
        _host.SetSceneSource(&_source);
    }
    void TearDown() override {
        // The prefab cache is static as well. Without this, the next test to load the same path
        // would get this test's template instead of its own file.
        PrefabLibrary::Clear();
        _host.Clear();
        std::filesystem::remove_all(_root);
    }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before anything loads it. Binary mode keeps the text unchanged. Only the prefabs and scenes
    // folders exist, so a path into another folder creates no file.
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(_root / relative, std::ios::binary) << text;
    }

    SceneHost _host;
    JsonSceneSource _source;
    std::filesystem::path _root;
};

// Sets Enemy's authored fields to values that differ from their defaults, so a field that was
// skipped shows up. A reference starting with "@" is a path from the prefab's root, and "@" alone
// is the root itself. Some values sit on an edge: _seed is the largest 32-bit unsigned number,
// _spawnCount is exactly its limit, and _hits is 5, Fire and Poison together.
const char* GoodPrefab = R"({
  "name": "Grunt", "layer": 3,
  "components": [
    { "type": "Enemy", "_health": 40, "_count": 2, "_boss": true, "_label": "grunt", "_mood": 1,
      "_offset": [1, 2, 3], "_tint": "#FF000080", "_center": "@Body/Center", "_target": "@Body",
      "_template": "@", "_rewards": [ { "Description": "Gold", "Amount": 5 } ], "_opacity": 128,
      "_seed": 4294967295, "_hits": 5, "_spawnCount": 500,
      "_onDie": [ { "target": "@Body", "component": "Target", "method": "Hit", "args": [2.5] } ] } ],
  "children": [
    { "name": "Body", "position": [0, 1, 0], "components": [ { "type": "Target" } ],
      "children": [ { "name": "Center", "position": [0, 0.5, 0], "active": false } ] } ]
})";

} // namespace

TEST_F(ContentTest, APrefabLoadsAsATemplateThatRunsNoHooks) {
    Write("prefabs/grunt.prefab.json", GoodPrefab);
    LogCapture log;
    SceneObject* prefab = PrefabLibrary::Load("prefabs/grunt.prefab.json");
    ASSERT_NE(prefab, nullptr);
    // The first message is printed on failure, so a broken prefab names its own problem.
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.Entries().empty() ? "" : log.Entries()[0].message);
    auto* e = prefab->GetComponent<Enemy>();
    ASSERT_NE(e, nullptr);
    // A template is never active, so Awake must not have run on it, although its fields and
    // references are already filled in.
    EXPECT_EQ(e->awakeCount, 0);
    EXPECT_FALSE(prefab->ActiveInHierarchy());
    EXPECT_EQ(prefab->Layer(), 3);
    EXPECT_FLOAT_EQ(e->_health, 40);
    EXPECT_EQ(e->_count, 2);
    EXPECT_TRUE(e->_boss);
    EXPECT_EQ(e->_label, "grunt");
    EXPECT_EQ(e->_mood, Mood::Angry);
    EXPECT_EQ(e->_offset, glm::vec3(1, 2, 3));
    // The last two hex digits of "#FF000080" are the alpha: 0x80 is 128, out of 255.
    EXPECT_NEAR(e->_tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(e->_center->Name(), "Center");
    EXPECT_EQ(e->_target->Name(), "Body");
    EXPECT_EQ(e->_template.Get(), prefab);
    ASSERT_EQ(e->_rewards.size(), 1u);
    EXPECT_EQ(e->_rewards[0].Amount, 5);
    EXPECT_EQ(e->_opacity, 128);
    EXPECT_EQ(e->_seed, 4294967295u);
    EXPECT_EQ(e->_hits, static_cast<HitFlags>(5)) << "a combination of bits is a value of a flag set";
    EXPECT_EQ(e->_spawnCount, 500) << "a count at its limit is kept";
    EXPECT_EQ(PrefabLibrary::Load("prefabs/grunt.prefab.json"), prefab) << "each file loads once";
}

TEST_F(ContentTest, AClonedPrefabWakesUpWithReferencesIntoTheClone) {
    Write("prefabs/grunt.prefab.json", GoodPrefab);
    SceneObject* prefab = PrefabLibrary::Load("prefabs/grunt.prefab.json");
    ASSERT_NE(prefab, nullptr);
    // Cloning through a component copies the whole object and returns the matching component of
    // the copy. The quaternion is given w first, so it is the identity rotation.
    Enemy* clone =
        Cloner::Instantiate(*prefab->GetComponent<Enemy>(), glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->awakeCount, 1);
    EXPECT_TRUE(clone->centerKnownOnAwake) << "references are copied before the creation hooks run";
    // Following the reference up to its root shows which tree it points into. One still aimed at
    // the prefab would end at the prefab's root.
    EXPECT_EQ(clone->_center->GetSceneObject()->GetTransform()->Root(), clone->GetTransform());
    EXPECT_EQ(clone->_template.Get(), clone->GetSceneObject())
        << "a reference to the prefab's own root follows the clone";
    EXPECT_FALSE(clone->_center->GetSceneObject()->ActiveSelf());
    // The call's target has to move to the clone like any other reference: the clone's Body takes
    // the hit with 2.5, and the prefab's Body stays at 0.
    clone->_onDie.Invoke();
    auto* target = clone->GetTransform()->Find("Body")->GetSceneObject()->GetComponent<Target>();
    EXPECT_EQ(target->hits, 1);
    EXPECT_FLOAT_EQ(target->last, 2.5f);
    EXPECT_EQ(prefab->GetTransform()->Find("Body")->GetSceneObject()->GetComponent<Target>()->hits, 0);
}

// One broken prefab and the single error it must cause. jsonPath is a JSON pointer, so
// "/components/0/_health" is that field of the first component, and "/" stands for the whole
// document when it can't be parsed.
struct BadContent {
    const char* name;
    const char* json;
    const char* jsonPath; // where the error must point
    const char* reason;   // a part of the reason it must give
    bool loads;           // whether the rest of the prefab still loads
};

class BadContentTest : public ContentTest, public ::testing::WithParamInterface<BadContent> {};

TEST_P(BadContentTest, IsReportedWithFilePathAndReason) {
    const BadContent& c = GetParam();
    Write("prefabs/bad.prefab.json", c.json);
    LogCapture log;
    SceneObject* prefab = PrefabLibrary::Load("prefabs/bad.prefab.json");
    EXPECT_EQ(prefab != nullptr, c.loads);
    auto errors = log.Messages(LogLevel::Error);
    // Exactly one error: a bad value must not set off further messages, and the rest of the prefab
    // must load without complaint.
    ASSERT_EQ(errors.size(), 1u);
    std::string expectedStart = std::string("prefabs/bad.prefab.json: ") + c.jsonPath + ": ";
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with file and path.
    EXPECT_EQ(errors[0].rfind(expectedStart, 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    // Skipped when the prefab was refused or has no Enemy, as in the unknown component and bad
    // vector cases.
    if (Enemy* e = prefab ? prefab->GetComponent<Enemy>() : nullptr) {
        // A bare Enemy that belongs to no object, used only to read the default values.
        const Enemy defaults;
        EXPECT_FLOAT_EQ(e->_health, defaults._health) << "a refused value leaves the field's default";
        EXPECT_EQ(e->_count, defaults._count);
        EXPECT_EQ(e->_mood, defaults._mood);
        EXPECT_EQ(e->_offset, defaults._offset);
        EXPECT_EQ(e->_opacity, defaults._opacity);
        EXPECT_EQ(e->_seed, defaults._seed);
        EXPECT_EQ(e->_hits, defaults._hits);
    }
}

// Many of the numbers would turn into plausible values if they were merely truncated, so the range
// has to be checked before converting. In 32 bits 4294967297 becomes 1 and 4294967296 becomes 0,
// which is Mood::Calm, and 300 in a byte becomes 44. A _hits of 9 is 8 + 1, and no flag has the
// bit 8. 1e300 is a valid double that no float can hold, so only its field is refused, while 1e999
// doesn't even fit a double and the whole document fails to parse.
INSTANTIATE_TEST_SUITE_P(
    Files, BadContentTest,
    ::testing::Values(
        BadContent{"MalformedJson", R"({ "name": "A", )", "/", "malformed JSON", false},
        BadContent{"UnknownComponent", R"({ "name": "A", "components": [ { "type": "Dragon" } ] })",
                   "/components/0/type", "unknown component type 'Dragon'", true},
        BadContent{"WrongFieldType", R"({ "components": [ { "type": "Enemy", "_health": "lots" } ] })",
                   "/components/0/_health", "expected a number, got a string", true},
        BadContent{"IntegerExpected", R"({ "components": [ { "type": "Enemy", "_count": 1.5 } ] })",
                   "/components/0/_count", "expected an integer", true},
        BadContent{"UnknownField", R"({ "components": [ { "type": "Enemy", "_healht": 3 } ] })",
                   "/components/0/_healht", "unknown field '_healht' of Enemy", true},
        BadContent{"DanglingReference", R"({ "components": [ { "type": "Enemy", "_center": "@Nowhere" } ] })",
                   "/components/0/_center", "names no object", true},
        BadContent{"ReferenceOfWrongKind", R"({ "components": [ { "type": "Enemy", "_target": "@" } ] })",
                   "/components/0/_target", "nothing of the type", true},
        BadContent{"MissingPrefabReference",
                   R"({ "components": [ { "type": "Enemy", "_template": "prefabs/none.prefab.json" } ] })",
                   "/components/0/_template", "neither a path", true},
        BadContent{"BadRecordField",
                   R"({ "components": [ { "type": "Enemy", "_rewards": [ { "Amount": "x" } ] } ] })",
                   "/components/0/_rewards", "[0]: Amount: expected an integer", true},
        BadContent{
            "UnknownMethod",
            R"({ "components": [ { "type": "Enemy", "_onDie": [ { "target": "@", "method": "Explode" } ] } ] })",
            "/components/0/_onDie", "'Explode' is not a method", true},
        BadContent{"BadVector", R"({ "position": [1, 2] })", "/position", "expected an array of 3 numbers",
                   true},
        BadContent{"BadChildren", R"({ "children": { "name": "x" } })", "/children", "expected an array",
                   true},
        BadContent{"IntegerPastItsType", R"({ "components": [ { "type": "Enemy", "_count": 4294967297 } ] })",
                   "/components/0/_count", "4294967297 is out of range", true},
        BadContent{"HugeFloatIntoInteger", R"({ "components": [ { "type": "Enemy", "_count": 1e20 } ] })",
                   "/components/0/_count", "out of range", true},
        BadContent{"ByteOverflow", R"({ "components": [ { "type": "Enemy", "_opacity": 300 } ] })",
                   "/components/0/_opacity", "300 is out of range (0 to 255)", true},
        BadContent{"NegativeIntoUnsigned", R"({ "components": [ { "type": "Enemy", "_seed": -1 } ] })",
                   "/components/0/_seed", "-1 is out of range", true},
        BadContent{"UnsignedPastSigned64",
                   R"({ "components": [ { "type": "Enemy", "_count": 18446744073709551615 } ] })",
                   "/components/0/_count", "out of range", true},
        BadContent{"FloatPastFloat", R"({ "components": [ { "type": "Enemy", "_health": 1e300 } ] })",
                   "/components/0/_health", "out of range", true},
        BadContent{"NumberPastDouble", R"({ "components": [ { "type": "Enemy", "_health": 1e999 } ] })", "/",
                   "malformed JSON", false},
        BadContent{"VectorComponentPastFloat",
                   R"({ "components": [ { "type": "Enemy", "_offset": [1, -1e300, 0] } ] })",
                   "/components/0/_offset", "out of range", true},
        BadContent{"UnknownEnumNumber", R"({ "components": [ { "type": "Enemy", "_mood": 5 } ] })",
                   "/components/0/_mood", "5 is not a value of this enumeration", true},
        BadContent{"NegativeEnumNumber", R"({ "components": [ { "type": "Enemy", "_mood": -1 } ] })",
                   "/components/0/_mood", "not a value of this enumeration", true},
        BadContent{"EnumPastItsType", R"({ "components": [ { "type": "Enemy", "_mood": 4294967296 } ] })",
                   "/components/0/_mood", "out of range", true},
        BadContent{"BitOutsideAFlagSet", R"({ "components": [ { "type": "Enemy", "_hits": 9 } ] })",
                   "/components/0/_hits", "not a value of this enumeration", true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A prefab that reaches itself, directly or by way of another, would expand without end. The inner
// instance is refused and everything around it is kept.
TEST_F(ContentTest, APrefabThatContainsItselfIsRefused) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> files; // the first is loaded
    };
    const Case cases[] = {
        {"directly", {{"prefabs/loop.prefab.json", R"({ "name": "Loop", "children": [
             { "prefab": "prefabs/loop.prefab.json" } ] })"}}},
        {"through another prefab",
         {{"prefabs/a.prefab.json",
           R"({ "name": "A", "children": [ { "prefab": "prefabs/b.prefab.json" } ] })"},
          {"prefabs/b.prefab.json",
           R"({ "name": "B", "children": [ { "prefab": "prefabs/a.prefab.json" } ] })"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& [file, text] : c.files) {
            Write(file, text);
        }
        LogCapture log;
        SceneObject* prefab = PrefabLibrary::Load(c.files.front().first);
        ASSERT_NE(prefab, nullptr) << "the rest of the prefab still loads";
        auto errors = log.Messages(LogLevel::Error);
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& e) {
            return e.find("the prefab contains an instance of itself") != std::string::npos;
        }));
        int objects = 0;
        prefab->ForEachInTree([&](SceneObject&) { ++objects; });
        // Each file contributes one object: Loop alone in the first case, and A with B below it in
        // the second, where B's own instance of A is left out.
        EXPECT_EQ(objects, static_cast<int>(c.files.size()));
        // The cases share the static cache, so each one starts from an empty one.
        PrefabLibrary::Clear();
    }
}

namespace {
// An object with `depth` levels of nesting: the top-level object and depth - 1 below it.
std::string Nested(int depth) {
    std::string text;
    // Nested(3) opens two objects, puts the leaf inside them and closes both again, which makes
    // three levels. It loops instead of recursing, so the test itself can build 50000 levels
    // without using up the stack.
    for (int i = 0; i < depth - 1; ++i) {
        text += R"({ "name": "L", "children": [ )";
    }
    text += R"({ "name": "Leaf" })";
    for (int i = 0; i < depth - 1; ++i) {
        text += " ] }";
    }
    return text;
}

// The JSON pointer to the first child, the given number of levels down: 2 gives
// "/children/0/children/0", and 0 gives an empty string for the top object.
std::string ChildrenPointer(int levels) {
    std::string pointer;
    for (int i = 0; i < levels; ++i) {
        pointer += "/children/0";
    }
    return pointer;
}
} // namespace

TEST_F(ContentTest, NestingPastTheDepthLimitIsRefusedWithoutExhaustingTheStack) {
    const int limit = ObjectBuilder::MaxDepth;
    const struct {
        int depth;
        bool refused;
    } cases[] = {{limit, false}, {limit + 1, true}, {50000, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.depth);
        Write("prefabs/deep.prefab.json", Nested(c.depth));
        LogCapture log;
        SceneObject* prefab = PrefabLibrary::Load("prefabs/deep.prefab.json");
        ASSERT_NE(prefab, nullptr);
        int objects = 0;
        prefab->ForEachInTree([&](SceneObject&) { ++objects; });
        // A document that is too deep isn't dropped: the levels up to the limit are built and only
        // what lies below is left out.
        EXPECT_EQ(objects, std::min(c.depth, limit)) << "every level within the limit is built";
        auto errors = log.Messages(LogLevel::Error);
        if (!c.refused) {
            EXPECT_TRUE(errors.empty());
        } else {
            ASSERT_EQ(errors.size(), 1u);
            // The top object is level 1 and has an empty pointer, so the first refused object, at
            // level limit + 1, lies exactly limit steps down.
            EXPECT_EQ(errors[0].rfind("prefabs/deep.prefab.json: " + ChildrenPointer(limit) + ": ", 0), 0u)
                << errors[0].substr(0, 200);
            EXPECT_NE(errors[0].find("nest deeper than " + std::to_string(limit)), std::string::npos);
        }
        // Every case writes to the same path, so without clearing, the next Load would return the
        // template of the previous depth.
        PrefabLibrary::Clear();
    }
}

TEST_F(ContentTest, ACountPastItsLimitIsCutToItWithAWarning) {
    // 2000000000 fits a 32-bit int, so neither field is out of range and only the limit on
    // _spawnCount makes a difference.
    Write("prefabs/many.prefab.json",
          R"({ "components": [ { "type": "Enemy", "_spawnCount": 2000000000, "_count": 2000000000 } ] })");
    LogCapture log;
    SceneObject* prefab = PrefabLibrary::Load("prefabs/many.prefab.json");
    ASSERT_NE(prefab, nullptr);
    Enemy* e = prefab->GetComponent<Enemy>();
    EXPECT_EQ(e->_spawnCount, 500);
    EXPECT_EQ(e->_count, 2000000000) << "a field without a limit takes any value of its type";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(
        log.Messages(LogLevel::Warning),
        std::vector<std::string>{"prefabs/many.prefab.json: /components/0/_spawnCount: 2000000000 is more "
                                 "than the limit of 500; using 500"});
}

// The copy is placed inside the tree being copied. If the walk picked up objects as they were
// added, the copy would contain parts of itself.
TEST_F(ContentTest, AnObjectClonedIntoItsOwnTreeCopiesOnlyWhatWasThere) {
    Write("prefabs/grunt.prefab.json", GoodPrefab);
    SceneObject* prefab = PrefabLibrary::Load("prefabs/grunt.prefab.json");
    ASSERT_NE(prefab, nullptr);
    SceneObject* original = Cloner::Instantiate(*prefab);
    auto count = [](SceneObject& o) {
        int n = 0;
        o.ForEachInTree([&](SceneObject&) { ++n; });
        return n;
    };
    const int size = count(*original);
    ASSERT_EQ(size, 3);
    // An empty string stands for the original itself, because it needs no Find.
    const char* parents[] = {"", "Body", "Body/Center"}; // the original itself and its descendants
    for (const char* under : parents) {
        SCOPED_TRACE(std::string("under '") + under + "'");
        Transform* parent = *under ? original->GetTransform()->Find(under) : original->GetTransform();
        ASSERT_NE(parent, nullptr);
        // Counted anew each time, since every copy stays in the original's tree and doubles it:
        // the copies hold 3, then 6, then 12 objects.
        const int before = count(*original);
        SceneObject* copy = Cloner::Instantiate(*original, parent);
        EXPECT_EQ(count(*copy), before) << "the copy holds the tree as it was before the copy began";
        EXPECT_EQ(copy->GetTransform()->Parent(), parent);
    }
}

// Arguments are held to the same rules as int fields, but at the time of the call. 3.0 is accepted
// because its value is whole, while 4294967297 must not arrive as 1, its low 32 bits.
TEST_F(ContentTest, AnAuthoredCallRefusesAnArgumentItsParameterCannotHold) {
    const struct {
        const char* argument;
        const char* reason; // empty: the call is made
        int counted;
    } cases[] = {
        {"3", "", 3},
        {"3.0", "", 3},
        {"4294967297", "argument 1: 4294967297 is out of range", 0},
        {"1e20", "argument 1: 1e+20 is out of range", 0},
        {"2.5", "argument 1: expected an integer", 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.argument);
        Write("prefabs/call.prefab.json",
              std::string(R"({ "components": [ { "type": "Target" }, { "type": "Enemy",
            "_onDie": [ { "target": "@", "component": "Target", "method": "Count", "args": [)") +
                  c.argument + "] } ] } ] }");
        SceneObject* prefab = PrefabLibrary::Load("prefabs/call.prefab.json");
        ASSERT_NE(prefab, nullptr);
        // The capture starts after loading, so the errors counted below come from Invoke alone.
        LogCapture log;
        prefab->GetComponent<Enemy>()->_onDie.Invoke();
        EXPECT_EQ(prefab->GetComponent<Target>()->counted, c.counted);
        auto errors = log.Messages(LogLevel::Error);
        // An empty reason marks the cases where the call goes through and nothing may be logged.
        if (*c.reason == 0) {
            EXPECT_TRUE(errors.empty());
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        }
        // The next case rewrites the same file, which would be ignored while the old template is
        // cached.
        PrefabLibrary::Clear();
    }
}

// Covers both ways out of the root, a relative path that climbs with ".." and an absolute path.
// Each returns null and logs one error.
TEST_F(ContentTest, ContentPathsCannotLeaveTheContentFolders) {
    LogCapture log;
    EXPECT_EQ(PrefabLibrary::Load("../outside.prefab.json"), nullptr);
    EXPECT_EQ(PrefabLibrary::Load("/etc/passwd"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(ContentTest, ASceneLoadsWholeBeforeAnyHookRuns) {
    Write("prefabs/grunt.prefab.json", GoodPrefab);
    Write("scenes/Arena.scene.json", R"({
      "name": "Arena",
      "objects": [
        { "name": "Boss", "components": [ { "type": "Enemy", "_center": "@Spot/Inner" } ] },
        { "name": "Spot", "children": [ { "name": "Inner" } ] },
        { "prefab": "prefabs/grunt.prefab.json", "name": "Grunt A", "position": [3, 0, 0] } ] })");
    LogCapture log;
    // Boss comes first in the file but refers to an object inside Spot, which comes after it. The
    // reference can only be set when Awake runs if all objects are built and resolved before the
    // first hook.
    _host.LoadScene("Arena");
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.Entries().empty() ? "" : log.Entries()[0].message);
    EXPECT_EQ(_host.ActiveSceneName(), "Arena");
    auto& roots = _host.ActiveScene().RootObjects();
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[0]->Name(), "Boss");
    // The name and position given beside "prefab" replace the prefab's own, and the roots keep the
    // order of the file.
    EXPECT_EQ(roots[2]->Name(), "Grunt A");
    EXPECT_EQ(roots[2]->GetTransform()->Position(), glm::vec3(3, 0, 0));
    auto* boss = roots[0]->GetComponent<Enemy>();
    EXPECT_TRUE(boss->centerKnownOnAwake)
        << "a reference to a later object is resolved before the creation hooks";
    EXPECT_EQ(boss->awakeCount, 1);
    EXPECT_EQ(roots[2]->GetComponent<Enemy>()->awakeCount, 1);
}

TEST_F(ContentTest, ALoadReplacesTheSceneButKeepsSurvivors) {
    Write("scenes/A.scene.json", R"({ "objects": [ { "name": "InA" } ] })");
    Write("scenes/B.scene.json", R"({ "objects": [ { "name": "InB" } ] })");
    _host.LoadScene("A");
    SceneObject* survivor = SceneObject::Create("Survivor");
    // Without this the object would go with scene A, in which it was created.
    SceneObject::DontDestroyOnLoad(survivor);
    Ref<SceneObject> inA(SceneObject::Find("InA"));
    ASSERT_TRUE(inA);
    _host.LoadScene("B");
    // The Ref turns false once its object is destroyed, so it can still be asked after the load,
    // where a plain pointer would dangle.
    EXPECT_FALSE(inA);
    EXPECT_NE(SceneObject::Find("Survivor"), nullptr);
    EXPECT_NE(SceneObject::Find("InB"), nullptr);
}

TEST_F(ContentTest, ScenesThatCannotBePreparedRaiseAnError) {
    Write("scenes/Broken.scene.json", "{ nope");
    // Unlike a bad prefab, which gives null and a logged error, a scene that is missing or
    // malformed throws. The asynchronous load throws from the call itself rather than through its
    // operation.
    EXPECT_THROW(_host.LoadScene("Missing"), std::runtime_error);
    EXPECT_THROW(_host.LoadScene("Broken"), std::runtime_error);
    EXPECT_THROW(_host.LoadSceneAsync("Missing"), std::runtime_error);
}

TEST_F(ContentTest, AnAsynchronousLoadWaitsForItsActivationPermission) {
    Write("scenes/Next.scene.json", R"({ "objects": [ { "name": "InNext" } ] })");
    auto op = _host.LoadSceneAsync("Next");
    op->SetAllowSceneActivation(false);
    // Several frames pass to show that the load really waits: progress stays at 0.9 and none of
    // the new scene's objects can be found.
    for (int i = 0; i < 3; ++i) {
        _host.Frame(1.0 / 60);
    }
    EXPECT_FALSE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_EQ(SceneObject::Find("InNext"), nullptr);
    op->SetAllowSceneActivation(true);
    // Once permission is given, a single frame is enough to activate the scene and finish the
    // operation.
    _host.Frame(1.0 / 60);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_NE(SceneObject::Find("InNext"), nullptr);
    EXPECT_EQ(_host.ActiveSceneName(), "Next");
}

TEST_F(ContentTest, ADumpShowsEveryAuthoredField) {
    Write("prefabs/grunt.prefab.json", GoodPrefab);
    SceneObject* prefab = PrefabLibrary::Load("prefabs/grunt.prefab.json");
    ASSERT_NE(prefab, nullptr);
    nlohmann::json dump = ObjectDump::ToJson(*prefab);
    EXPECT_EQ(dump["name"], "Grunt");
    // The file lists Enemy first, but the dump has another component ahead of it, so it is found
    // at index 1.
    const auto& enemy = dump["components"][1];
    EXPECT_EQ(enemy["type"], "Enemy");
    EXPECT_EQ(enemy["_health"], 40);
    // The dump writes a reference as the name of the object it points to, not as the
    // "@Body/Center" path it was authored with.
    EXPECT_EQ(enemy["_center"], "Center");
    EXPECT_EQ(enemy["_rewards"][0]["Description"], "Gold");
    EXPECT_EQ(enemy["_onDie"][0]["method"], "Hit");
    EXPECT_EQ(dump["children"][0]["children"][0]["active"], false);
}
