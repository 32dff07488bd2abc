// String lists: case-insensitive lookups, index checks and the owning list's freeing rules.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "util/uXMLTools.h"

namespace tarvelo {
namespace {

TEST(StringList, IndexOfIgnoresAsciiCaseOnly) {
    TStringList list;
    list.Add("Alpha");
    list.Add("beta");
    list.Add("ALPHA");
    list.Add("\xC4rger");
    // "Alpha" at 0 is found before "ALPHA" at 2, so the first match wins.
    EXPECT_EQ(list.IndexOf("alpha"), 0);
    EXPECT_EQ(list.IndexOf("BETA"), 1);
    EXPECT_EQ(list.IndexOf("\xC4RGER"), 3);
    EXPECT_EQ(list.IndexOf("\xE4rger"), -1);  // bytes beyond ASCII compare exactly
    // The comparison covers the whole string, so a prefix such as "alph" does not match, and ""
    // matches only an empty entry.
    EXPECT_EQ(list.IndexOf("alph"), -1);
    EXPECT_EQ(list.IndexOf(""), -1);
    list.Add("");
    EXPECT_EQ(list.IndexOf(""), 4);
}

TEST(StringList, ValuesTakesTheFirstMatchingNameBeforeTheFirstEqualSign) {
    TStringList list;
    for (const char* line : {"noequal", "tA=string", "ta=integer", "a=b=c", "=empty", "tB="}) {
        list.Add(line);
    }
    // The name is the text before the first '=' and the value is everything after it. So "a" gives
    // "b=c", and "a=b" finds nothing. An entry without '=' has no name, so "noequal" gives "".
    // "tA" is listed before "ta" and wins for both spellings.
    const std::pair<const char*, const char*> cases[] = {
        {"tA", "string"}, {"TA", "string"}, {"a", "b=c"},    {"a=b", ""},
        {"", "empty"},    {"tb", ""},       {"noequal", ""}, {"missing", ""},
    };
    for (const auto& [name, value] : cases) {
        EXPECT_EQ(list.Values(name), value) << name;
    }
}

TEST(StringList, IndexOutsideTheListThrows) {
    TStringList list;
    list.Add("x");
    EXPECT_THROW(list.Strings(1), std::out_of_range);
    EXPECT_THROW(list.Objects(-1), std::out_of_range);
    EXPECT_THROW(list.Delete(1), std::out_of_range);
    EXPECT_THROW(list.SetStrings(-1, "y"), std::out_of_range);
    // The calls that threw left the list unchanged.
    EXPECT_EQ(list.Count(), 1);
}

// Records the order in which objects are freed.
class Tracked : public TObject {
public:
    Tracked(int id, std::vector<int>& freed) : id_(id), freed_(freed) {}
    // The destructor records this object's id, so the tests can read the order in which objects
    // were freed.
    ~Tracked() override { freed_.push_back(id_); }

private:
    int id_;
    // This is a reference into the test's vector, which must outlive every Tracked object.
    std::vector<int>& freed_;
};

TEST(ManagedStringList, ClearFreesFirstToLastAndSkipsEmptyEntries) {
    std::vector<int> freed;
    tManagedStringList list;
    list.AddOwned("a", std::make_unique<Tracked>(1, freed));
    list.Add("no object");
    list.AddOwned("b", std::make_unique<Tracked>(2, freed));
    list.AddOwned("c", std::make_unique<Tracked>(3, freed));
    list.Clear();
    // The entry added with Add holds no object and is skipped, while the owned objects are freed
    // in list order.
    EXPECT_EQ(freed, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list.Count(), 0);
}

TEST(ManagedStringList, DeleteAndReplaceFreeNothingDestructionFreesTheRest) {
    std::vector<int> freed;
    auto kept = std::make_unique<Tracked>(1, freed);
    {
        tManagedStringList list;
        list.AddOwned("a", std::make_unique<Tracked>(2, freed));
        list.AddOwned("b", std::make_unique<Tracked>(3, freed));
        // The object is added with AddObject, so the list does not own it. kept frees it at the
        // end of the test.
        list.AddObject("c", kept.get());

        // Swap the objects of two entries, as the class ordering does.
        TObject* first = list.Objects(0);
        list.SetObjects(0, list.Objects(1));
        list.SetObjects(1, first);
        list.Delete(2);  // the object stays alive
        EXPECT_TRUE(freed.empty());
    }
    // After the swap, entry 0 holds object 3 and entry 1 holds object 2. Destruction frees by
    // entry, so the order is 3 then 2. Object 1, the deleted entry's object, is not freed by the
    // list.
    EXPECT_EQ(freed, (std::vector<int>{3, 2}));
}

}  // namespace
}  // namespace tarvelo
