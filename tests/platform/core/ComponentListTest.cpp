#include "platform/core/ComponentList.h"
#include "platform/core/Component.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace Platform;

namespace {

// A component that says when it goes and what its list held at that moment.
class Marked : public Component {
public:
    Marked(int id, std::vector<std::string>& journal, const ComponentList* list)
        : _id(id), _journal(journal), _list(list) {}
    ~Marked() override {
        std::string entry = "~" + std::to_string(_id) + ":";
        if (_list != nullptr) {
            for (const ComponentSlot& c : *_list) {
                entry += std::to_string(static_cast<const Marked*>(c.get())->_id);
            }
        }
        _journal.push_back(entry);
    }
    int Id() const { return _id; }

private:
    int _id;
    std::vector<std::string>& _journal;
    const ComponentList* _list;
};

std::string Order(const ComponentList& list) {
    std::string order;
    for (const ComponentSlot& c : list) {
        order += std::to_string(static_cast<const Marked*>(c.get())->Id());
    }
    return order;
}

struct Step {
    char op;   // 'r' reserve, 'p' push (ids count up from 1), 'e' erase at, 'b' pop back
    int value; // the room or the index
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
    const char* order;
    std::vector<std::string> freed; // in order, each with what the list held then
};

void PrintTo(const Scenario& s, std::ostream* os) {
    *os << s.name;
}

class ComponentListScenarios : public ::testing::TestWithParam<Scenario> {};

// Growing from the two kept in place into an array, and past its room, keeps the order;
// a component freed by erase or pop_back has already left the list.
TEST_P(ComponentListScenarios, KeepsOrderAndFreesWhatLeaves) {
    const Scenario& s = GetParam();
    std::vector<std::string> journal;
    {
        ComponentList list;
        int next = 1;
        for (const Step& step : s.steps) {
            switch (step.op) {
            case 'r':
                list.reserve(static_cast<size_t>(step.value));
                break;
            case 'p':
                list.push_back(std::make_unique<Marked>(next++, journal, &list));
                break;
            case 'e':
                list.erase(list.begin() + step.value);
                break;
            case 'b':
                list.pop_back();
                break;
            }
        }
        EXPECT_EQ(Order(list), s.order);
        EXPECT_EQ(list.size(), std::string(s.order).size());
        EXPECT_EQ(list.empty(), std::string(s.order).empty());
        if (!list.empty()) {
            EXPECT_EQ(static_cast<Marked*>(list.back().get())->Id(),
                      s.order[std::string(s.order).size() - 1] - '0');
        }
        EXPECT_EQ(journal, s.freed);
        journal.clear();
    }
    // The list's own end frees the rest last to first, as the objects' teardown expects.
    std::vector<std::string> rest;
    std::string order = s.order;
    for (size_t n = order.size(); n > 0; --n) {
        rest.push_back("~" + order.substr(n - 1, 1) + ":" + order.substr(0, n - 1));
    }
    EXPECT_EQ(journal, rest);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, ComponentListScenarios,
    ::testing::Values(
        Scenario{"Empty", {}, "", {}}, Scenario{"OneInPlace", {{'p', 0}}, "1", {}},
        Scenario{"GrowsPastTheFirst", {{'p', 0}, {'p', 0}, {'p', 0}}, "123", {}},
        Scenario{
            "GrowsPastItsRoom", {{'r', 2}, {'p', 0}, {'p', 0}, {'p', 0}, {'p', 0}, {'p', 0}}, "12345", {}},
        Scenario{"ReservedExactly", {{'r', 3}, {'p', 0}, {'p', 0}, {'p', 0}}, "123", {}},
        Scenario{"EraseTheOneInPlace", {{'p', 0}, {'e', 0}, {'p', 0}}, "2", {"~1:"}},
        Scenario{"EraseFromTheMiddle", {{'p', 0}, {'p', 0}, {'p', 0}, {'e', 1}}, "13", {"~2:13"}},
        Scenario{"EraseTheFirstOfMany", {{'p', 0}, {'p', 0}, {'e', 0}, {'p', 0}}, "23", {"~1:2"}},
        Scenario{"EraseTheSecondInPlace", {{'p', 0}, {'p', 0}, {'e', 1}, {'p', 0}}, "13", {"~2:1"}},
        Scenario{
            "ErasedInPlaceThenGrown", {{'p', 0}, {'p', 0}, {'e', 0}, {'p', 0}, {'p', 0}}, "234", {"~1:2"}},
        Scenario{"PopBackToEmptyAndRefill",
                 {{'p', 0}, {'p', 0}, {'b', 0}, {'b', 0}, {'b', 0}, {'p', 0}},
                 "3",
                 {"~2:1", "~1:"}}),
    [](const ::testing::TestParamInfo<Scenario>& param) { return std::string(param.param.name); });

// The host takes a component out of its slot before it erases the slot; the erase then
// frees nothing and the component is the taker's.
TEST(ComponentList, ATakenComponentIsNotFreedByTheErase) {
    std::vector<std::string> journal;
    ComponentList list;
    for (int id = 1; id <= 2; ++id) {
        list.push_back(std::make_unique<Marked>(id, journal, nullptr));
    }
    std::unique_ptr<Component> taken = std::move(list[0]);
    list.erase(list.begin());
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Order(list), "2");
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(static_cast<Marked*>(taken.get())->Id(), 1);
    taken.reset();
    EXPECT_EQ(journal, std::vector<std::string>{"~1:"});
}

TEST(ComponentList, ANullIsNotKept) {
    ComponentList list;
    list.push_back(nullptr);
    EXPECT_TRUE(list.empty()) << "an empty slot would read as no component";
}

} // namespace
