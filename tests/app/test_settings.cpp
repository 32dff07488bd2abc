// What the window keeps between runs: options, bounds and the recent-files list, on an
// in-memory store and on a store that fails.
#include <gtest/gtest.h>

#include <stdexcept>

#include "FakeView.h"
#include "TestFiles.h"
#include "app/MRUFileList.h"
#include "app/SettingsStore.h"
#include "app/uTarvelo.h"

namespace tarvelo::test {
namespace {

TEST(ParseInteger, AcceptsTheIntegerSyntaxOnly) {
    // Leading spaces and a sign are accepted, and $ or 0x/0X mark hexadecimal. $FFFFFFFF comes
    // back as -1, 2147483648 is out of range, and tabs, trailing spaces, decimals and exponents
    // are rejected. The smallest int is written as -2147483647 - 1 so that the expression stays an
    // int.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"0", 0},
        {"1", 1},
        {"2", 2},
        {"-1", -1},
        {"+7", 7},
        {"   42", 42},
        {"$1F", 31},
        {"0x1f", 31},
        {"0X10", 16},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"true", std::nullopt},
        {"12 ", std::nullopt},
        {"1.5", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"$1G", std::nullopt},
        {"1e3", std::nullopt},
        {"\t1", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        // The text is quoted in the failure message so that leading and trailing spaces stay
        // visible.
        EXPECT_EQ(ParseInteger(text), expected) << '"' << text << '"';
    }
}

TEST(SettingsStore, BooleansAndIntegersAsText) {
    TMemorySettingsStore store;
    store.WriteBool("Options", "Debug", true);
    store.WriteBool("Options", "Ask", false);
    store.WriteInteger("Position", "left", -12);
    // Booleans are stored as the text 1 or 0, and integers as signed decimal text.
    EXPECT_EQ(store.ReadString("Options", "Debug"), "1");
    EXPECT_EQ(store.ReadString("Options", "Ask"), "0");
    EXPECT_EQ(store.ReadString("Position", "left"), "-12");

    // Only 0 reads as false here. The values 2, -1 and a word all read as true, and so does an
    // empty value when true is the default passed in.
    const std::pair<const char*, bool> booleans[] = {
        {"2", true}, {"-1", true}, {"0", false}, {"word", true}, {"", true}};
    for (const auto& [text, expected] : booleans) {
        store.WriteString("Options", "X", text);
        EXPECT_EQ(store.ReadBool("Options", "X", true), expected) << text;
    }
    // A missing key and a missing section both give back the supplied default.
    EXPECT_EQ(store.ReadInteger("Position", "missing", 309), 309);
    EXPECT_EQ(store.ReadInteger("Missing", "left", 211), 211);
    // The length 7 keeps the embedded NUL and the bytes after it in the string. ReadInteger still
    // yields 15, so the text after the NUL is ignored rather than making the value invalid.
    store.WriteString("Position", "top", std::string("15\0junk", 7));
    EXPECT_EQ(store.ReadInteger("Position", "top", 0), 15);
}

// A window that can be started and ended again on the same store.
class SessionTest : public ::testing::Test {
protected:
    // Builds the window in the order the tests rely on: the view gets its pointer back to the
    // form, then Loaded and FormCreate run and load options, bounds and recent files from the
    // store.
    struct Session {
        // mru and view are declared before form, so both already exist when form is built with
        // references to them.
        explicit Session(TSettingsStore& store) : form(view, store, mru) {
            view.form = &form;
            form.Loaded();
            form.FormCreate();
        }
        // Closing and destroying the form is where the bounds and the recent-files list reach the
        // store, as the restart tests below show.
        void End() {
            form.FormClose();
            form.FormDestroy();
        }
        TMRUFileList mru;
        TFakeView view;
        TForm1 form;
    };

    // Writes a small XML file so that OpenFile finds a real file at the path.
    std::string MakeFile(const std::string& name) {
        const std::string path = dir.File(name);
        WriteFile(path, "<a/>");
        return path;
    }

    TTempDir dir;
    // One store outlives several Session objects; building a second Session on it is how these
    // tests model a restart.
    TMemorySettingsStore store;
};

TEST_F(SessionTest, FirstStartUsesTheDefaults) {
    Session session(store);
    EXPECT_FALSE(session.view.options[TOption::Debug]);
    EXPECT_TRUE(session.view.options[TOption::AskBeforeOverride]);
    EXPECT_FALSE(session.view.options[TOption::PromptAfterSave]);
    EXPECT_EQ(session.view.bounds, (TBounds{309, 211, 692, 440}));
    EXPECT_TRUE(session.mru.Items().empty());
    EXPECT_TRUE(session.view.messages.empty());
    // The form opened the store under this key path.
    EXPECT_EQ(store.KeyPath(), "Software\\Tarvelo");
}

TEST_F(SessionTest, TogglingOneOptionStoresAllThree) {
    Session session(store);
    // One toggle writes every option, not just the changed one. After ask before override is
    // clicked, the section holds all three values, with AskBeforeOverride now 0.
    session.form.askoverride1Click();
    ASSERT_TRUE(store.HasSection("Options"));
    const TSettingsValues expected = {
        {"Debug", "0"}, {"AskBeforeOverride", "0"}, {"PromptAfterSave", "0"}};
    EXPECT_EQ(store.ReadSection("Options"), expected);

    // The first session is never ended, so these toggles reach the store at the click itself. The
    // second Session then reads all three back.
    session.form.debug1Click();
    session.form.promptaftersave1Click();
    Session next(store);
    EXPECT_TRUE(next.view.options[TOption::Debug]);
    EXPECT_FALSE(next.view.options[TOption::AskBeforeOverride]);
    EXPECT_TRUE(next.view.options[TOption::PromptAfterSave]);
}

TEST_F(SessionTest, BoundsSurviveARestart) {
    {
        Session session(store);
        // Bounds set on the view reach the store only through End, which writes them as the four
        // Position keys.
        session.view.bounds = {10, 20, 800, 600};
        session.End();
    }
    const TSettingsValues expected = {
        {"left", "10"}, {"top", "20"}, {"width", "800"}, {"height", "600"}};
    EXPECT_EQ(store.ReadSection("Position"), expected);
    Session next(store);
    EXPECT_EQ(next.view.bounds, (TBounds{10, 20, 800, 600}));
}

TEST_F(SessionTest, TenFilesLeaveTheLastNineNewestFirst) {
    std::vector<std::string> paths;
    {
        Session session(store);
        // Ten files are opened, f0 first. The list keeps nine, so f0, the oldest, is dropped.
        for (int i = 0; i < 10; ++i) {
            paths.push_back(MakeFile(Numbered("f", i, ".xml")));
            session.form.OpenFile(paths.back());
        }
        session.End();
    }
    const TSettingsValues stored = store.ReadSection("MRU Items");
    ASSERT_EQ(stored.size(), 9u);
    // Newest first: F0 holds paths[9] and F8 holds paths[1], so index i holds paths[9 - i].
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(stored[i].first, Numbered("F", i));
        EXPECT_EQ(stored[i].second, paths[9 - i]);
    }
    Session next(store);
    ASSERT_EQ(next.mru.Items().size(), 9u);
    EXPECT_EQ(next.mru.Items().front(), paths[9]);
    EXPECT_EQ(next.mru.Items().back(), paths[1]);
}

TEST_F(SessionTest, OpeningAgainInOtherLetterCaseMovesTheFirstSpelling) {
    Session session(store);
    const std::string first = MakeFile("Order.xsd");
    const std::string other = MakeFile("other.xsd");
    session.form.OpenFile(first);
    session.form.OpenFile(other);
    // Before this call the list is other, first. The upper-case path matches first regardless of
    // case, so that entry moves to the front keeping its own spelling, and no ORDER.XSD entry is
    // added.
    session.mru.AddItem(0, dir.File("ORDER.XSD"));
    EXPECT_EQ(session.mru.Items(), (std::vector<std::string>{first, other}));
}

TEST_F(SessionTest, ChoosingTheThirdEntryMakesItTheFirst) {
    Session session(store);
    std::vector<std::string> paths;
    for (const char* name : {"a.xml", "b.xml", "c.xml", "d.xml"}) {
        paths.push_back(MakeFile(name));
        session.form.OpenFile(paths.back());
    }
    // The list length is checked inside the callback: Click takes the entry out before calling it,
    // so only three remain while the form reopens the file.
    session.mru.OnMRUItemClick = [&](const std::string& path) {
        // The entry has left the list before the window handles it.
        EXPECT_EQ(session.mru.Items().size(), 3u);
        session.form.MRUMRUItemClick(path);
    };
    // The newest-first list is d, c, b, a, so index 2 is b.xml. Reopening it puts it in front,
    // giving b, d, c, a.
    session.mru.Click(2);  // b.xml
    EXPECT_EQ(session.mru.Items(),
              (std::vector<std::string>{paths[1], paths[3], paths[2], paths[0]}));
    EXPECT_EQ(session.form.SchemaFileName, paths[1]);
}

TEST_F(SessionTest, ADeletedFilesEntryGoesAway) {
    std::string gone;
    {
        Session session(store);
        session.mru.OnMRUItemClick = [&](const std::string& path) {
            session.form.MRUMRUItemClick(path);
        };
        gone = MakeFile("gone.xml");
        const std::string kept = MakeFile("kept.xml");
        session.form.OpenFile(gone);
        session.form.OpenFile(kept);
        // The file is removed after it entered the list. Index 1, behind kept.xml, is gone.xml, so
        // the click finds no file, shows one message and drops the entry; after End the store
        // lacks it too.
        std::filesystem::remove(gone);
        session.mru.Click(1);
        ASSERT_EQ(session.view.messages.size(), 1u);
        EXPECT_EQ(session.view.messages[0].text, "File no longer available: " + gone);
        EXPECT_EQ(session.mru.Items(), std::vector<std::string>{kept});
        session.End();
    }
    const TSettingsValues stored = store.ReadSection("MRU Items");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].second.find("gone"), std::string::npos);
}

TEST_F(SessionTest, AnEmptyListErasesTheSection) {
    // The store holds one entry before the session starts. Clearing the list and ending then
    // removes the whole section, not just its keys.
    store.WriteString("MRU Items", "F0", dir.File("x.xml"));
    Session session(store);
    session.mru.Clear();
    session.End();
    EXPECT_FALSE(store.HasSection("MRU Items"));
}

TEST_F(SessionTest, MoreThanNineStoredEntriesShowWholeUntilTheNextAddition) {
    // All twelve stored entries load, more than the nine the list keeps when adding. The next
    // OpenFile trims it to nine, with new.xml first and the first stored entry, file 0, second.
    for (int i = 0; i < 12; ++i) {
        store.WriteString("MRU Items", Numbered("F", i), dir.File(std::to_string(i)));
    }
    Session session(store);
    EXPECT_EQ(session.mru.Items().size(), 12u);
    session.form.OpenFile(MakeFile("new.xml"));
    ASSERT_EQ(session.mru.Items().size(), 9u);
    EXPECT_EQ(session.mru.Items()[1], dir.File("0"));
}

TEST_F(SessionTest, EmptyStoredValuesAreSkippedAndTheRestRenumbered) {
    store.WriteString("MRU Items", "F0", dir.File("a"));
    // F1 holds an empty value. Loading skips it, and End writes the two remaining entries as F0
    // and F1 with no gap.
    store.WriteString("MRU Items", "F1", "");
    store.WriteString("MRU Items", "F2", dir.File("c"));
    {
        Session session(store);
        EXPECT_EQ(session.mru.Items(), (std::vector<std::string>{dir.File("a"), dir.File("c")}));
        session.End();
    }
    const TSettingsValues expected = {{"F0", dir.File("a")}, {"F1", dir.File("c")}};
    EXPECT_EQ(store.ReadSection("MRU Items"), expected);
}

TEST(MRUCaption, NumbersTheEntryAndShortensLongPaths) {
    // One pixel per character keeps the arithmetic visible.
    const auto width = [](const std::string& text) { return static_cast<int>(text.size()); };
    const std::string path = "C:\\Projects\\Schemas\\2024\\order.xsd";  // 34 characters
    // As the limit shrinks, folders after the drive are replaced by ... one by one, then the drive
    // goes too, and at last only the file name is left. Each caption starts with &1 for the entry
    // number.
    const std::pair<int, const char*> cases[] = {
        {100, "&1 C:\\Projects\\Schemas\\2024\\order.xsd"},
        {31, "&1 C:\\...\\Schemas\\2024\\order.xsd"},
        {25, "&1 C:\\...\\2024\\order.xsd"},
        {20, "&1 C:\\...\\order.xsd"},
        {16, "&1 ...\\order.xsd"},
        {5, "&1 order.xsd"},
    };
    for (const auto& [maxWidth, expected] : cases) {
        EXPECT_EQ(MRUCaption(1, path, maxWidth, width), expected) << maxWidth;
    }
    // A rooted path keeps its leading slash before the ellipsis, and the number 9 goes into the
    // accelerator prefix.
    EXPECT_EQ(MRUCaption(9, "/home/me/deep/schema.xsd", 20, width), "&9 /.../schema.xsd");
}

// A store whose every operation fails, as an unreadable or unwritable one does.
class TBrokenStore : public TMemorySettingsStore {
public:
    // Only Open is overridden, so every failure the form meets comes from opening the store.
    void Open(const std::string&) override { throw std::runtime_error("store unavailable"); }
};

TEST(SettingsFaults, StartUpAndClosingGoOnWithOneMessageEach) {
    TBrokenStore store;
    TMRUFileList mru;
    TFakeView view;
    // This is set to false first, so the test can see the form put back the default true even
    // though loading failed.
    view.options[TOption::AskBeforeOverride] = false;  // whatever the widgets held
    TForm1 form(view, store, mru);
    view.form = &form;
    form.Loaded();
    form.FormCreate();

    // The failed load gives exactly one message. The form still comes up with a document, the
    // default options, empty bounds, and only Open and Exit enabled.
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_NE(view.messages[0].text.find("store unavailable"), std::string::npos);
    ASSERT_NE(form.Document, nullptr);
    EXPECT_TRUE(view.options[TOption::AskBeforeOverride]);
    EXPECT_EQ(view.bounds, TBounds{});
    EXPECT_EQ(view.EnabledActions(), "Open Exit");

    view.messages.clear();
    form.debug1Click();  // the check mark flips, storing it fails
    EXPECT_TRUE(view.options[TOption::Debug]);
    EXPECT_EQ(view.messages.size(), 1u);

    view.messages.clear();
    form.FormClose();
    // FormClose reports nothing. The one failure message of the shutdown comes from FormDestroy.
    EXPECT_TRUE(view.messages.empty());
    form.FormDestroy();
    EXPECT_EQ(view.messages.size(), 1u);
}

// A value of the wrong type in the middle of the options.
class TWrongTypeStore : public TMemorySettingsStore {
public:
    std::optional<std::string> ReadString(const std::string& section,
                                          const std::string& name) override {
        // Only reads of AskBeforeOverride throw; every other key is read normally from memory.
        if (name == "AskBeforeOverride") {
            throw std::runtime_error("Invalid data type for 'AskBeforeOverride'");
        }
        return TMemorySettingsStore::ReadString(section, name);
    }
};

TEST(SettingsFaults, AWrongTypedOptionGivesTheDefaultOptions) {
    TWrongTypeStore store;
    store.WriteString("Options", "Debug", "1");
    store.WriteString("Position", "left", "5");
    TMRUFileList mru;
    TFakeView view;
    TForm1 form(view, store, mru);
    view.form = &form;
    // Only FormCreate runs here, without Loaded. Debug was stored as 1 but comes out false: the
    // failure on AskBeforeOverride gives the default options as a whole, while Position is read
    // apart from them and keeps left at 5.
    form.FormCreate();
    EXPECT_FALSE(view.options[TOption::Debug]);
    EXPECT_TRUE(view.options[TOption::AskBeforeOverride]);
    EXPECT_EQ(view.bounds.left, 5);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_NE(view.messages[0].text.find("AskBeforeOverride"), std::string::npos);
}

}  // namespace
}  // namespace tarvelo::test
