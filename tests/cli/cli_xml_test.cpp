// tarvelo-cli xml and tree, run as a separate process: bytes on standard output, messages on
// standard error, exit codes.
#include <gtest/gtest.h>

#include <string>

#include "cli/CliTestSupport.h"

namespace {

namespace fs = std::filesystem;
using tarvelo::testing::CliResult;

class CliXml : public tarvelo::testing::CliTest {
protected:
    // Passes the arguments as raw shell text, so each test wraps paths in single quotes itself.
    CliResult Run(const std::string& arguments) const { return RunShell(arguments); }
};

TEST_F(CliXml, WritesTheRenderingByteForByte) {
    const fs::path file = Write(
        "a.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a x=\"1\">t<b>&amp;</b><c/></a>");
    const CliResult result = Run("xml '" + file.string() + "'");
    EXPECT_EQ(result.exitCode, 0);
    // Attributes get single quotes, lines are joined by CR LF with two blanks per child level,
    // text and &amp; stay as read, and no line break follows the last tag.
    EXPECT_EQ(result.out,
              "<?xml version='1.0' encoding='UTF-8' ?>\r\n<a x='1'>t\r\n  <b>&amp;</b>\r\n"
              "  <c/>\r\n</a>");
    EXPECT_EQ(result.err, "");
}

TEST_F(CliXml, SyntaxErrorRendersWhatWasReadAndExitsFour) {
    const fs::path file = Write("bad.xml", "<a><b x></b></a>");
    const CliResult result = Run("xml '" + file.string() + "'");
    EXPECT_EQ(result.exitCode, 4);
    // The part read before the error is still rendered, here with an ISO-8859-1 declaration
    // although the input has none, and the message with its position goes to standard error.
    EXPECT_EQ(result.out, "<?xml version='1.0' encoding='ISO-8859-1' ?>\r\n<a>\r\n  <b/>\r\n</a>");
    EXPECT_EQ(result.err,
              "missing = when parsing attributes near <a><b x></b></a>\r\nError position=9\n");

    const CliResult tree = Run("tree '" + file.string() + "'");
    EXPECT_EQ(tree.exitCode, 4);
    // tree also exits with 4 and prints the names read before the error, with LF line ends.
    EXPECT_EQ(tree.out, "a\n  b\n");
}

TEST_F(CliXml, FailuresExitThreeWithAMessage) {
    struct Case {
        std::string arguments;
        std::string messagePart;
    };
    const fs::path missing = dir_ / "missing.xml";
    const fs::path declaration = Write("decl.xml", "<?xml version=1.0?><a/>");
    std::string deep;
    // One hundred thousand nested open tags must be refused with a "too long" message by both xml
    // and tree.
    for (int i = 0; i < 100000; ++i) {
        deep += "<a>";
    }
    const fs::path tooDeep = Write("deep.xml", deep);
    // All cases exit with 3 and print nothing: a folder counts as unreadable, and the unquoted
    // version in the declaration fails attribute parsing with 3, not the 4 of bad.xml.
    const Case cases[] = {
        {"xml '" + missing.string() + "'", "cannot read"},
        {"tree '" + missing.string() + "'", "cannot read"},
        {"xml '" + dir_.string() + "'", "cannot read"},
        {"xml '" + declaration.string() + "'", "missing value delimiter when parsing attributes"},
        {"xml '" + tooDeep.string() + "'", "too long"},
        {"tree '" + tooDeep.string() + "'", "too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CliResult result = Run(c.arguments);
        EXPECT_EQ(result.exitCode, 3);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(c.messagePart), std::string::npos) << result.err;
    }
}

TEST_F(CliXml, TreeShowsNamesTwoBlanksPerLevel) {
    const fs::path file = Write("t.xsd",
                                "<xs:schema\n  xmlns:xs='u'><xs:element name='e'><xs:complexType/>"
                                "</xs:element><xs:element/></xs:schema>");
    const CliResult result = Run("tree '" + file.string() + "'");
    EXPECT_EQ(result.exitCode, 0);
    // Only element names appear, the line break inside the first tag does not matter, and lines
    // end in LF.
    EXPECT_EQ(result.out, "xs:schema\n  xs:element\n    xs:complexType\n  xs:element\n");
}

TEST_F(CliXml, UsageErrorsExitOne) {
    // A missing file argument or a second file is a usage error, and the usage text goes to
    // standard error.
    EXPECT_EQ(Run("xml").exitCode, 1);
    EXPECT_EQ(Run("tree a.xml b.xml").exitCode, 1);
    const CliResult result = Run("xml");
    EXPECT_NE(result.err.find("Usage:"), std::string::npos);
}

}  // namespace
