// The reader: messages and positions, the declaration, what is read and what is skipped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "xml_test_util.h"

namespace tarvelo {
namespace {

using test::ExpectedError;
using test::Load;

// One malformed input, the message the reader should report for it, and the 1-based error
// position; ExpectedError builds the whole lastError string from these three.
struct ErrorCase {
    const char* text;
    const char* message;
    int position;
};

// For each case, checks the complete lastError (message, " near ", excerpt, position line) and
// parsePosition. For tag errors the position is one past the tag's ">": in "<a b>" the ">" is byte
// 5, so the position is 6. Texts that end before the root closes report "Missing <" at 0, so their
// excerpt is the first 50 bytes, or nothing for "".
TEST(XmlReaderErrors, MessageExcerptAndPosition) {
    const std::vector<ErrorCase> cases = {
        {"", "Missing <", 0},
        {"no markup at all", "Missing <", 0},
        {"<a><b></b>", "Missing <", 0},
        {"<a><!-- open", "Missing ->", 4},
        {"<a><!-- c --> x", "Missing <", 0},
        {"<a><b", "Missing >", 4},
        {"<a b>", "missing = when parsing attributes", 6},
        {"<a b=1>", "missing value delimiter when parsing attributes", 8},
        {"<a b=>", "missing value delimiter when parsing attributes", 7},
        {"<a b=\"1>", "Expected closing \" when parsing attributes", 9},
        {"<a b='1>", "Expected closing ' when parsing attributes", 9},
        {"<a x='1' y>", "missing = when parsing attributes", 12},
        {"<a>text", "Expected < when parsing text", 4},
        {"<a><![CDATA[x", "Expected ]]> when parsing CDATA section", 13},
        {"<a><b/><![CDATA[x", "Expected ]]> when parsing CDATA section", 17},
        {"<a><?pi x", "Missing ?>", 4},
        {"<!DOCTYPE a [ <!ENTITY e 'x'>", "Missing >", 1},
        {"</a>", "End tag without a start tag", 5},
        {"<!-- c --> </a><a/>", "End tag without a start tag", 16},
    };
    for (const ErrorCase& c : cases) {
        // Labels any failure below with the input text, so a failing case can be told apart from
        // the others.
        SCOPED_TRACE(c.text);
        const auto document = Load(c.text);
        // A position under 21 makes the excerpt start at byte 0; see ExpectedError.
        EXPECT_EQ(document->lastError(), ExpectedError(c.text, c.message, c.position));
        EXPECT_EQ(document->parsePosition(), c.position);
    }
}

TEST(XmlReaderErrors, ExcerptIsFiftyBytesFromTwentyBeforeThePosition) {
    // The failing tag's ">" is byte 99 (1-based), so the position is 100 and bytes 80..129 show.
    std::string text = "<a>" + std::string(91, 'x') + "<b c>";
    // The 60 trailing bytes keep the text at 159 bytes, so the 50-byte excerpt ending at byte 129
    // is not cut short by the end of the text.
    text += std::string(60, 'y');
    const auto document = Load(text);
    EXPECT_EQ(document->parsePosition(), 100);
    EXPECT_EQ(document->lastError(), "missing = when parsing attributes near " +
                                         text.substr(79, 50) + "\r\nError position=100");

    // Near the start the excerpt begins at the first byte; line breaks are copied raw.
    const std::string early = "<a\r\nb>\r\n" + std::string(60, 'z');
    // The name "a" ends at the CR; "b" has no "=", and the tag's ">" is byte 6, so the position is
    // 7. That is below 21, so the excerpt starts at byte 0.
    EXPECT_EQ(Load(early)->lastError(), "missing = when parsing attributes near " +
                                            early.substr(0, 50) + "\r\nError position=7");
}

// A failure part way through a tag keeps every node built so far: b has x and y, read before the
// bare z, and is already linked to the root.
TEST(XmlReaderErrors, TreeKeepsWhatWasReadBeforeTheFailure) {
    const auto document = Load("<r><a>t</a><b x='1' y='2' z></b></r>");
    // Only the message prefix is checked here; the excerpt and position are covered by the tests
    // above.
    EXPECT_EQ(document->lastError().rfind("missing = when parsing attributes near ", 0), 0u);
    // The count of 2 shows that b was attached to the root before its attribute list failed.
    ASSERT_EQ(document->childNodes().Count(), 2);
    const TvekXMLNode2* b = document->childNodes()[1];
    EXPECT_EQ(b->name(), "b");
    EXPECT_EQ(b->attributecount(), 2);
    EXPECT_EQ(b->attribute("y"), "2");
    EXPECT_EQ(b->ParentNode(), document.get());
    EXPECT_EQ(document->childNodes()[0]->text(), "t");
}

// The declaration is a separate node that holds the pseudo-attributes in source order; it has no
// name, and the test expects no owner document and no parent for it.
TEST(XmlReaderDeclaration, PseudoAttributesAndTheirAbsence) {
    const auto document = Load("<?xml version=\"1.1\" encoding='UTF-8' standalone=\"yes\"?>\n<a/>");
    EXPECT_EQ(document->lastError(), "");
    const TvekXMLNode2& declaration = document->declaration();
    ASSERT_EQ(declaration.attributecount(), 3);
    EXPECT_EQ(declaration.attribute("version"), "1.1");
    EXPECT_EQ(declaration.attribute("encoding"), "UTF-8");
    // Index 2 shows that the third pseudo-attribute keeps its place in the source.
    EXPECT_EQ(declaration.attributeName(2), "standalone");
    EXPECT_EQ(declaration.name(), "");
    EXPECT_EQ(declaration.ownerDocument(), nullptr);
    EXPECT_EQ(declaration.ParentNode(), nullptr);

    // A later load without a declaration keeps nothing of the earlier one.
    document->loadFromText("<b/>");
    // The new load clears the pseudo-attributes read by the earlier one.
    EXPECT_EQ(document->declaration().attributecount(), 0);
    EXPECT_EQ(document->name(), "b");

    // "<?xml?>" is a declaration without pseudo-attributes.
    document->loadFromText("<?xml?><c/>");
    EXPECT_EQ(document->lastError(), "");
    EXPECT_EQ(document->name(), "c");
}

// An unterminated declaration gives a bare message with no excerpt or position, and the tree of
// the earlier load is cleared.
TEST(XmlReaderDeclaration, WithoutEndIsReportedAloneAndLeavesTheDocumentEmpty) {
    const auto document = Load("<r><x/></r>");
    document->loadFromText("<?xml version='1.0'<r><x/></r>");
    EXPECT_EQ(document->lastError(), "Missing ?> in xml declaration.");
    EXPECT_EQ(document->name(), "");
    EXPECT_EQ(document->childNodes().Count(), 0);
}

// Unlike errors in the body, a bad pseudo-attribute is thrown as EXMLParseError instead of being
// stored. The tree is still emptied and sourceText holds the new text. lastError keeps the earlier
// message because loadFromText assigns it only after parseDocument returns.
TEST(XmlReaderDeclaration, BadPseudoAttributeIsRaisedToTheCaller) {
    struct Case {
        const char* text;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"<?xml version 1.0?><a/>", "missing = when parsing attributes"},
        {"<?xml version=1.0?><a/>", "missing value delimiter when parsing attributes"},
        {"<?xml version=\"1.0?><a/>", "Expected closing \" when parsing attributes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The old root has an attribute, a child and trailing text, so the checks below show that
        // all of it is gone.
        const auto document = Load("<old x='1'><y/></old>trailing");
        document->loadFromText("<a");  // leaves a lastError to keep
        const std::string previousError = document->lastError();
        try {
            document->loadFromText(c.text);
            // Reached only if loadFromText returned normally; the case is then marked failed.
            ADD_FAILURE() << "no exception";
        } catch (const EXMLParseError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        EXPECT_EQ(document->name(), "");
        EXPECT_EQ(document->childNodes().Count(), 0);
        EXPECT_EQ(document->sourceText(), c.text);
        EXPECT_EQ(document->lastError(), previousError);
    }
}

TEST(XmlReaderDeclaration, OnlyTheFirstMarkupNamedExactlyXmlIsTheDeclaration) {
    // "<?xml-stylesheet ...?>" is a processing instruction and is skipped.
    auto document = Load("<?xml-stylesheet href='s.xsl' type='text/xsl'?>\n<a x='1'/>");
    EXPECT_EQ(document->lastError(), "");
    EXPECT_EQ(document->name(), "a");
    // No pseudo-attributes are kept when the first markup is a processing instruction.
    EXPECT_EQ(document->declaration().attributecount(), 0);

    // After a comment, "<?xml ...?>" is no longer the declaration; it is skipped as a
    // processing instruction.
    document = Load("<!-- c --><?xml version='1.0'?><a/>");
    EXPECT_EQ(document->lastError(), "");
    EXPECT_EQ(document->name(), "a");
    EXPECT_EQ(document->declaration().attributecount(), 0);
}

// An element name ends at a tab, LF or CR as well as at a blank. Prefixed names such as
// "xs:schema" and "xmlns:xs" are kept whole.
TEST(XmlReaderMends, NameEndsAtAnyWhiteSpace) {
    const auto document = Load(
        "<xs:schema\n\txmlns:xs=\"http://www.w3.org/2001/XMLSchema\"\r\n\tversion=\"1\">"
        "<xs:element\tname='e'/></xs:schema>");
    EXPECT_EQ(document->lastError(), "");
    EXPECT_EQ(document->name(), "xs:schema");
    // Two attributes show that the CR LF and tab between them are skipped as separators.
    ASSERT_EQ(document->attributecount(), 2);
    EXPECT_EQ(document->attributeName(0), "xmlns:xs");
    EXPECT_EQ(document->attribute("version"), "1");
    EXPECT_EQ(document->childNodes()[0]->name(), "xs:element");
    EXPECT_EQ(document->childNodes()[0]->attribute("name"), "e");
}

TEST(XmlReaderMends, WhiteSpaceAroundEquals) {
    // Blanks, tabs and line breaks are accepted on either side of "=".
    const auto document = Load("<a b = \"1\" c=\n\t'2' d\r\n=\"3\"/>");
    EXPECT_EQ(document->lastError(), "");
    ASSERT_EQ(document->attributecount(), 3);
    EXPECT_EQ(document->attribute("b"), "1");
    EXPECT_EQ(document->attribute("c"), "2");
    EXPECT_EQ(document->attribute("d"), "3");
}

// A ">" inside a quoted value does not end the tag with either quote kind, and a quote of the
// other kind inside a value stays part of the value.
TEST(XmlReaderMends, GreaterThanInsideQuotedValue) {
    const auto document = Load("<a b=\"x>y\" c='1>2' d=\"'>'\"><e f='>'/>t</a>");
    EXPECT_EQ(document->lastError(), "");
    EXPECT_EQ(document->attribute("b"), "x>y");
    EXPECT_EQ(document->attribute("c"), "1>2");
    EXPECT_EQ(document->attribute("d"), "'>'");
    ASSERT_EQ(document->childNodes().Count(), 1);
    EXPECT_EQ(document->childNodes()[0]->attribute("f"), ">");
    // The root's "t" comes after its child element, so it is not kept as the root's text.
    EXPECT_EQ(document->text(), "");
}

// Quoted strings, comments and processing instructions in the doctype's internal subset may hold
// "]" and ">" without ending it. Processing instructions in the body leave no child.
TEST(XmlReaderMends, ProcessingInstructionsAndDoctypeAreSkipped) {
    const auto document = Load(
        "<?xml version='1.0'?>\n<?xml-stylesheet href=\"s.xsl\" type=\"text/xsl\"?>\n"
        "<!DOCTYPE r PUBLIC \"-//X//DTD>\" 'r.dtd' [\n"
        "  <!ENTITY e \"]>\">\n  <!-- ] > ' -->\n  <?pi ]>?>\n  <!ATTLIST r a CDATA '>'>\n]>\n"
        "<r><?pi in body?><c x='1'/><?other?></r>");
    EXPECT_EQ(document->lastError(), "");
    EXPECT_EQ(document->name(), "r");
    ASSERT_EQ(document->childNodes().Count(), 1);
    EXPECT_EQ(document->childNodes()[0]->name(), "c");
    EXPECT_EQ(document->declaration().attribute("version"), "1.0");

    // A doctype without an internal subset, ending at its first ">".
    const auto simple = Load("<!DOCTYPE html><html/>");
    EXPECT_EQ(simple->lastError(), "");
    EXPECT_EQ(simple->name(), "html");
}

TEST(XmlReaderMends, CdataAfterChildElementIsSkipped) {
    // The CDATA after child b becomes neither text nor a child: "x" stays the text, and the "<c>"
    // inside it is not read as an element.
    const auto document = Load("<a>x<b/><![CDATA[<c>]]><d/></a>");
    EXPECT_EQ(document->lastError(), "");
    EXPECT_EQ(document->text(), "x");
    ASSERT_EQ(document->childNodes().Count(), 2);
    EXPECT_EQ(document->childNodes()[0]->name(), "b");
    EXPECT_EQ(document->childNodes()[1]->name(), "d");
}

TEST(XmlReaderTexts, OnlyTheFirstTextOfAnElementIsKept) {
    struct Case {
        const char* text;
        const char* expected;
        bool isCDATA;
    };
    // Each case gives the expected kept text and isCDATA flag. Texts are trimmed of blanks and
    // control bytes, and "&amp;" is kept as written. A plain text holding ">" is expected to set
    // isCDATA just like a CDATA section.
    const std::vector<Case> cases = {
        {"<a>one<b/>two</a>", "one", false},
        {"<a> \r\n\t </a>", "", false},
        {"<a>  x &amp; y  </a>", "x &amp; y", false},
        {"<a>x > y</a>", "x > y", true},
        {"<a><![CDATA[  <b>  ]]></a>", "<b>", true},
        {"<a>dropped<![CDATA[kept]]></a>", "kept", false},
        {"<a>x<!-- c -->y</a>", "x", false},
        {"<a><!-- c -->y</a>", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto document = Load(c.text);
        EXPECT_EQ(document->lastError(), "");
        EXPECT_EQ(document->text(), c.expected);
        EXPECT_EQ(document->isCDATA(), c.isCDATA);
    }
}

TEST(XmlReaderStructure, EndTagsAreNotComparedAndReadingStopsAfterTheRoot) {
    // "</x>" closes b and "</y>" closes a, because end tag names are not compared; once the root
    // has closed, "<<< not read >" is never scanned.
    auto document = Load("<a><b></x></y> <<< not read >");
    EXPECT_EQ(document->lastError(), "");
    EXPECT_EQ(document->name(), "a");
    ASSERT_EQ(document->childNodes().Count(), 1);
    EXPECT_EQ(document->childNodes()[0]->name(), "b");

    // An end tag is scanned like any tag: a quoted ">" after "=" does not end it.
    document = Load("<r><a></a x='>'><b/></r>");
    EXPECT_EQ(document->lastError(), "");
    // "</a x='>'>" closes a at its last ">", so b becomes the root's second child.
    ASSERT_EQ(document->childNodes().Count(), 2);
    EXPECT_EQ(document->childNodes()[1]->name(), "b");

    // The bytes after the self-closed root are not read, so the unmatched brackets and quotes
    // raise nothing.
    document = Load("<!-- c --><a x='1'/><<<>>>\"'");
    EXPECT_EQ(document->lastError(), "");
    EXPECT_EQ(document->name(), "a");
    EXPECT_EQ(document->attribute("x"), "1");
}

TEST(XmlReaderStructure, EmptyElementTagAndOddNames) {
    const auto document = Load("<r><a/><b />< c/>< ></><e\t/><f x='1'/></r>");
    EXPECT_EQ(document->lastError(), "");
    const auto& children = document->childNodes();
    // Six children: "< >" opens a nameless element, and the "</>" after it closes that element.
    ASSERT_EQ(children.Count(), 6);
    const std::vector<std::string> names = {"a", "b", "c", "", "e", "f"};
    for (int i = 0; i < 6; ++i) {
        // An empty-element tag is trimmed after its "/" is dropped; a start tag is not, so
        // its name ends at the leading blank.
        EXPECT_EQ(children[i]->name(), names[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(children[5]->attribute("x"), "1");
}

TEST(XmlReaderAttributes, RepeatedNameKeepsLaterValueAtFirstPlace) {
    // The later x overwrites the value at the first x's index, so the count stays 2 and y stays at
    // index 1.
    const auto document = Load("<a x='1' y=\"2\" x=\"3\"/>");
    ASSERT_EQ(document->attributecount(), 2);
    EXPECT_EQ(document->attributeName(0), "x");
    EXPECT_EQ(document->attribute(0), "3");
    EXPECT_EQ(document->attributeName(1), "y");
}

TEST(XmlReaderAttributes, ManyAttributesMatchADirectScan) {
    // Tags with many attributes use a hash index for repeated names; the result must equal
    // the plain first-match rule.
    std::string tag = "<a";
    std::vector<std::pair<std::string, std::string>> expected;
    for (int i = 0; i < 200; ++i) {
        // The factor 7 is coprime to 53, so the 200 attributes use all 53 names (i=0 gives n0, i=1
        // gives n7, i=53 gives n0 again): 41 names appear four times and 12 appear three times.
        const std::string name = std::string("n").append(std::to_string((i * 7) % 53));
        const std::string value = std::to_string(i);
        tag += " " + name + "='" + value + "'";
        bool found = false;
        // Reference rule: a repeated name updates the value in place at the first occurrence; a
        // new name is appended.
        for (auto& entry : expected) {
            if (entry.first == name) {
                entry.second = value;
                found = true;
                break;
            }
        }
        if (!found) {
            expected.emplace_back(name, value);
        }
    }
    tag += "/>";
    const auto document = Load(tag);
    // Expects 53 distinct attributes, in order of first appearance.
    ASSERT_EQ(document->attributecount(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(document->attributeName(static_cast<int>(i)), expected[i].first);
        EXPECT_EQ(document->attribute(static_cast<int>(i)), expected[i].second);
    }
}

TEST(XmlReaderFiles, MissingFileReadsAsEmptyText) {
    TvekXMLParser2 document;
    // A missing file reads as empty text, so the error is the one for "": "Missing <" at 0 with an
    // empty excerpt.
    document.loadFromFile(std::string(TARVELO_TESTS_DIR) + "/xml/no-such-file.xml");
    EXPECT_EQ(document.lastError(), "Missing < near \r\nError position=0");
    EXPECT_EQ(document.sourceText(), "");
}

TEST(XmlReaderFiles, UnreadableFileRaisesAndKeepsTheDocument) {
    TvekXMLParser2 document;
    document.loadFromText("<keep/>");
    // readFileText throws for a directory before loadFromText runs, so the tree of the earlier
    // load is kept.
    EXPECT_THROW(document.loadFromFile(TARVELO_TESTS_DIR), EXMLError);  // a directory
    EXPECT_EQ(document.name(), "keep");
}

TEST(XmlReaderFiles, FileTooLargeForThePositionsIsRefused) {
    // A sparse file just past the limit: refused from its size, before anything is read.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tarvelo-large-" + std::to_string(::getpid()));
    { std::ofstream create(path); }
    // resize_file only sets the length; no bytes are written.
    std::filesystem::resize_file(path, TvekXMLParser2::kMaxSourceSize + 1);
    TvekXMLParser2 document;
    document.loadFromText("<keep/>");
    // file_size exceeds kMaxSourceSize, so readFileText throws before any fread and the earlier
    // tree stays.
    EXPECT_THROW(document.loadFromFile(path.string()), EXMLError);
    EXPECT_EQ(document.name(), "keep");
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace tarvelo
