// Schema type names, reserved words and enumeration identifiers, as tables of cases.
#include <gtest/gtest.h>

#include "model/uXSDobj.h"

namespace tarvelo {
namespace {

// Table-driven checks of three name helpers. MapSchemaType turns schema type names into target
// type names. EscapeReservedWord puts an underscore in front of reserved words. CleanIdentifier
// reduces an enumeration value to identifier characters.
TEST(TypeMapping, MapSchemaType) {
    // The prefix lookup is exact and case-sensitive; an unknown prefixed name becomes u, the
    // prefix, ".t" and everything after the first colon, so "a:b:c" gives "ua.tb:c", and a name
    // with no colon passes through unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"xs:decimal", "double"},
        {"xs:currency", "double"},
        {"xs:double", "double"},
        {"xs:string", "string"},
        {"xs:NMTOKENS", "string"},
        {"xs:integer", "integer"},
        {"xs:int", "integer"},
        {"xs:boolean", "boolean"},
        {"xs:date", "tDate"},
        {"xs:time", "tTime"},
        {"xs:dateTime", "tDateTime"},
        {"xs:unsignedByte", "integer"},
        {"xs:ID", "string"},
        {"msnettypes:guid", "sGUID"},
        {"xs:IDREFS", "string"},
        {"msnettypes:timespan", "integer"},
        {"xs:unsignedLong", "int64"},
        // Case-sensitive: no table entry, so a foreign type.
        {"xs:String", "uxs.tString"},
        {"XS:string", "uXS.tstring"},
        {"xs:float", "uxs.tfloat"},
        {"xs:long", "uxs.tlong"},
        {"tns:OrderType", "utns.tOrderType"},
        {"a:b:c", "ua.tb:c"},
        {":x", "u.tx"},
        {"p:", "up.t"},
        {"OrderType", "OrderType"},
        {"string", "string"},
        {"", ""},
    };
    for (const auto& [schemaType, expected] : cases) {
        EXPECT_EQ(MapSchemaType(schemaType), expected) << '"' << schemaType << '"';
    }
}

TEST(TypeMapping, EscapeReservedWord) {
    // Matching ignores case; among hyphen-joined names, "unit-program" is escaped but
    // "program-unit" is not, so the order of the parts matters.
    const std::pair<const char*, const char*> cases[] = {
        {"type", "_type"},
        {"Type", "_Type"},
        {"UNIT", "_UNIT"},
        {"program", "_program"},
        {"USES", "_USES"},
        {"uSeS", "_uSeS"},
        {"types", "types"},
        {"units", "units"},
        {"user", "user"},
        {"ype", "ype"},
        {"unit-program", "_unit-program"},
        {"type-unit-program-uses", "_type-unit-program-uses"},
        {"program-unit", "program-unit"},
        {"-", "-"},
        {"", ""},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(EscapeReservedWord(name), expected) << '"' << name << '"';
    }
}

TEST(TypeMapping, CleanIdentifier) {
    // The cases show blanks and control characters trimmed from both ends, then one leading digit
    // dropped, then every byte other than an ASCII letter, digit or underscore removed: " 7 "
    // gives "", but "-1" keeps its 1 because the hyphen came first.
    const std::pair<std::string, std::string> cases[] = {
        {"dark-red", "darkred"},
        {"1st", "st"},
        {"12a", "2a"},
        {"+", ""},
        {"", ""},
        {" A b ", "Ab"},
        {"\t\r\n A\x01 b \x1f", "Ab"},
        {"_1", "_1"},
        {"a_b9", "a_b9"},
        {"caf\xe9", "caf"},
        {"\xe9t\xe9", "t"},
        {"-1", "1"},
        {std::string("a\0b", 3), "ab"},
        {" 7 ", ""},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(CleanIdentifier(value), expected) << '"' << value << '"';
    }
}

}  // namespace
}  // namespace tarvelo
