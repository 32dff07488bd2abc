// The reader reads plain start tags in one pass, and otherwise reuses what its tag scan found
// of quoted values instead of searching the attribute text again. This checks, on many random tags,
// that the result equals a direct reading of the rules: where the tag ends, the element name, every
// attribute, and the attribute error with its position.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "util/mylib.h"
#include "xml_test_util.h"

namespace tarvelo {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string Trim(const std::string& text) {
    return std::string(tarvelo::TrimControl(text));
}

struct RootTag {
    bool tagFound = false;  // a ">" ends the first tag
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string error;  // the attribute error, if any
    int position = 0;   // its parsePosition
};

// The first tag of text (which starts with "<"), read by the rules directly.
RootTag ReadRootTag(const std::string& text) {
    RootTag result;
    std::size_t end = std::string::npos;
    for (std::size_t i = 1;;) {
        const std::size_t hit = text.find_first_of(">=", i);
        if (hit == std::string::npos) {
            break;
        }
        if (text[hit] == '>') {
            end = hit;
            break;
        }
        std::size_t quote = hit + 1;
        while (quote < text.size() && IsSpace(text[quote])) {
            ++quote;
        }
        if (quote < text.size() && (text[quote] == '"' || text[quote] == '\'')) {
            const std::size_t close = text.find(text[quote], quote + 1);
            if (close == std::string::npos) {
                end = text.find('>', 1);  // an unclosed value: the first ">" ends the tag
                break;
            }
            i = close + 1;
        } else {
            i = quote;
        }
    }
    if (end == std::string::npos) {
        return result;
    }
    result.tagFound = true;
    std::string inner = text.substr(1, end - 1);
    if (!inner.empty() && inner.back() == '/') {
        inner = Trim(inner.substr(0, inner.size() - 1));
    }
    std::size_t split = 0;
    while (split < inner.size() && !IsSpace(inner[split])) {
        ++split;
    }
    result.name = inner.substr(0, split);
    std::string rest = split < inner.size() ? Trim(inner.substr(split + 1)) : std::string();
    result.position = static_cast<int>(end) + 2;
    while (!rest.empty()) {
        const std::size_t equals = rest.find('=');
        if (equals == std::string::npos) {
            result.error = "missing = when parsing attributes";
            return result;
        }
        std::size_t open = equals + 1;
        while (open < rest.size() && IsSpace(rest[open])) {
            ++open;
        }
        if (open >= rest.size() || (rest[open] != '"' && rest[open] != '\'')) {
            result.error = "missing value delimiter when parsing attributes";
            return result;
        }
        const std::size_t close = rest.find(rest[open], open + 1);
        if (close == std::string::npos) {
            result.error =
                std::string("Expected closing ") + rest[open] + " when parsing attributes";
            return result;
        }
        const std::string name = Trim(rest.substr(0, equals));
        const std::string value = rest.substr(open + 1, close - open - 1);
        bool replaced = false;
        for (auto& attribute : result.attributes) {
            if (attribute.first == name) {
                attribute.second = value;
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            result.attributes.emplace_back(name, value);
        }
        rest = rest.substr(close + 1);
    }
    return result;
}

TEST(XmlAttributeScan, RandomTagsReadAsTheRulesSay) {
    const std::string alphabet = std::string("ab =\"'>/\n\tx") + '\x01';
    std::mt19937 random(20261215);
    for (int round = 0; round < 200000; ++round) {
        std::string text = "<";
        const int length = static_cast<int>(random() % 14);
        for (int i = 0; i < length; ++i) {
            text += alphabet[random() % alphabet.size()];
        }
        text += ">t</r>";
        if (text[1] == '/' || text[1] == '!' || text[1] == '?') {
            continue;  // not a start tag
        }
        const RootTag expected = ReadRootTag(text);
        ASSERT_TRUE(expected.tagFound);  // the text always holds a ">"
        const auto document = test::Load(text);
        SCOPED_TRACE(text);
        ASSERT_EQ(document->name(), expected.name);
        std::vector<std::pair<std::string, std::string>> actual;
        for (int i = 0; i < document->attributecount(); ++i) {
            actual.emplace_back(document->attributeName(i), document->attribute(i));
        }
        ASSERT_EQ(actual, expected.attributes);
        if (!expected.error.empty()) {
            ASSERT_EQ(document->lastError().substr(0, expected.error.size() + 6),
                      expected.error + " near ");
            ASSERT_EQ(document->parsePosition(), expected.position);
        }
    }
}

}  // namespace
}  // namespace tarvelo
