/*
 * Registers a small family of component types and checks what a type registry gives back for their
 * names: a factory, a type match and the methods bound to them. The fixture registers the types
 * before each test body, then the tests look entries up by string and use them on real objects. A
 * name belongs to one type, so the last test tries to take names that are in use and looks the old
 * entries up again afterwards.
 */
#include "platform/reflect/TypeRegistry.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string_view>

using namespace Platform;

namespace {

class Dial : public Behaviour {
public:
    static constexpr std::string_view ContentName = "RegistryDial";
    static void Bind(MethodBinder<Dial>& bind) { bind("Turn", &Dial::Turn); }
    void Turn(int steps) { position += steps; }
    int position = 0;
};

class SafeDial : public Dial {
public:
    static constexpr std::string_view ContentName = "RegistrySafeDial";
    static void Bind(MethodBinder<SafeDial>& bind) { bind("Lock", &SafeDial::Lock); }
    void Lock() { locked = true; }
    bool locked = false;
};

// Declares its own name but no methods: it must not bind its base's under its name.
class PlainDial : public Dial {
public:
    // Dial::Bind can still be reached through this class by ordinary C++ name lookup, so the
    // registry has to tell an inherited Bind from a declared one. The case table expects no "Turn"
    // under this name.
    static constexpr std::string_view ContentName = "RegistryPlainDial";
};

// Wants a name that another type already has.
class Impostor : public Behaviour {
public:
    static constexpr std::string_view ContentName = "RegistryDial";
};

class TypeRegistryTest : public ::testing::Test {
protected:
    // A new fixture is built for each test, so these calls repeat within one process. That works
    // because registering the same type under its own name again does not throw.
    TypeRegistryTest() {
        TypeRegistry::Register<SafeDial, PlainDial>();
        TypeRegistry::RegisterAbstract<Dial>();
    }
};

TEST_F(TypeRegistryTest, ATypeIsFoundByTheNameItDeclaresWithTheMethodsItBinds) {
    const auto* safe = TypeRegistry::Find("RegistrySafeDial");
    ASSERT_NE(safe, nullptr);
    ASSERT_TRUE(safe->create);
    auto made = safe->create();
    EXPECT_NE(dynamic_cast<SafeDial*>(made.get()), nullptr);
    EXPECT_EQ(TypeRegistry::NameOf(*made), "RegistrySafeDial");

    // Dial could be constructed in C++; it is RegisterAbstract that leaves create empty. matches
    // still accepts the SafeDial made above, because a SafeDial is a Dial.
    const auto* dial = TypeRegistry::Find("RegistryDial");
    ASSERT_NE(dial, nullptr);
    EXPECT_FALSE(dial->create) << "an abstract name finds components but makes none";
    EXPECT_TRUE(dial->matches(*made));

    struct Case {
        const char* type;
        const char* method;
        bool bound;
    };
    const Case cases[] = {
        {"RegistrySafeDial", "Lock", true},   {"RegistryDial", "Turn", true},
        {"RegistrySafeDial", "Turn", false}, // bound under the base's name only
        {"RegistryPlainDial", "Turn", false}, {"RegistryDial", "Lock", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TypeRegistry::FindMethod(c.type, c.method) != nullptr, c.bound)
            << c.type << "." << c.method;
    }
}

TEST_F(TypeRegistryTest, ABoundMethodRunsOnTheTargetWithItsArguments) {
    SafeDial safe;
    const auto* lock = TypeRegistry::FindMethodFor(safe, "RegistrySafeDial", "Lock");
    ASSERT_NE(lock, nullptr);
    (*lock)(safe, {});
    EXPECT_TRUE(safe.locked);
    // A method of the base is found for the derived type through the base's name.
    const auto* turn = TypeRegistry::FindMethodFor(safe, "RegistrySafeDial", "Turn");
    // The argument goes in as a long long and reaches Turn's int parameter, so position goes from
    // 0 to 3.
    ASSERT_NE(turn, nullptr);
    (*turn)(safe, {3LL});
    EXPECT_EQ(safe.position, 3);
}

TEST_F(TypeRegistryTest, ANameIsRefusedToASecondTypeAndKeptByTheFirst) {
    EXPECT_NO_THROW(TypeRegistry::Register<SafeDial>()) << "the same type again is harmless";
    EXPECT_THROW(TypeRegistry::Register<Impostor>(), std::logic_error);
    EXPECT_THROW(TypeRegistry::RegisterComponent<PlainDial>("RegistrySafeDial"), std::logic_error);

    // A refused registration must leave the old entry whole. Had PlainDial taken the name, the
    // cast below would give null, since a PlainDial is not a SafeDial.
    const auto* safe = TypeRegistry::Find("RegistrySafeDial");
    ASSERT_NE(safe, nullptr);
    EXPECT_NE(dynamic_cast<SafeDial*>(safe->create().get()), nullptr);
    const auto* dial = TypeRegistry::Find("RegistryDial");
    ASSERT_NE(dial, nullptr);
    EXPECT_FALSE(dial->create) << "the abstract name still stands for the base";
}

} // namespace
