// The two worked examples of the generated unit, byte for byte.
#include <gtest/gtest.h>

#include "GeneratorTestSupport.h"

namespace tarvelo::testing {
namespace {

// order.xsd: one class "order" with the simple list element "item" and the attribute "id".
void BuildOrderModel(tClassDefs& defs) {
    // The backslash path leaves only its last part to name the unit, and the namespace and prefix
    // fill the two header comment lines and the two namespace constants.
    SetSchema(defs, "C:\\schemas\\order.xsd");
    defs.TargetNamespace = "urn:orders";
    defs.NamespacePrefix = "ord";
    // MaxOccurs -2 makes item a list, while -1 keeps id a single attribute.
    AddClass(defs, "order", {{"item", "string", "E", -2, true}, {"id", "integer", "A", -1, true}});
}

TEST(GeneratorGolden, WorkedExampleByteForByte) {
    tClassDefs defs;
    BuildOrderModel(defs);
    const std::string unit = Generate(defs);
    // The time line is checked against FormatDateTimeC and replaced by the placeholder first, so
    // everything else in the unit compares byte for byte.
    EXPECT_EQ(MaskTranslationDate(unit, kTranslationTime), Golden("order.pas"));
    // Lines fails the test on any line not ended by CR LF, so this count also checks every line
    // ending.
    EXPECT_EQ(Lines(unit).size(), 126u);
    EXPECT_TRUE(unit.ends_with("end.\r\n"));
}

TEST(GeneratorGolden, SameModelGivesSameBytes) {
    tClassDefs first;
    tClassDefs second;
    BuildOrderModel(first);
    BuildOrderModel(second);
    // Two models built apart must give equal text, so the output depends only on the model and the
    // fixed time.
    EXPECT_EQ(Generate(first), Generate(second));
}

// The class "order" with the single object "address" and the object list "line".
class ObjectsExample : public ::testing::Test {
protected:
    void SetUp() override {
        SetSchema(defs, "order.xsd");
        AddClass(defs, "order",
                 {{"address", "taddress", "E", -1, false}, {"line", "tline", "E", -2, false}});
        unit = Generate(defs);
    }

    tClassDefs defs;
    std::string unit;
};

TEST_F(ObjectsExample, ChildLoopFragment) {
    // The loop fragment is matched together with the line before it and the NextSibling step after
    // it, so it must stand inside the child loop.
    const std::string loop = "    thisURI := xn.namespaceURI;\r\n" + Golden("objects_loop.pas") +
                             "    xn := xn.NextSibling;\r\n";
    EXPECT_NE(unit.find(loop), std::string::npos) << unit;
    EXPECT_NE(unit.find("  thisURI: string;\r\n  aline: tline;\r\nbegin\r\n  Create;\r\n\r\n"),
              std::string::npos);
    EXPECT_NE(unit.find("begin\r\n  Faddress.Free;\r\n  Fline.Free;\r\n  inherited;\r\n"),
              std::string::npos);
}

TEST_F(ObjectsExample, SaveFragment) {
    const std::string save =
        "    xn.attribute['xmlns:' + _NameSpaceAlias] := thisNameSpaceURI;\r\n"
        "  end;\r\n\r\n" +
        Golden("objects_save.pas") + "end; // procedure save\r\n";
    EXPECT_NE(unit.find(save), std::string::npos) << unit;
}

}  // namespace
}  // namespace tarvelo::testing
