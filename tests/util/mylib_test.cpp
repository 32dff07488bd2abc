// SplitAt, ReplaceAll, TrimControl and the date format.
#include "util/mylib.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace tarvelo {
namespace {

TEST(MyLib, SplitAt) {
    const struct {
        const char* text;
        const char* head;
        const char* rest;
    } cases[] = {
        {"tns:Order", "tns", "Order"}, {"p:", "p", ""},        {":x", "", "x"},
        {"a:b:c", "a", "b:c"},         {"plain", "plain", ""}, {"", "", ""},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        std::string head = "stale";
        // head starts as "stale" to show that it is always overwritten, even for empty input.
        // SplitAt cuts at the first ':' only. Without a ':', the whole text goes to head and text
        // becomes empty.
        SplitAt(text, ':', head);
        EXPECT_EQ(head, c.head) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
}

TEST(MyLib, ReplaceAll) {
    const struct {
        const char* text;
        const char* pattern;
        const char* replacement;
        const char* expected;
    } cases[] = {
        {"Color_red='red'", "='", " = '", "Color_red = 'red'"},
        {"banana", "a", "ab", "banana"},  // pattern in replacement: unchanged
        {"banana", "a", "", "bnn"},
        {"banana", "", "x", "banana"},
        {"aaaa", "aa", "b", "bb"},
        // Searching from the start each time finds occurrences that a replacement creates
        // across its edges.
        {"aaabb", "aab", "a", "a"},
        {"xaabb", "ab", "", "x"},
        {"abab", "ab", "ba", "bbaa"},
        {"", "a", "b", ""},
    };
    // Each case checks both the in-place ReplaceAll and the returning ReplacedAll against the same
    // result.
    for (const auto& c : cases) {
        std::string text = c.text;
        ReplaceAll(text, c.pattern, c.replacement);
        EXPECT_EQ(text, c.expected) << c.text << " / " << c.pattern << " / " << c.replacement;
        EXPECT_EQ(ReplacedAll(c.text, c.pattern, c.replacement), c.expected);
    }
}

// A plain model of the rule: find the first occurrence from the start, replace, repeat.
std::string ReplaceFromStartEachTime(std::string text, const std::string& pattern,
                                     const std::string& replacement) {
    // Restarting the search could not end for these inputs. find("") always returns 0, and with
    // pattern "a" and replacement "ab" every replacement puts a new "a" back at the same place.
    if (pattern.empty() || replacement.find(pattern) != std::string::npos) {
        return text;
    }
    // Each pass searches again from position 0. For example, "aaabb" with "aab" becomes "aab" and
    // then "a".
    for (std::size_t p; (p = text.find(pattern)) != std::string::npos;) {
        text.replace(p, pattern.size(), replacement);
    }
    return text;
}

TEST(MyLib, ReplaceAllEqualsRestartingSearchOnRandomTexts) {
    // The fixed seed makes the same 5000 cases repeat on every run.
    std::srand(7);
    auto randomText = [](int maxLength) {
        // Lengths run from 0 to maxLength, so empty patterns and replacements occur. The
        // three-letter alphabet makes overlapping and repeated matches common.
        std::string text(static_cast<std::size_t>(std::rand() % (maxLength + 1)), 'a');
        for (char& c : text) {
            c = static_cast<char>('a' + std::rand() % 3);
        }
        return text;
    };
    for (int round = 0; round < 5000; ++round) {
        const std::string text = randomText(12);
        const std::string pattern = randomText(3);
        const std::string replacement = randomText(3);
        ASSERT_EQ(ReplacedAll(text, pattern, replacement),
                  ReplaceFromStartEachTime(text, pattern, replacement))
            << text << " / " << pattern << " / " << replacement;
    }
}

TEST(MyLib, TrimControl) {
    // Space, tab, CR, LF and the bytes 1 and 31 are stripped from both ends, while the inner space
    // stays.
    EXPECT_EQ(TrimControl(" \t\r\n\x01"
                          "a b\x1f "),
              "a b");
    EXPECT_EQ(TrimControl("\x7f"
                          "x\xa0"),
              "\x7f"
              "x\xa0");  // 127 and above stay
    EXPECT_EQ(TrimControl("   "), "");
    // The string_view carries an explicit length so that the NUL bytes are part of the input. They
    // are trimmed like the other control bytes.
    EXPECT_EQ(TrimControl(std::string_view("\0a\0", 3)), "a");
}

TEST(MyLib, FormatDateTimeCOmitsMidnight) {
    // Setting TZ to UTC and calling tzset makes local time equal to UTC, so the expected strings
    // do not depend on the machine.
    setenv("TZ", "UTC", 1);
    tzset();
    setenv("LC_ALL", "C", 1);
    // 2026-12-15 00:00:00 UTC and 2026-12-15 19:05:09 UTC in the C locale.
    EXPECT_EQ(FormatDateTimeC(1797292800), "12/15/26");
    // Adding 19*3600 + 5*60 + 9 = 68709 seconds moves the time off midnight, so the time part
    // appears after the mm/dd/yy date.
    EXPECT_EQ(FormatDateTimeC(1797292800 + 19 * 3600 + 5 * 60 + 9), "12/15/26 19:05:09");
}

TEST(MyLib, FileDateCOfAMissingFileThrows) {
    const auto missing = std::filesystem::temp_directory_path() / "tarvelo-no-such-file.xsd";
    // The file is removed first so that it surely does not exist. remove returns false on a
    // missing path rather than throwing.
    std::filesystem::remove(missing);
    EXPECT_THROW(FileDateC(missing.string()), std::runtime_error);
}

}  // namespace
}  // namespace tarvelo
