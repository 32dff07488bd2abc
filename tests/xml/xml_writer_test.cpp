// The writer: byte-exact renderings, and deep documents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xml_test_util.h"

namespace tarvelo {
namespace {

using test::Load;

// The declaration xmlText writes when the loaded one had no version or encoding: single quotes, a
// blank before "?>", then CR LF.
const std::string kDefaultDeclaration = "<?xml version='1.0' encoding='ISO-8859-1' ?>\r\n";

TEST(XmlWriter, RendersByteExact) {
    // The rendering turns double-quoted values into single-quoted ones unless the value holds "'".
    // It drops the comment, the text after the children ("tail") and the blanks inside CDATA, and
    // writes "a > b" as CDATA. Each child goes on its own CR LF line, indented two blanks per
    // level, with no line break at the end.
    const auto document = Load(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- c -->\n"
        "<r a=\"1\" b='x\"y' c=\"it's\" d=\"it's &quot;\">root text<e/><f>x &amp; y</f>"
        "<g><![CDATA[ <h> ]]></g><i>a > b<j><k>deep</k></j></i>tail</r>");
    EXPECT_EQ(document->xmlText(),
              "<?xml version='1.0' encoding='UTF-8' ?>\r\n"
              "<r a='1' b='x\"y' c=\"it's\" d=\"it's &quot;\">root text\r\n"
              "  <e/>\r\n"
              "  <f>x &amp; y</f>\r\n"
              "  <g><![CDATA[<h>]]></g>\r\n"
              "  <i><![CDATA[a > b]]>\r\n"
              "    <j>\r\n"
              "      <k>deep</k>\r\n"
              "    </j>\r\n"
              "  </i>\r\n"
              "</r>");
    // A second rendering gives the same bytes, so rendering leaves the tree as it was.
    EXPECT_EQ(document->xmlText(), document->xmlText());  // rendering changes nothing
}

TEST(XmlWriter, DeclarationDefaults) {
    // "" renders as a nameless root "</>", and the unclosed "<a>" as "<a/>". An empty version or
    // encoding falls back to 1.0 and ISO-8859-1, and standalone is never written.
    EXPECT_EQ(Load("")->xmlText(), kDefaultDeclaration + "</>");
    EXPECT_EQ(Load("<a>")->xmlText(), kDefaultDeclaration + "<a/>");
    EXPECT_EQ(Load("<?xml version='' encoding=''?><a/>")->xmlText(), kDefaultDeclaration + "<a/>");
    EXPECT_EQ(Load("<?xml encoding='UTF-16'?><a>t</a>")->xmlText(),
              "<?xml version='1.0' encoding='UTF-16' ?>\r\n<a>t</a>");
    EXPECT_EQ(Load("<?xml version='1.1' standalone='yes'?><a/>")->xmlText(),
              "<?xml version='1.1' encoding='ISO-8859-1' ?>\r\n<a/>");
}

TEST(XmlWriter, ElementAtDepthThreeIsIndentedSixBlanks) {
    const auto document = Load("<a><b><c><d><e/></d></c></b></a>");
    // e is at depth 4, so it gets 8 blanks; each closing tag is indented like its start tag.
    EXPECT_EQ(document->xmlText(), kDefaultDeclaration +
                                       "<a>\r\n  <b>\r\n    <c>\r\n      <d>\r\n        <e/>\r\n"
                                       "      </d>\r\n    </c>\r\n  </b>\r\n</a>");
}

TEST(XmlWriter, TextsAndNamesSetByCallers) {
    TvekXMLParser2 document;
    document.setName("root");
    TvekXMLNode2* child = document.addChildByName("c");
    // A text set by the caller that holds "<" is written as a CDATA section.
    child->setText("1 < 2");
    document.addChildByName("d")->setAttribute("v", "a'b\"c");
    EXPECT_EQ(document.xmlText(), kDefaultDeclaration +
                                      "<root>\r\n  <c><![CDATA[1 < 2]]></c>\r\n"
                                      "  <d v=\"a'b\"c\"/>\r\n</root>");
}

// depth copies of "<a>" followed by depth copies of "</a>", which is 7 bytes per level, as
// reserved.
std::string Nested(int depth) {
    std::string text;
    text.reserve(static_cast<std::size_t>(depth) * 7);
    for (int i = 0; i < depth; ++i) {
        text += "<a>";
    }
    for (int i = 0; i < depth; ++i) {
        text += "</a>";
    }
    return text;
}

TEST(XmlWriter, ModeratelyDeepDocumentRendersInFull) {
    const int depth = 2000;
    const auto document = Load(Nested(depth));
    ASSERT_EQ(document->lastError(), "");
    const std::string text = document->xmlText();
    // Every element but the innermost has a start and an end line; indentation 2 per level.
    std::string expected = kDefaultDeclaration;
    for (int i = 0; i < depth - 1; ++i) {
        expected += std::string(2 * i, ' ') + "<a>\r\n";
    }
    // The innermost element has no content, so it is written as "<a/>" on the last indented line.
    expected += std::string(2 * (depth - 1), ' ') + "<a/>";
    for (int i = depth - 2; i >= 0; --i) {
        expected += "\r\n" + std::string(2 * i, ' ') + "</a>";
    }
    EXPECT_EQ(text, expected);
}

TEST(XmlWriter, MillionLevelsLoadSearchAndFreeButRefuseToRender) {
    const int depth = 1000000;
    // A million nested elements: loading and the walk below must cope with this depth.
    auto document = Load(Nested(depth));
    ASSERT_EQ(document->lastError(), "");
    const TvekXMLNode2* node = document.get();
    int levels = 1;
    while (node->FirstChild() != nullptr) {
        node = node->FirstChild();
        ++levels;
    }
    EXPECT_EQ(levels, depth);
    // A deep search for a name that never occurs must return null after visiting all million
    // levels.
    EXPECT_EQ(document->findChildByName("missing", true), nullptr);
    // The indentation alone would need about a terabyte.
    EXPECT_THROW(document->xmlText(), EXMLError);
    document->loadFromText(Nested(depth));  // the old tree is freed first
    // Destroying the second million-level tree ends the test.
    document.reset();
}

}  // namespace
}  // namespace tarvelo
