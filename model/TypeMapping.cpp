// Schema vocabulary to the vocabulary of the generated Pascal unit.
#include <array>
#include <utility>

#include "model/uXSDobj.h"
#include "util/mylib.h"

namespace tarvelo {

namespace {

bool IsAsciiLetter(char c) noexcept {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsAsciiDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

// Built-in types, compared exactly and case-sensitively.
constexpr std::array<std::pair<std::string_view, std::string_view>, 17> kBuiltInTypes{{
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
}};

}  // namespace

std::string MapSchemaType(const std::string& schemaType) {
    for (const auto& [schemaName, pascalName] : kBuiltInTypes) {
        if (schemaType == schemaName) {
            return std::string(pascalName);
        }
    }
    if (schemaType.find(':') == std::string::npos) {
        return schemaType;
    }
    // A prefixed type lives in the generated unit of the schema bound to that prefix.
    std::string localName = schemaType;
    std::string prefix;
    SplitAt(localName, ':', prefix);
    return "u" + prefix + ".t" + localName;
}

std::string EscapeReservedWord(const std::string& name) {
    static constexpr std::string_view kReserved = "-type-unit-program-uses-";
    std::string probe;
    probe.reserve(name.size() + 2);
    probe += '-';
    probe += AsciiLowerCopy(name);
    probe += '-';
    if (kReserved.find(probe) != std::string_view::npos) {
        std::string escaped;
        escaped.reserve(name.size() + 1);
        escaped += '_';
        escaped += name;
        return escaped;
    }
    return name;
}

std::string CleanIdentifier(std::string_view value) {
    const std::string_view trimmed = TrimControl(value);
    // Each character is judged by its position in the trimmed text: the first must be a
    // letter or "_", the others may also be digits.
    std::string result;
    result.reserve(trimmed.size());
    for (std::size_t i = 0; i < trimmed.size(); ++i) {
        const char c = trimmed[i];
        if (IsAsciiLetter(c) || c == '_' || (i > 0 && IsAsciiDigit(c))) {
            result += c;
        }
    }
    return result;
}

}  // namespace tarvelo
