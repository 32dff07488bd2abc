// Class ordering: the worked cases, and equality with the plain passes on random graphs.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <vector>

#include "model/uXSDobj.h"

namespace tarvelo {
namespace {

// Checks tClassDefs::OrderClasses against hand-worked orderings and against DirectOrder, which
// restates the placement passes step by step. Fill builds each model from ClassSpec lists, and a
// class uses another by having a property whose type name is t followed by that class's name.
// DirectOrder has to run before OrderClasses, because ordering rearranges the model it reads.
// RandomGraph supplies chains, rings, repeated names and mostly free graphs. The random test
// compares placement object by object, so two classes with the same name are still told apart.
struct ClassSpec {
    std::string name;
    std::vector<std::string> typeNames;
};

// Each type name becomes a property named p, of kind E, with MaxOccurs -1 and IsSimple false; only
// the type names affect the ordering, so the other fields are fixed.
void Fill(tClassDefs& model, const std::vector<ClassSpec>& specs) {
    for (const ClassSpec& classDesc : specs) {
        tClassDef& classDef = model.AddClass(std::make_unique<tClassDef>(classDesc.name));
        for (const std::string& typeName : classDesc.typeNames) {
            classDef.AddProperty(std::make_unique<tProperty>("p", typeName, "E", -1, false));
        }
    }
}

// The entry strings; also checks that each entry's string is its class's name.
std::vector<std::string> Names(const tClassDefs& model) {
    std::vector<std::string> names;
    for (int i = 0; i < model.Count(); ++i) {
        EXPECT_EQ(model.Strings(i), model.ClassDef(i).Name);
        names.push_back(model.Strings(i));
    }
    return names;
}

// Orders a fresh model and returns only names, because the model and its class pointers die when
// this returns.
std::vector<std::string> Ordered(const std::vector<ClassSpec>& specs) {
    tClassDefs model;
    Fill(model, specs);
    model.OrderClasses();
    return Names(model);
}

// The passes as they are described: scan the remaining classes from the end, place the first
// one none of whose properties names a remaining class, start again; the rest keep their
// remaining order.
std::vector<const tClassDef*> DirectOrder(const tClassDefs& model) {
    // placed below holds pointers into model, so the result is only valid while model lives.
    TStringList remaining;
    for (int i = 0; i < model.Count(); ++i) {
        remaining.AddObject(model.Strings(i), model.Objects(i));
    }
    std::vector<const tClassDef*> placed;
    bool placedOne = true;
    // Stops as soon as a full scan places nothing, so classes whose uses never clear, such as a
    // self use, are appended in their remaining order; each placement restarts the scan from the
    // end.
    while (placedOne && remaining.Count() > 0) {
        placedOne = false;
        for (int i = remaining.Count() - 1; i >= 0; --i) {
            const auto* candidate = static_cast<const tClassDef*>(remaining.Objects(i));
            bool canPlace = true;
            for (int p = 0; p < candidate->Properties.Count() && canPlace; ++p) {
                // Any remaining class blocks placement when its name matches, the candidate itself
                // included, so a self use never clears.
                canPlace = !UsesRemainingClass(candidate->Property(p).TypeName, remaining);
            }
            if (canPlace) {
                placed.push_back(candidate);
                remaining.Delete(i);
                placedOne = true;
                break;
            }
        }
    }
    for (int i = 0; i < remaining.Count(); ++i) {
        placed.push_back(static_cast<const tClassDef*>(remaining.Objects(i)));
    }
    return placed;
}

TEST(OrderClasses, WorkedCases) {
    using Names = std::vector<std::string>;
    struct Case {
        const char* what;
        std::vector<ClassSpec> classes;
        Names expected;
    };
    // Traced by scanning from the end each time: in "c waits for a", c names a, so b is placed,
    // then a, then c; in "waits for both classes named X", Y goes first, then the X using tY, then
    // the free X, and user comes last because tX blocks it while either X remains; in the ring
    // case only free can be placed, and r1, u, r2, s keep their order.
    const Case cases[] = {
        {"empty", {}, {}},
        {"one class", {{"a", {"string"}}}, {"a"}},
        {"no uses come out reversed", {{"A", {}}, {"B", {}}, {"C", {}}}, {"C", "B", "A"}},
        {"order, item, address",
         {{"order", {"titem", "taddress"}}, {"item", {"string"}}, {"address", {}}},
         {"address", "item", "order"}},
        {"c waits for a", {{"a", {}}, {"b", {}}, {"c", {"ta"}}}, {"b", "a", "c"}},
        {"self use stays behind", {{"a", {"ta"}}, {"b", {}}}, {"b", "a"}},
        {"case-sensitive name", {{"x", {"TItem"}}, {"Item", {}}}, {"Item", "x"}},
        {"other schema's class", {{"x", {"utns.tItem"}}, {"Item", {}}}, {"Item", "x"}},
        {"alias name matches a class", {{"x", {"tItem"}}, {"Item", {}}}, {"Item", "x"}},
        {"waits for both classes named X",
         {{"X", {}}, {"user", {"tX"}}, {"X", {"tY"}}, {"Y", {}}},
         {"Y", "X", "X", "user"}},
        {"ring and its users follow the placeable",
         {{"r1", {"tr2"}}, {"u", {"tr1"}}, {"r2", {"tr1"}}, {"free", {"string"}}, {"s", {"ts"}}},
         {"free", "r1", "u", "r2", "s"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ordered(c.classes), c.expected) << c.what;
    }
}

TEST(OrderClasses, KeepsEveryClassOnceAndFreesEachOnce) {
    tClassDefs model;
    // Traced: the c using tc blocks itself, so the free c is placed; a blocks itself through ta, b
    // is blocked by a, and a, b, c follow as leftovers.
    Fill(model, {{"a", {"ta"}}, {"b", {"ta"}}, {"c", {}}, {"c", {"tc"}}});
    std::set<const TObject*> before;
    for (int i = 0; i < model.Count(); ++i) {
        before.insert(model.Objects(i));
    }
    model.OrderClasses();
    std::set<const TObject*> after;
    for (int i = 0; i < model.Count(); ++i) {
        after.insert(model.Objects(i));
    }
    EXPECT_EQ(before, after);
    EXPECT_EQ(Names(model), (std::vector<std::string>{"c", "a", "b", "c"}));
    // The model is destroyed at the end of the test; ASan reports any double free or leak.
}

TEST(OrderClasses, UsesRemainingClass) {
    tClassDefs model;
    Fill(model, {{"Item", {}}, {"", {}}});
    // A type name matches when it is t followed by the exact, case-sensitive name of a remaining
    // class: "t" matches the nameless class, while an empty type name and a prefixed name such as
    // utns.tItem match nothing.
    EXPECT_TRUE(UsesRemainingClass("tItem", model));
    EXPECT_TRUE(UsesRemainingClass("t", model));  // the nameless class
    EXPECT_FALSE(UsesRemainingClass("TItem", model));
    EXPECT_FALSE(UsesRemainingClass("titem", model));
    EXPECT_FALSE(UsesRemainingClass("Item", model));
    EXPECT_FALSE(UsesRemainingClass("", model));
    EXPECT_FALSE(UsesRemainingClass("utns.tItem", model));
}

// Random class graphs of several shapes; the fast ordering must equal the passes.
std::vector<ClassSpec> RandomGraph(std::mt19937& rng, int shape) {
    const int count = std::uniform_int_distribution<int>(0, 40)(rng);
    // Few names for some graphs, so that names repeat.
    const int nameCount = shape == 3 ? std::max(1, count / 3) : count;
    std::vector<ClassSpec> specs(static_cast<std::size_t>(count));
    auto name = [](int i) { return std::string("C") + std::to_string(i); };
    for (int i = 0; i < count; ++i) {
        specs[static_cast<std::size_t>(i)].name =
            name(shape == 3 ? std::uniform_int_distribution<int>(0, nameCount - 1)(rng) : i);
    }
    std::uniform_int_distribution<int> anyIndex(0, std::max(0, count - 1));
    std::uniform_int_distribution<int> percent(0, 99);
    for (int i = 0; i < count; ++i) {
        auto& uses = specs[static_cast<std::size_t>(i)].typeNames;
        switch (shape) {
            case 0:  // chain: each class uses the next, document order against dependencies
                if (i + 1 < count) {
                    uses.push_back(std::string("t") + name(i + 1));
                }
                break;
            case 1:  // rings of several lengths
                // With count 7 this gives 0→1→2→3→4→0, a ring of five, then 5→6 and a self use at
                // 6.
                uses.push_back(std::string("t") + name(i % 5 == 4 ? i - 4 : std::min(i + 1, count - 1)));
                break;
            default:  // random uses, self uses, unknown and non-class type names
                break;
        }
        const int extra = std::uniform_int_distribution<int>(0, 4)(rng);
        for (int k = 0; k < extra; ++k) {
            const int roll = percent(rng);
            if (roll < 50) {
                // The modulo keeps the index inside the shape-3 name range; for other shapes
                // nameCount equals count, so it changes nothing.
                uses.push_back(std::string("t") + name(anyIndex(rng) % std::max(1, nameCount)));
            } else if (roll < 60) {
                uses.push_back(std::string("t") + specs[static_cast<std::size_t>(i)].name);
            } else if (roll < 75) {
                uses.push_back(std::string("tUnknown") + std::to_string(k));
            } else if (roll < 85) {
                uses.push_back("string");
            } else {
                uses.push_back(std::string("utns.t") + name(anyIndex(rng)));
            }
        }
        if (shape == 4 && percent(rng) < 70) {
            uses.clear();  // mostly free classes, so ties are frequent
        }
    }
    return specs;
}

TEST(OrderClasses, EqualsThePassesOnRandomGraphs) {
    // The fixed seed makes every round reproducible; the rounds cycle through the five shapes, 600
    // rounds each.
    std::mt19937 rng(20261215);
    for (int round = 0; round < 3000; ++round) {
        const int shape = round % 5;
        const std::vector<ClassSpec> specs = RandomGraph(rng, shape);
        tClassDefs model;
        Fill(model, specs);
        // Pointers, not names, are compared, so swapping two classes that share a name still
        // fails.
        const std::vector<const tClassDef*> expected = DirectOrder(model);
        model.OrderClasses();
        std::vector<const tClassDef*> actual;
        for (int i = 0; i < model.Count(); ++i) {
            actual.push_back(&model.ClassDef(i));
            ASSERT_EQ(model.Strings(i), model.ClassDef(i).Name);
        }
        ASSERT_EQ(actual, expected) << "round " << round << ", shape " << shape;
    }
}

}  // namespace
}  // namespace tarvelo
