// The large-text view: line breaks, decoding, appending and selection.
#include <gtest/gtest.h>

#include "QtTestSupport.h"
#include "app/TextView.h"

namespace tarvelo::test {
namespace {

// Collects every line through LineCount and Line, so the tests compare what the view itself
// reports.
QStringList Lines(const TTextView& view) {
    QStringList lines;
    for (int i = 0; i < view.LineCount(); ++i) {
        lines << view.Line(i);
    }
    return lines;
}

TEST(TextView, SplitsAtEveryKindOfLineBreak) {
    OffscreenApplication();
    // An empty source has no lines, and a final line break adds no empty line. \r\r\n is a lone \r
    // followed by \r\n, which gives one empty line. A tab becomes spaces, so y starts at column 8.
    const std::pair<std::string, QStringList> cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\r\n", {"one"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"\r\n\r\n", {"", ""}},
        {"x\ty", {"x       y"}},
    };
    for (const auto& [bytes, lines] : cases) {
        TTextView view;
        // The view is given a pointer to the string. The second argument is false here; the test
        // below shows that true declares the bytes as UTF-8.
        view.SetSource(&bytes, false);
        EXPECT_EQ(Lines(view), lines) << bytes;
    }
}

TEST(TextView, DecodesUtf8OrLatin1) {
    OffscreenApplication();
    TTextView view;
    const std::string utf8 = "caf\xc3\xa9";
    view.SetSource(&utf8, false);
    EXPECT_EQ(view.Line(0), QString::fromUtf8("caf\xc3\xa9"));
    const std::string latin1 = "caf\xe9";
    // The lone byte is not valid UTF-8, so without the declaration it is read as Latin-1 and gives
    // the same text as the UTF-8 line above.
    view.SetSource(&latin1, false);
    EXPECT_EQ(view.Line(0), QString::fromUtf8("caf\xc3\xa9"));
    view.SetSource(&latin1, true);  // declared UTF-8: the bad byte shows as such
    EXPECT_EQ(view.Line(0), QString::fromUtf8("caf\xef\xbf\xbd"));
}

TEST(TextView, FollowsAppendedLinesAndSelectsAll) {
    OffscreenApplication();
    std::string bytes = "first\r\n";
    TTextView view;
    // The view keeps the pointer, so appending to the same string and calling TextAppended adds
    // the new lines without another SetSource.
    view.SetSource(&bytes, false);
    bytes += "second\r\nthird\r\n";
    view.TextAppended();
    EXPECT_EQ(Lines(view), QStringList({"first", "second", "third"}));
    EXPECT_FALSE(view.HasSelection());
    view.SelectAll();
    // The selection joins lines with \n and has no final break, while Text ends with one. The CR
    // LF pairs come out as \n in both.
    EXPECT_EQ(view.SelectedText(), "first\nsecond\nthird");
    EXPECT_EQ(view.Text(), "first\nsecond\nthird\n");
}

TEST(IsValidUtf8, RejectsMalformedSequences) {
    // There is one valid sequence of each length (1 to 4 bytes), then a stray lead byte, an
    // overlong form, a surrogate, a code point past the limit and a truncated sequence.
    const std::pair<std::string, bool> cases[] = {
        {"plain ASCII text longer than eight bytes", true},
        {"\xc3\xa9", true},
        {"\xe2\x82\xac", true},
        {"\xf0\x9f\x98\x80", true},
        {"\xe9", false},
        {"\xc0\xaf", false},          // overlong
        {"\xed\xa0\x80", false},      // surrogate
        {"\xf4\x90\x80\x80", false},  // beyond U+10FFFF
        {"\xe2\x82", false},          // cut short
    };
    for (const auto& [bytes, valid] : cases) {
        EXPECT_EQ(IsValidUtf8(bytes), valid) << bytes;
    }
}

}  // namespace
}  // namespace tarvelo::test
