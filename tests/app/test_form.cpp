// The main window's logic (TForm1) with a fake view: start-up, enabling rules, Open,
// Create class and Save.
#include <gtest/gtest.h>

#include <sstream>

#include "FakeView.h"
#include "TestFiles.h"
#include "app/uTarvelo.h"
#include "schema/uXSDParser.h"
#include "util/mylib.h"

namespace tarvelo::test {
namespace {

// A constant clock makes the Translationdate line the same in the form's unit and in UnitOfFile's,
// so the two can be compared byte for byte.
constexpr std::time_t FixedTime = 1700000000;

class FormTest : public ::testing::Test {
protected:
    // view.form is set before Loaded and FormCreate so their change events reach the form, and
    // Clock is replaced before any unit can be made. The schema is written after start-up, so the
    // start-up state is that of an empty window.
    FormTest() {
        view.form = &form;
        form.Clock = [] { return FixedTime; };
        form.Loaded();
        form.FormCreate();
        schema = dir.File("order.xsd");
        WriteFile(schema, SampleSchema);
    }

    // The unit that the reader and the generator make of a file, without the window.
    std::string ExpectedUnit(const std::string& path) const { return UnitOfFile(path, FixedTime); }

    // A message here means that opening or generating failed. The ASSERT returns only from this
    // helper, and the calling test goes on.
    void Generate() {
        form.OpenFile(schema);
        form.acCreateClassExecute();
        ASSERT_TRUE(view.messages.empty()) << view.messages.front().text;
    }

    // This sets the tab, then sends the change event the page control would send, so the form
    // works out the enabling again.
    void SwitchTab(TTab tab) {
        view.tab = tab;
        form.PageControl1Change();
    }

    TTempDir dir;
    TMemorySettingsStore settings;
    TMRUFileList mru;
    TFakeView view;
    TForm1 form{view, settings, mru};
    std::string schema;
};

TEST_F(FormTest, StartsEmptyOnTheCodeTab) {
    ASSERT_NE(form.Document, nullptr);
    EXPECT_EQ(form.Document->childNodes().Count(), 0);
    EXPECT_TRUE(form.SchemaFileName.empty());
    EXPECT_FALSE(form.CodeModified);
    EXPECT_EQ(view.tab, TTab::Code);
    EXPECT_TRUE(view.code.IsEmpty());
    EXPECT_EQ(view.xml, "");
    EXPECT_EQ(view.EnabledActions(), "Open Exit");
    EXPECT_TRUE(view.messages.empty());
}

// Open itself switches to the XML tab. Expand and Collapse are expected only on the Tree tab, and
// Save only on the Code tab after Create class.
TEST_F(FormTest, EnablingRulesFollowTheTabAndTheState) {
    struct Case {
        TTab tab;
        const char* loaded;
        const char* generated;
    };
    const Case cases[] = {
        {TTab::XML, "Open Exit CreateClass", "Open Exit CreateClass"},
        {TTab::Tree, "Open Exit Expand Collapse CreateClass",
         "Open Exit Expand Collapse CreateClass"},
        {TTab::Code, "Open Exit CreateClass", "Open Exit CreateClass Save"},
    };
    form.OpenFile(schema);
    EXPECT_EQ(view.tab, TTab::XML);
    for (const Case& c : cases) {
        SwitchTab(c.tab);
        EXPECT_EQ(view.EnabledActions(), c.loaded) << "loaded, tab " << int(c.tab);
    }
    form.acCreateClassExecute();
    for (const Case& c : cases) {
        SwitchTab(c.tab);
        EXPECT_EQ(view.EnabledActions(), c.generated) << "generated, tab " << int(c.tab);
    }
}

// The tab changes without its event, and debug1Click must not redo the enabling. So Expand and
// Collapse stay off even though Tree is showing.
TEST_F(FormTest, TogglingAnOptionLeavesTheEnablingAlone) {
    form.OpenFile(schema);
    view.tab = TTab::Tree;  // switched without the change event
    form.debug1Click();
    EXPECT_EQ(view.EnabledActions(), "Open Exit CreateClass");
    EXPECT_TRUE(view.options[TOption::Debug]);
}

// Four elements in document order: b and d sit under a (item 1), and c under b (item 2). The tree
// is expanded once, after the update ends, and the path enters the MRU list.
TEST_F(FormTest, OpenShowsTheDocumentAsTextAndTree) {
    WriteFile(schema, "<a><b><c/></b><d/></a>");
    form.OpenFile(schema);

    EXPECT_EQ(form.SchemaFileName, schema);
    EXPECT_EQ(form.SchemaDate, FileDateC(schema));
    EXPECT_EQ(view.xml, form.Document->xmlText());
    ASSERT_EQ(view.items.size(), 4u);
    const std::vector<std::pair<TTreeItem, std::string>> expected = {
        {NoTreeItem, "a"}, {1, "b"}, {2, "c"}, {1, "d"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(view.items[i].parent, expected[i].first) << i;
        EXPECT_EQ(view.items[i].caption, expected[i].second) << i;
    }
    EXPECT_FALSE(view.updating);
    EXPECT_EQ(view.expandAllCalls, 1);
    EXPECT_FALSE(view.expandedWhileUpdating);
    EXPECT_EQ(view.tab, TTab::XML);
    EXPECT_EQ(mru.Items(), std::vector<std::string>{schema});
    EXPECT_TRUE(view.messages.empty());
}

TEST_F(FormTest, OpenEmptiesAnUnsavedUnitWithoutAsking) {
    Generate();
    ASSERT_TRUE(form.CodeModified);
    form.OpenFile(schema);
    EXPECT_TRUE(view.code.IsEmpty());
    EXPECT_FALSE(form.CodeModified);
    EXPECT_TRUE(view.questions.empty());
}

// The first call is cancelled and loads nothing. The second is given the path as if the user had
// chosen it.
TEST_F(FormTest, OpenThroughTheDialogAndCancel) {
    view.dialogChoice.reset();
    form.acOpenExecute();
    EXPECT_TRUE(form.SchemaFileName.empty());
    view.dialogChoice = schema;
    form.acOpenExecute();
    EXPECT_EQ(form.SchemaFileName, schema);
    EXPECT_EQ(view.items.front().caption, "xs:schema");
}

// Each level has the previous item as its parent, so the last of depth items has parent depth - 1.
// Seven bytes are reserved per level: three for "<e>" and four for "</e>".
TEST_F(FormTest, AVeryDeepDocumentFillsTheTreeWithoutRecursion) {
    // Deeper than any call stack allows; rendering it as indented text would pass the
    // writer's limit, so the tree is filled on its own.
    constexpr int depth = 1000000;
    std::string text;
    text.reserve(depth * 7);
    for (int i = 0; i < depth; ++i) {
        text += "<e>";
    }
    for (int i = 0; i < depth; ++i) {
        text += "</e>";
    }
    form.Document->loadFromText(std::move(text));
    form.FillTree();
    ASSERT_EQ(view.items.size(), std::size_t{depth});
    EXPECT_EQ(view.items.back().parent, TTreeItem{depth - 1});
}

// A failed Open leaves no document: nothing of the previous one can be saved under the new
// name.
class FailedOpenTest : public FormTest,
                       public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

// Starting from a generated, unsaved unit, the failed Open must clear the code, document, name and
// date, and leave only Open and Exit enabled. The failed path still goes to the front of the MRU
// list.
TEST_P(FailedOpenTest, ReportsTheErrorAndLeavesNoDocument) {
    const auto [content, expectedInMessage] = GetParam();
    Generate();
    const std::string broken = dir.File("broken.xml");
    // A null content leaves broken.xml unwritten, which gives the missing-file case.
    if (content) {
        WriteFile(broken, content);
    }
    view.dialogChoice = broken;
    form.acOpenExecute();

    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].kind, TMessageKind::Error);
    EXPECT_NE(view.messages[0].text.find(expectedInMessage), std::string::npos)
        << view.messages[0].text;
    EXPECT_EQ(mru.Items().front(), broken);
    EXPECT_FALSE(view.updating);
    EXPECT_TRUE(view.items.empty());
    EXPECT_EQ(view.xml, "");
    EXPECT_TRUE(view.code.IsEmpty());
    EXPECT_FALSE(form.CodeModified);
    EXPECT_TRUE(form.SchemaFileName.empty());
    EXPECT_TRUE(form.SchemaDate.empty());
    ASSERT_NE(form.Document, nullptr);
    EXPECT_EQ(form.Document->childNodes().Count(), 0);
    EXPECT_EQ(view.EnabledActions(), "Open Exit");

    // The window stays usable.
    form.OpenFile(schema);
    EXPECT_EQ(view.items.front().caption, "xs:schema");
}

INSTANTIATE_TEST_SUITE_P(
    Files, FailedOpenTest,
    ::testing::Values(std::pair<const char*, const char*>{nullptr, "broken.xml"},
                      std::pair<const char*, const char*>{"<?xml version=1.0?><a/>", "attributes"}),
    [](const ::testing::TestParamInfo<FailedOpenTest::ParamType>& info) {
        // The parameter names come from whether content is given: null content is "MissingFile".
        return std::string(info.param.first ? "BadDeclaration" : "MissingFile");
    });

// Unlike a bad declaration, an error in the body keeps what was read before it: a and b are shown
// and lastError is set. No message appears, and Create class stays enabled.
TEST_F(FormTest, ABodySyntaxErrorShowsWhatWasReadWithoutAMessage) {
    WriteFile(schema, "<a><b/><c><d/><</c></a>");
    form.OpenFile(schema);
    EXPECT_TRUE(view.messages.empty());
    EXPECT_FALSE(form.Document->lastError().empty());
    ASSERT_GE(view.items.size(), 2u);
    EXPECT_EQ(view.items[0].caption, "a");
    EXPECT_EQ(view.items[1].caption, "b");
    EXPECT_EQ(view.tab, TTab::XML);
    EXPECT_EQ(view.EnabledActions(), "Open Exit CreateClass");
}

// An MRU entry whose file is gone is reported and also dropped from the list.
TEST_F(FormTest, ReopenOfAMissingFileSaysSo) {
    const std::string gone = dir.File("gone.xsd");
    form.MRUMRUItemClick(gone);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text, "File no longer available: " + gone);
    EXPECT_EQ(view.messages[0].kind, TMessageKind::Error);
    EXPECT_TRUE(mru.Items().empty());
    EXPECT_EQ(view.EnabledActions(), "Open Exit");
}

// The root is named xsd:schema rather than xs:schema, so generation reports "No schema!". It still
// switches to the Code tab, with no code.
TEST_F(FormTest, CreateClassOnAnotherRootSaysNoSchema) {
    WriteFile(schema, "<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"/>");
    form.OpenFile(schema);
    form.acCreateClassExecute();
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text, "No schema!");
    EXPECT_EQ(view.messages[0].kind, TMessageKind::Error);
    EXPECT_TRUE(view.code.IsEmpty());
    EXPECT_EQ(view.tab, TTab::Code);
    EXPECT_EQ(view.EnabledActions(), "Open Exit CreateClass");
}

// The second run must replace the code with the same bytes, not add to them. An empty
// appendedLines shows that, without Debug, no line went through CodeAppendLine.
TEST_F(FormTest, CreateClassTwiceGivesTheSameUnit) {
    const std::string expected = ExpectedUnit(schema);
    ASSERT_FALSE(expected.empty());
    Generate();
    EXPECT_EQ(view.code.Bytes(), expected);
    EXPECT_TRUE(form.CodeModified);
    EXPECT_EQ(view.tab, TTab::Code);
    EXPECT_EQ(view.EnabledActions(), "Open Exit CreateClass Save");

    form.acCreateClassExecute();
    EXPECT_EQ(view.code.Bytes(), expected);
    EXPECT_TRUE(form.CodeModified);
    EXPECT_EQ(view.EnabledActions(), "Open Exit CreateClass Save");
    EXPECT_TRUE(view.appendedLines.empty());
}

// The expected trace comes from a separate parser run on the same file. With Debug on, the form
// must append exactly those lines and then end up holding the unit alone.
TEST_F(FormTest, DebugTracesTheWalkThenShowsTheUnitAlone) {
    std::vector<std::string> expectedTrace;
    {
        TvekXMLParser2 document;
        document.loadFromFile(schema);
        tXSDParser parser;
        parser.OnTrace = [&](const std::string& line) { expectedTrace.push_back(line); };
        parser.parseSchema(document);
    }
    ASSERT_FALSE(expectedTrace.empty());
    form.debug1Click();
    Generate();
    EXPECT_EQ(view.appendedLines, expectedTrace);
    EXPECT_EQ(view.code.Bytes(), ExpectedUnit(schema));
}

// Every save test starts from a generated, unsaved unit. target is the name that UnitFileName is
// expected to give for order.xsd.
class SaveTest : public FormTest {
protected:
    SaveTest() {
        Generate();
        unit = view.code.Bytes();
        target = dir.File("uorder.pas");
    }
    std::string unit;
    std::string target;
};

TEST_F(SaveTest, WritesTheUnitBesideTheSchema) {
    form.acSaveExecute();
    EXPECT_EQ(ReadFile(target), unit);
    EXPECT_TRUE(view.questions.empty());
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(view.status, "Delphi class definition was saved to " + target);
    EXPECT_FALSE(form.CodeModified);
    EXPECT_EQ(view.EnabledActions(), "Open Exit CreateClass");
}

TEST_F(SaveTest, PromptAfterSaveShowsTheMessageToo) {
    form.promptaftersave1Click();
    form.acSaveExecute();
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text, "Delphi class definition was saved to " + target);
    EXPECT_EQ(view.messages[0].kind, TMessageKind::Information);
    EXPECT_EQ(view.status, view.messages[0].text);
}

// Asking and declining keeps the old file and the unsaved state. Asking and accepting, or not
// asking at all, replaces the file. Each round resets CodeModified and the enabling, because a
// successful save clears both.
TEST_F(SaveTest, OverwriteQuestion) {
    struct Case {
        bool ask;
        bool answer;
        bool replaced;
    };
    for (const Case c :
         {Case{true, false, false}, Case{true, true, true}, Case{false, false, true}}) {
        WriteFile(target, "old unit");
        view.options[TOption::AskBeforeOverride] = c.ask;
        view.answer = c.answer;
        view.questions.clear();
        view.status.clear();
        form.CodeModified = true;
        SwitchTab(TTab::Code);

        form.acSaveExecute();
        EXPECT_EQ(
            view.questions,
            c.ask ? std::vector<std::string>{target + " already exists. Do you want to override?"}
                  : std::vector<std::string>{});
        EXPECT_EQ(ReadFile(target), c.replaced ? unit : "old unit");
        EXPECT_EQ(form.CodeModified, !c.replaced);
        EXPECT_EQ(view.status.empty(), !c.replaced);
        EXPECT_EQ(view.enabled[TAction::Save], !c.replaced);
    }
}

// The folder then holds only order.xsd and the uorder.pas folder, so a count of 2 shows that no
// temporary file was left behind.
TEST_F(SaveTest, AFailedSaveKeepsTheUnitUnsaved) {
    // A folder where the unit should go cannot be replaced by a file.
    std::filesystem::create_directory(target);
    form.acSaveExecute();
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].kind, TMessageKind::Error);
    EXPECT_NE(view.messages[0].text.find(target), std::string::npos);
    EXPECT_TRUE(view.questions.empty());
    EXPECT_TRUE(form.CodeModified);
    EXPECT_TRUE(view.status.empty());
    EXPECT_TRUE(view.enabled[TAction::Save]);
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2)
        << "no temporary file left behind";
}

// The folder is made read and execute only. If a probe file can still be created there,
// permissions are not enforced and the test is skipped. Otherwise the old unit must survive whole.
TEST_F(SaveTest, AnUnwritableFolderLeavesTheOldUnitWhole) {
    WriteFile(target, "old unit");
    view.options[TOption::AskBeforeOverride] = false;
    std::filesystem::permissions(
        dir.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (std::FILE* probe = std::fopen(dir.File("probe").c_str(), "w")) {
        std::fclose(probe);
        GTEST_SKIP() << "permissions are not enforced for this user";
    }
    form.acSaveExecute();
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(ReadFile(target), "old unit");
    EXPECT_TRUE(form.CodeModified);
    EXPECT_TRUE(view.status.empty());
}

// Only the last dot of the file name itself starts the extension. A dot in a folder name, as in
// data.v2, is kept.
TEST(UnitFileName, PutsUBeforeTheNameAndPasForItsExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"/data/order.xsd", "/data/uorder.pas"},
        {"/data/my.order.xsd", "/data/umy.order.pas"},
        {"/data/order", "/data/uorder.pas"},
        {"/data.v2/order", "/data.v2/uorder.pas"},
        {"order.xsd", "uorder.pas"},
    };
    for (const auto& [schema, unit] : cases) {
        EXPECT_EQ(UnitFileName(schema), unit) << schema;
    }
}

// Load turns \n, \r and \r\n into CR LF without adding a final line end, and reports whether the
// text changed. AppendLine always adds a CR LF line, even for empty text.
TEST(CodeText, LoadMakesEveryLineEndCrLfAndReportsChanges) {
    TCodeText code;
    EXPECT_FALSE(code.Clear());
    EXPECT_TRUE(code.Load("a\nb\rc\r\nd"));
    EXPECT_EQ(code.Bytes(), "a\r\nb\r\nc\r\nd");
    EXPECT_FALSE(code.Load("a\r\nb\nc\rd"));
    EXPECT_TRUE(code.AppendLine("e"));
    EXPECT_EQ(code.Bytes(), "a\r\nb\r\nc\r\nd\r\ne\r\n");
    EXPECT_TRUE(code.Clear());
    EXPECT_TRUE(code.IsEmpty());
    EXPECT_TRUE(code.AppendLine(""));
    EXPECT_FALSE(code.IsEmpty());
}

// Exit only closes the view and asks nothing, even with an unsaved unit. FormClose then sets
// Document to null.
TEST_F(FormTest, ExitClosesTheWindowAndCloseReleasesTheDocument) {
    Generate();
    form.acExitExecute();
    EXPECT_TRUE(view.closed);
    EXPECT_TRUE(view.questions.empty());
    form.FormClose();
    EXPECT_EQ(form.Document, nullptr);
}

}  // namespace
}  // namespace tarvelo::test
