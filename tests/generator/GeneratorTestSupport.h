// Small models and helpers shared by the generator tests.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/uXSDobj.h"
#include "util/mylib.h"

namespace tarvelo::testing {

// 2024-03-05 14:15:16 UTC: a time with a non-zero clock part.
constexpr std::time_t kTranslationTime = 1709648116;

struct PropertySpec {
    std::string name;
    std::string typeName;
    std::string kind;
    std::int32_t maxOccurs;
    bool isSimple;
};

inline tClassDef& AddClass(tClassDefs& defs, const std::string& name,
                           std::initializer_list<PropertySpec> properties = {}) {
    tClassDef& c = defs.AddClass(std::make_unique<tClassDef>(name));
    for (const PropertySpec& p : properties) {
        c.AddProperty(
            std::make_unique<tProperty>(p.name, p.typeName, p.kind, p.maxOccurs, p.isSimple));
    }
    return c;
}

inline void SetSchema(tClassDefs& defs, const std::string& fileName) {
    defs.SchemaFileName = fileName;
    defs.SchemaDate = "02.01.2024 10:20:30";
}

inline std::string Generate(tClassDefs& defs, std::time_t when = kTranslationTime) {
    std::ostringstream out;
    defs.WriteUnit(out, when);
    return out.str();
}

// The lines of a unit without their CR LF; fails the test when a line ends otherwise.
inline std::vector<std::string> Lines(const std::string& unit) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < unit.size()) {
        const std::size_t end = unit.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "text after the last CR LF: " << unit.substr(start);
            break;
        }
        lines.push_back(unit.substr(start, end - start));
        if (lines.back().find_first_of("\r\n") != std::string::npos) {
            ADD_FAILURE() << "lone CR or LF in line: " << lines.back();
        }
        start = end + 2;
    }
    return lines;
}

inline std::string Crlf(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot open " << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string Golden(const std::string& name) {
    return ReadFile(std::string(TARVELO_TESTS_DIR) + "/generator/golden/" + name);
}

// Checks the translation date line against FormatDateTimeC and replaces its value with the
// placeholder the golden files hold.
inline std::string MaskTranslationDate(std::string unit, std::time_t when) {
    const std::string head = "// Translationdate: ";
    const std::size_t at = unit.find(head);
    EXPECT_NE(at, std::string::npos);
    if (at == std::string::npos) {
        return unit;
    }
    const std::size_t valueStart = at + head.size();
    const std::size_t valueEnd = unit.find("\r\n", valueStart);
    EXPECT_EQ(unit.substr(valueStart, valueEnd - valueStart), FormatDateTimeC(when));
    unit.replace(valueStart, valueEnd - valueStart, "@TRANSLATIONDATE@");
    return unit;
}

// The lines from the first line equal to `from` (included) to the first later line equal
// to `to` (excluded); empty when `from` is missing.
inline std::vector<std::string> Section(const std::vector<std::string>& lines,
                                        const std::string& from, const std::string& to) {
    std::vector<std::string> result;
    bool inside = false;
    for (const std::string& line : lines) {
        if (!inside && line == from) {
            inside = true;
        } else if (inside && line == to) {
            break;
        }
        if (inside) {
            result.push_back(line);
        }
    }
    return result;
}

inline bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines) {
        if (l == line) {
            return true;
        }
    }
    return false;
}

}  // namespace tarvelo::testing
