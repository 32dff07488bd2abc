// The class model: counts, list flags, the schema-wide lists and who frees what.
#include <gtest/gtest.h>

#include <memory>

#include "model/uXSDobj.h"

namespace tarvelo {
namespace {

// Counts live objects, so tests see each one freed exactly once (ASan catches a second free).
int liveProperties = 0;
int liveClasses = 0;

// The override compiles only because the destructor of tProperty is virtual, so deleting through a
// base pointer reaches this count.
class CountedProperty : public tProperty {
public:
    CountedProperty(std::string name, std::string kind)
        : tProperty(std::move(name), "string", std::move(kind), -1, true) {
        ++liveProperties;
    }
    ~CountedProperty() override { --liveProperties; }
};

class CountedClass : public tClassDef {
public:
    explicit CountedClass(std::string name) : tClassDef(std::move(name)) { ++liveClasses; }
    ~CountedClass() override { --liveClasses; }
};

// This builds 3 classes of 4 properties each, alternating E and A, so 12 properties in all, plus
// one ordinal type, one enum constant and one import.
void FillModel(tClassDefs& model) {
    for (int c = 0; c < 3; ++c) {
        tClassDef& classDef =
            model.AddClass(std::make_unique<CountedClass>(std::string("C") + std::to_string(c)));
        for (int p = 0; p < 4; ++p) {
            classDef.AddProperty(std::make_unique<CountedProperty>("p", p % 2 ? "A" : "E"));
        }
    }
    model.AddOrdinalType("Color", "string");
    model.AddEnumConstant("Color", "red");
    model.AddImportedSchema("Types");
    model.TargetNamespace = "urn:x";
    model.NamespacePrefix = "po";
}

TEST(ClassModel, PropertyKeepsItsArgumentsAndKnowsWhetherItIsAList) {
    const tProperty property("item", "titem", "E", -2, false);
    EXPECT_EQ(property.Name, "item");
    EXPECT_EQ(property.TypeName, "titem");
    EXPECT_EQ(property.Kind, "E");
    EXPECT_EQ(property.MaxOccurs, -2);
    EXPECT_FALSE(property.IsSimple);

    const struct {
        std::int32_t maxOccurs;
        bool isList;
    } cases[] = {{-1, false}, {0, false},   {1, false}, {2, true},
                 {-2, true},  {1000, true}, {-3, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(tProperty("p", "string", "E", c.maxOccurs, true).IsList(), c.isList)
            << "MaxOccurs " << c.maxOccurs;
    }
}

TEST(ClassModel, AttributeAndElementCounts) {
    tClassDef empty("empty");
    EXPECT_EQ(empty.AttributeCount(), 0);
    EXPECT_EQ(empty.ElementCount(), 0);

    tClassDef mixed("mixed");
    // Of these six kinds, only the two A count as attributes. The lowercase a, the empty kind and
    // X all count as elements.
    for (const char* kind : {"E", "A", "X", "A", "a", ""}) {
        mixed.AddProperty(std::make_unique<tProperty>("p", "string", kind, -1, true));
    }
    // Only the exact "A" counts as attribute; everything else counts as element.
    EXPECT_EQ(mixed.AttributeCount(), 2);
    EXPECT_EQ(mixed.ElementCount(), 4);
    EXPECT_EQ(mixed.Properties.Strings(0), "p");
    // Property(i) returns the object stored at the same index of Properties.
    EXPECT_EQ(&mixed.Property(1), mixed.Properties.Objects(1));
}

TEST(ClassModel, OrdinalTypesIgnoreCaseForDuplicatesAndLookup) {
    tClassDefs model;
    model.AddOrdinalType("A", "string");
    model.AddOrdinalType("A", "string");
    // A repeat is found ignoring case in both name and value, so these three calls leave one
    // entry, stored with the prefix t.
    model.AddOrdinalType("a", "String");
    ASSERT_EQ(model.OrdinalTypes().Count(), 1);
    EXPECT_EQ(model.OrdinalTypes().Strings(0), "tA=string");

    // A different value makes a second entry even with an equal name.
    model.AddOrdinalType("A", "integer");
    ASSERT_EQ(model.OrdinalTypes().Count(), 2);
    EXPECT_EQ(model.OrdinalTypes().Strings(1), "tA=integer");

    // The lookup gives the first entry of a name, ignoring case, exactly as Values does.
    for (const char* name : {"tA", "TA", "ta"}) {
        // The lookup takes the prefixed name, and the first entry wins, so tA gives string and not
        // integer.
        EXPECT_EQ(model.OrdinalTypeValue(name), "string") << name;
        EXPECT_EQ(model.OrdinalTypes().Values(name), "string") << name;
    }
    EXPECT_EQ(model.OrdinalTypeValue("tB"), "");
    // The name without its t prefix finds nothing and gives an empty result.
    EXPECT_EQ(model.OrdinalTypeValue("A"), "");
}

TEST(ClassModel, OrdinalLookupMatchesValuesWhenNamesHoldEqualSigns) {
    tClassDefs model;
    const std::pair<const char*, const char*> lines[] = {
        {"x=y", "integer"}, {"x", "y=string"}, {"X", "Y=other"}, {"", ""},
        {"", "double"},     {"Z", ""},         {"z", "boolean"}};
    for (const auto& [name, type] : lines) {
        model.AddOrdinalType(name, type);
    }
    // The probes cover names with equals signs, empty names and values, and case variants, so
    // OrdinalTypeValue must split each stored line the same way Values does.
    for (const char* probe : {"tx", "tX", "tx=y", "t", "tz", "tZ", "", "x", "ty"}) {
        EXPECT_EQ(model.OrdinalTypeValue(probe), model.OrdinalTypes().Values(probe)) << probe;
    }
}

TEST(ClassModel, EnumConstantsAndImportsAreKeptAsAdded) {
    tClassDefs model;
    model.AddEnumConstant("Color", "dark-red");
    model.AddEnumConstant("Color", "dark red");  // cleans to the same identifier
    model.AddEnumConstant("Size", "+");
    model.AddImportedSchema("Types");
    model.AddImportedSchema("Types");
    // Enum constants are never merged, even when two values clean to the same identifier. A value
    // of + cleans to an empty suffix.
    ASSERT_EQ(model.EnumConstants().Count(), 3);
    EXPECT_EQ(model.EnumConstants().Strings(0), "Color_darkred='dark-red'");
    EXPECT_EQ(model.EnumConstants().Strings(1), "Color_darkred='dark red'");
    EXPECT_EQ(model.EnumConstants().Strings(2), "Size_='+'");
    // The repeated import is kept as well, so there are two entries.
    EXPECT_EQ(model.ImportedSchemas().Count(), 2);
}

TEST(ClassModel, ClearEmptiesEverythingButDateAndFileNameAndFreesEachObjectOnce) {
    {
        tClassDefs model;
        FillModel(model);
        model.SchemaDate = "15.12.2026";
        model.SchemaFileName = "/tmp/order.xsd";
        EXPECT_EQ(liveClasses, 3);
        EXPECT_EQ(liveProperties, 12);

        // Clear must delete all 3 classes and 12 properties once each, empty the three lists and
        // both namespace strings, and keep the date and file name.
        model.Clear();
        EXPECT_EQ(liveClasses, 0);
        EXPECT_EQ(liveProperties, 0);
        EXPECT_EQ(model.Count(), 0);
        EXPECT_EQ(model.OrdinalTypes().Count(), 0);
        EXPECT_EQ(model.EnumConstants().Count(), 0);
        EXPECT_EQ(model.ImportedSchemas().Count(), 0);
        EXPECT_EQ(model.TargetNamespace, "");
        EXPECT_EQ(model.NamespacePrefix, "");
        EXPECT_EQ(model.SchemaDate, "15.12.2026");
        EXPECT_EQ(model.SchemaFileName, "/tmp/order.xsd");

        // The duplicate test starts afresh after Clear.
        model.AddOrdinalType("Color", "string");
        EXPECT_EQ(model.OrdinalTypes().Count(), 1);
        EXPECT_EQ(model.OrdinalTypeValue("tcolor"), "string");

        // After Clear, the model can be filled again, and leaving the scope must free these
        // objects too.
        FillModel(model);
        EXPECT_EQ(liveClasses, 3);
    }
    EXPECT_EQ(liveClasses, 0);
    EXPECT_EQ(liveProperties, 0);
}

TEST(ClassModel, DestroyingTheModelSkipsEntriesWithoutObject) {
    {
        tClassDefs model;
        FillModel(model);
        // The model's destructor must pass over this entry with no object and still free the class
        // added after it.
        model.AddObject("no object", nullptr);
        model.AddClass(std::make_unique<CountedClass>("last"));
    }
    EXPECT_EQ(liveClasses, 0);
    EXPECT_EQ(liveProperties, 0);
}

}  // namespace
}  // namespace tarvelo
