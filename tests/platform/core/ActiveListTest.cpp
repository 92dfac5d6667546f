#include "platform/core/ActiveList.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using namespace Platform;

namespace {

struct Item {
    char name;
};
// The same list for a kind that keeps its own enable number.
struct NumberedItem : ActiveListed<NumberedItem> {
    char name;
};

// Every case runs on both kinds of list.
enum class Kind { Looked, Numbered };

// One of the two lists, seen through its items' names.
struct List {
    static inline Kind kind = Kind::Looked;
    static std::vector<Item> plain;
    static std::vector<NumberedItem> numbered;

    static void Add(Item* item) {
        kind == Kind::Looked ? ActiveList<Item>::Add(item) : ActiveList<NumberedItem>::Add(Twin(item));
    }
    static void Remove(Item* item) {
        kind == Kind::Looked ? ActiveList<Item>::Remove(item) : ActiveList<NumberedItem>::Remove(Twin(item));
    }
    // The list as the plain items of the same names.
    static std::vector<Item*> Items() {
        if (kind == Kind::Looked) {
            return ActiveList<Item>::Items();
        }
        std::vector<Item*> out;
        for (NumberedItem* n : ActiveList<NumberedItem>::Items()) {
            out.push_back(n != nullptr ? &plain[static_cast<size_t>(n - numbered.data())] : nullptr);
        }
        return out;
    }
    static size_t HeldPlaces() {
        return kind == Kind::Looked ? ActiveList<Item>::HeldPlaces() : ActiveList<NumberedItem>::HeldPlaces();
    }
    static NumberedItem* Twin(Item* item) { return &numbered[static_cast<size_t>(item - plain.data())]; }
};
std::vector<Item> List::plain = [] {
    std::vector<Item> pool;
    for (char c = 'a'; c <= 'z'; ++c) {
        pool.push_back({c});
    }
    return pool;
}();
std::vector<NumberedItem> List::numbered = [] {
    std::vector<NumberedItem> pool(26);
    for (char c = 'a'; c <= 'z'; ++c) {
        pool[static_cast<size_t>(c - 'a')].name = c;
    }
    return pool;
}();

// The behaviour the list promises, written the plain way: in enable order, each once.
class PlainModel {
public:
    void Add(Item* item) {
        if (std::find(_items.begin(), _items.end(), item) == _items.end()) {
            _items.push_back(item);
        }
    }
    void Remove(Item* item) { std::erase(_items, item); }
    const std::vector<Item*>& Items() const { return _items; }

private:
    std::vector<Item*> _items;
};

std::string Names(const std::vector<Item*>& items) {
    std::string out;
    for (const Item* i : items) {
        out += i != nullptr ? i->name : '0';
    }
    return out;
}

// Plays scripts on the list of one kind against the plain model.
class ListPlayer {
public:
    explicit ListPlayer(Kind kind) { List::kind = kind; }
    // The list lives as long as the program; each case leaves it as it found it.
    ~ListPlayer() {
        std::vector<Item*> left = List::Items();
        for (Item* i : left) {
            List::Remove(i);
        }
        EXPECT_TRUE(List::Items().empty());
    }
    Item* Of(char name) { return &List::plain[static_cast<size_t>(name - 'a')]; }

    // "+a" enables a, "-a" disables it, "?" reads the list (which closes the holes left
    // so far) and checks it against the model, as a system reading it between events would.
    void Play(const std::string& script) {
        for (size_t i = 0; i < script.size(); ++i) {
            char op = script[i];
            if (op == '?') {
                ASSERT_EQ(Names(List::Items()), Names(model.Items())) << "at " << i << " of " << script;
            } else if (op == '+' || op == '-') {
                Item* item = Of(script[++i]);
                op == '+' ? List::Add(item) : List::Remove(item);
                op == '+' ? model.Add(item) : model.Remove(item);
            }
        }
        EXPECT_EQ(Names(List::Items()), Names(model.Items())) << script;
    }

    PlainModel model;
};

class ActiveListTest : public ::testing::TestWithParam<Kind>, public ListPlayer {
protected:
    ActiveListTest() : ListPlayer(GetParam()) {}
};

std::string KindName(Kind k) {
    return k == Kind::Looked ? "Looked" : "Numbered";
}

struct Script {
    const char* name;
    const char* ops;
};

class ActiveListOrderTest : public ::testing::TestWithParam<std::tuple<Kind, Script>> {};

TEST_P(ActiveListOrderTest, MatchesThePlainModel) {
    ListPlayer(std::get<0>(GetParam())).Play(std::get<1>(GetParam()).ops);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, ActiveListOrderTest,
    ::testing::Combine(::testing::Values(Kind::Looked, Kind::Numbered),
                       ::testing::Values(Script{"EnableOrderKept", "+c +a +b"},
                                         Script{"RemoveFirstMiddleLast", "+a +b +c +d -a ? -c ? -d"},
                                         Script{"ReAddedGoesToTheEnd", "+a +b +c -a +a ? -b +b"},
                                         Script{"ReAddedBeforeTheHoleIsClosed", "+a +b +c -b +b -a +a"},
                                         Script{"RemovedTwiceOnlyOnce", "+a +b -a -a ? -a"},
                                         Script{"NeverAddedIsIgnored", "-z +a -z ? +b -y"},
                                         Script{"AddedTwiceKeepsItsFirstPlace", "+a +b +a ? +a -b +b"},
                                         Script{"EmptiedAndRefilled", "+a +b -b -a ? +b +a ? -a -b"},
                                         Script{"ManyHolesClosedInOneRead",
                                                "+a +b +c +d +e +f -b -d -f +g -a"})),
    [](const auto& testInfo) {
        return KindName(std::get<0>(testInfo.param)) + std::get<1>(testInfo.param).name;
    });

TEST_P(ActiveListTest, LongMixesOfEventsMatchThePlainModel) {
    // Holes closed by reads at every spacing, and by removals when reads are rare;
    // places found again after many closings.
    for (int readOneIn : {9, 400}) {
        std::mt19937 random(11);
        std::string script;
        for (int i = 0; i < 6000; ++i) {
            int roll = static_cast<int>(random() % static_cast<unsigned>(readOneIn));
            char name = static_cast<char>('a' + random() % 26);
            script += roll == 0 ? std::string("?") : std::string(roll % 2 == 0 ? "+" : "-") + name;
        }
        Play(script);
    }
}

TEST_P(ActiveListTest, UnreadListStaysAsSmallAsWhatItHolds) {
    // As without a renderer: items switch on and off for ever and nobody reads the list.
    Play("+a +b");
    for (int round = 0; round < 20000; ++round) {
        List::Add(Of('c'));
        List::Remove(Of('c'));
    }
    EXPECT_LE(List::HeldPlaces(), 2u * 64 + 2);
    Play("+d -a");
}

TEST_P(ActiveListTest, AWalkOverACopySurvivesEventsDuringIt) {
    Play("+a +b +c +d");
    // As a system's handlers do: each visited item switches others off and a new one on.
    std::vector<Item*> walk = List::Items();
    std::string visited;
    for (Item* i : walk) {
        visited += i->name;
        if (i->name == 'a') {
            List::Remove(Of('c'));
            model.Remove(Of('c'));
            List::Add(Of('e'));
            model.Add(Of('e'));
        }
        if (i->name == 'b') {
            List::Remove(Of('b'));
            model.Remove(Of('b'));
        }
    }
    EXPECT_EQ(visited, "abcd");
    EXPECT_EQ(Names(List::Items()), "ade");
    Play("+b +c -e");
}

INSTANTIATE_TEST_SUITE_P(Kinds, ActiveListTest, ::testing::Values(Kind::Looked, Kind::Numbered),
                         [](const auto& testInfo) { return KindName(testInfo.param); });

} // namespace
