/*
 * Checks that names with equal text share one stored copy, and that the copy goes once its last
 * holder is reassigned or destroyed. The cases compare addresses of Text() and count stored texts
 * through the fixture's Held().
 */
#include "platform/core/ObjectName.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Platform;

namespace {

// Counts from a baseline, since other names in the program may be held already.
struct SharedTextsFixture : ::testing::Test {
    size_t before = ObjectName::SharedTexts();
    size_t Held() const { return ObjectName::SharedTexts() - before; }
};

TEST_F(SharedTextsFixture, EqualTextsShareOneCopyUntilTheLastNameLetsGo) {
    auto a = std::make_unique<ObjectName>("Hips-only-here");
    ObjectName b("Hips-only-here");
    ObjectName c(*a);
    EXPECT_EQ(Held(), 1u);
    EXPECT_EQ(&a->Text(), &b.Text()) << "one copy for every name with that text";
    EXPECT_EQ(&a->Text(), &c.Text());
    a.reset();
    EXPECT_EQ(b.Text(), "Hips-only-here") << "the others keep the text";
    // c still holds the old text after this line; c = b then releases it, so Held() ends at 1, not
    // 2.
    b = "Spine-only-here";
    c = b;
    EXPECT_EQ(c.Text(), "Spine-only-here");
    EXPECT_EQ(Held(), 1u) << "the first text went with its last holder";
}

TEST_F(SharedTextsFixture, EmptyNamesHoldNothing) {
    ObjectName none;
    ObjectName cleared("made-then-cleared");
    cleared = "";
    EXPECT_EQ(none.Text(), "");
    EXPECT_EQ(cleared.Text(), "");
    EXPECT_EQ(Held(), 0u);
}

TEST_F(SharedTextsFixture, AssigningAViewOfItsOwnTextOrItselfKeepsIt) {
    ObjectName a("sole-holder-text");
    // Dropping the five characters of "sole-" leaves "holder-text", which must be read before the
    // old copy is freed.
    a = std::string_view(a.Text()).substr(5); // the view points into the copy being let go
    EXPECT_EQ(a.Text(), "holder-text");
    ObjectName& same = a;
    a = same;
    EXPECT_EQ(a.Text(), "holder-text");
    EXPECT_EQ(Held(), 1u);
}

TEST_F(SharedTextsFixture, NamesMadeUpAtRunTimeDoNotPileUp) {
    {
        // The inner scope destroys the vector before the final count, which must return to 0.
        std::vector<ObjectName> names;
        for (int i = 0; i < 1000; ++i) {
            names.emplace_back("Pooled_" + std::to_string(i));
        }
        EXPECT_EQ(Held(), 1000u);
        for (ObjectName& n : names) {
            n = "Pooled";
        }
        EXPECT_EQ(Held(), 1u);
    }
    EXPECT_EQ(Held(), 0u);
}

} // namespace
