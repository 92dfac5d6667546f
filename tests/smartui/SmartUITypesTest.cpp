/*
 * Checks the names through which content reaches the smart UI types. One parameterized test
 * compares each type's authored field names with a fixed list, order included. The other looks
 * methods up by name, and calls one on a live page to see that it takes effect.
 */
#include "SmartUIFixture.h"

#include "smartui/Page_SUI.h"
#include "smartui/SmartUITypes.h"
#include "tests/platform/AuthoredFieldNames.h"

#include <ostream>
#include <string>
#include <vector>

namespace SmartUITest {

using Platform::TypeRegistry;

namespace {

struct TypeCase {
    const char* type;
    std::vector<std::string> fields; // the authored fields content names, in order
};
void PrintTo(const TypeCase& c, std::ostream* os) {
    *os << c.type;
}

class SmartUITypes : public SmartUIFixture, public ::testing::WithParamInterface<TypeCase> {};

// Registers on every run instead of relying on another test having done it, so Register is called
// repeatedly in one process.
TEST_P(SmartUITypes, ContentCanMakeEachTypeAndNameItsAuthoredFieldsInOrder) {
    SmartUI::SmartUITypes::Register();
    EXPECT_EQ(AuthoredFieldNames(GetParam().type), GetParam().fields);
}

const std::vector<std::string> Base{"_showDelay", "_duration", "_unscaledTime"};
// Puts the shared fields first: With({"_easy"}) gives _showDelay, _duration, _unscaledTime, _easy.
std::vector<std::string> With(std::vector<std::string> more) {
    std::vector<std::string> all = Base;
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

// Spelling is compared exactly, and it differs between types: _hideEasy in one, _hideEase in
// another. Renaming a field means changing its entry here.
INSTANTIATE_TEST_SUITE_P(
    EveryType, SmartUITypes,
    ::testing::Values(
        TypeCase{"BaseElement_SUI", Base}, TypeCase{"FadeElement_SUI", With({"_easy"})},
        TypeCase{"RectMoveElement_SUI", With({"_showOffset", "_hideOffset", "_showEasy", "_hideEasy"})},
        TypeCase{"RotationElement_SUI",
                 With({"_showRotateZOffset", "_hideRotateZOffset", "_showEasy", "_hideEase", "_rotateMode"})},
        TypeCase{"ScaleElement_SUI", With({"_showEase", "_hideEase", "_showStartScale", "_hideEndScale"})},
        TypeCase{"Page_SUI", {}}, TypeCase{"PageTurning_SUI", {"_closeAllOnStart", "_pages"}},
        TypeCase{"SwitchPage_SUI", {"_showPage", "_hidePage"}}),
    [](const ::testing::TestParamInfo<TypeCase>& param) { return std::string(param.param.type); });

using SmartUICalls = SmartUIFixture;

TEST_F(SmartUICalls, ClickListsCanDriveAPage) {
    SmartUI::SmartUITypes::Register();
    auto* page = Ui("Page")->AddComponent<SmartUI::Page_SUI>();
    const auto* hide = TypeRegistry::FindMethod("Page_SUI", "StartHiding");
    // The lookup returns a pointer that is null for an unknown name, so the test stops here before
    // calling through it.
    ASSERT_NE(hide, nullptr);
    (*hide)(*page, {});
    EXPECT_EQ(page->Status(), SmartUI::PageStatus_SUI::Hiding);
    for (const char* method : {"ShowNextPage", "ShowPreviousPage", "CloseAll"}) {
        // Streaming the name tells which of the three lookups failed.
        EXPECT_NE(TypeRegistry::FindMethod("PageTurning_SUI", method), nullptr) << method;
    }
    EXPECT_NE(TypeRegistry::FindMethod("SwitchPage_SUI", "ChangePages"), nullptr);
}

} // namespace

} // namespace SmartUITest
