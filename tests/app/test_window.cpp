// The real Qt window on the offscreen platform: its parts, keys and a whole round of Open,
// Create class and Save.
#include <gtest/gtest.h>

#include <QAction>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeView>
#include <sstream>

#include "QtTestSupport.h"
#include "TestFiles.h"
#include "app/MainWindow.h"
#include "app/QtSettingsStore.h"
#include "schema/uXSDParser.h"
#include "util/mylib.h"

namespace tarvelo::test {
namespace {

// A fixed clock makes the generated unit repeatable, so it can be compared byte for byte with
// UnitOfFile for the same time.
constexpr std::time_t FixedTime = 1700000000;

// Separators become | so that menu and toolbar layouts compare as plain string lists.
QStringList Captions(const QList<QAction*>& actions) {
    QStringList result;
    for (const QAction* action : actions) {
        result << (action->isSeparator() ? QStringLiteral("|") : action->text());
    }
    return result;
}

class WindowTest : public ::testing::Test {
protected:
    WindowTest() {
        OffscreenApplication();
        // The settings go into a subfolder that does not exist yet, and the sample schema is
        // written beside it for the Open tests.
        settingsFile = QString::fromStdString(dir.File("settings/Tarvelo.ini"));
        schema = dir.File("order.xsd");
        WriteFile(schema, SampleSchema);
    }

    // Each window gets its own INI-backed store on settingsFile, so a later window in the same
    // test reads what an earlier one wrote. The clock is replaced before the window is shown.
    std::unique_ptr<TMainWindow> Start() {
        auto window = std::make_unique<TMainWindow>(
            std::make_unique<TQtSettingsStore>(settingsFile, QSettings::IniFormat));
        window->Form().Clock = [] { return FixedTime; };
        window->show();
        QApplication::setActiveWindow(window.get());
        window->activateWindow();
        // Shortcut keys need an active window, so the test fails early if activation never
        // arrives.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }

    template <class T>
    static T* Part(QWidget& window, const char* name) {
        // Finds a child by object name; a missing part is recorded as a non-fatal failure that
        // names it.
        T* part = window.findChild<T*>(QLatin1String(name));
        EXPECT_NE(part, nullptr) << name;
        return part;
    }

    // Presses a key on a part and lets queued work run.
    static void Press(QWidget* target, Qt::Key key) {
        // A closed dialog leaves the offscreen platform without an active window.
        QApplication::setActiveWindow(target->window());
        target->setFocus();
        // Every key is sent with Ctrl held, because the shortcuts under test are all Ctrl
        // combinations.
        QTest::keyClick(target, key, Qt::ControlModifier);
        // The wait lets queued slots, and dialogs that a shortcut starts, run before the test
        // checks their effects.
        QTest::qWait(60);
    }

    TTempDir dir;
    QString settingsFile;
    std::string schema;
};

TEST_F(WindowTest, PartsCaptionsAndOrder) {
    const auto window = Start();
    EXPECT_EQ(window->windowTitle(), "Tarvelo");
    // A first start with no settings file gives the default bounds: 692 by 440 at 309, 211.
    EXPECT_EQ(window->geometry().size(), QSize(692, 440));
    EXPECT_EQ(window->pos(), QPoint(309, 211));

    QStringList menus;
    for (QAction* action : window->menuBar()->actions()) {
        menus << action->text();
    }
    // The four working menus, then the help menu that points at the runtime units.
    EXPECT_EQ(menus, QStringList({"File", "View", "Parser", "Options", "Help"}));
    const auto menu = [&](int i) { return window->menuBar()->actions()[i]->menu()->actions(); };
    EXPECT_EQ(Captions(menu(0)), QStringList({"Open", "|", "Exit"}));
    EXPECT_EQ(Captions(menu(1)), QStringList({"Expand", "Collapse"}));
    EXPECT_EQ(Captions(menu(2)), QStringList({"Create class", "Save"}));
    EXPECT_EQ(Captions(menu(3)),
              QStringList({"debug", "ask before override", "prompt after save"}));
    for (QAction* option : menu(3)) {
        EXPECT_TRUE(option->isCheckable());
    }
    EXPECT_EQ(window->OptionAction(TOption::Debug)->shortcut(), QKeySequence("Ctrl+A"));
    EXPECT_FALSE(window->OptionAction(TOption::Debug)->isChecked());
    EXPECT_TRUE(window->OptionAction(TOption::AskBeforeOverride)->isChecked());
    EXPECT_FALSE(window->OptionAction(TOption::PromptAfterSave)->isChecked());

    // Expand and Collapse have no shortcut. Before a document is loaded only Open and Exit are
    // enabled.
    const std::pair<TAction, const char*> keys[] = {
        {TAction::Open, "Ctrl+O"}, {TAction::Exit, "Ctrl+X"},        {TAction::Expand, ""},
        {TAction::Collapse, ""},   {TAction::CreateClass, "Ctrl+D"}, {TAction::Save, "Ctrl+S"}};
    for (const auto& [action, key] : keys) {
        EXPECT_EQ(window->Action(action)->shortcut(), QKeySequence(QLatin1String(key))) << key;
        EXPECT_EQ(window->Action(action)->isEnabled(),
                  action == TAction::Open || action == TAction::Exit);
    }

    auto* toolBar = Part<QToolBar>(*window, "ToolBar1");
    EXPECT_EQ(Captions(toolBar->actions()), QStringList({"Open", "|", "Expand", "Collapse", "|",
                                                         "Create class", "Save", "|", "Exit"}));
    // The buttons show icons only, so every action that is not a separator must carry an icon.
    EXPECT_EQ(toolBar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    for (QAction* action : toolBar->actions()) {
        EXPECT_TRUE(action->isSeparator() || !action->icon().isNull())
            << action->text().toStdString();
    }

    auto* pages = Part<QTabWidget>(*window, "PageControl1");
    ASSERT_EQ(pages->count(), 3);
    EXPECT_EQ(pages->tabText(0), "XML");
    EXPECT_EQ(pages->tabText(1), "Tree");
    EXPECT_EQ(pages->tabText(2), "Code");
    // The Code page, index 2, is current at start.
    EXPECT_EQ(pages->currentIndex(), 2);
    for (const char* name : {"Memo1", "Memo2"}) {
        auto* view = Part<TTextView>(*window, name);
        EXPECT_TRUE(QFontInfo(view->font()).fixedPitch()) << name;
        EXPECT_TRUE(view->Text().isEmpty());
    }
    EXPECT_EQ(Part<QTreeView>(*window, "tree")->indentation(), 19);
    EXPECT_NE(window->statusBar(), nullptr);
}

TEST(OpenDialog, ShowsTheFilterDescriptionsAndMatchesEveryFileForAllFiles) {
    OffscreenApplication();
    // Each filter shows its description followed by its pattern. On Windows the all-files pattern
    // stays *.*; elsewhere it becomes *, which also matches names without a dot.
    const QStringList filters = TXOpenDialog::NameFilters(OpenDialogFilter);
#ifdef Q_OS_WIN
    const QString all = "all files (*.*) (*.*)";
#else
    const QString all = "all files (*.*) (*)";
#endif
    EXPECT_EQ(filters,
              QStringList({"xsd files (*.xsd) (*.xsd)", "xml files (*.xml) (*.xml)", all}));
}

TEST_F(WindowTest, OpenDialogOffersTheLastFileAndFilterAndTakesMissingFiles) {
    const auto window = Start();
    TModalWatcher watcher;
    auto* code = Part<TTextView>(*window, "Memo1");
    const QString missing = QString::fromStdString(dir.File("missing.xsd"));
    // The watcher answers the file dialog with a path that does not exist. seen[0] is the dialog
    // and seen[1] a message naming the file, and the missing path still enters the recent list.
    watcher.chooseFile = missing;
    Press(code, Qt::Key_O);
    ASSERT_EQ(watcher.seen.size(), 2u);
    EXPECT_EQ(watcher.seen[1].rfind("message: ", 0), 0u) << watcher.seen[1];
    EXPECT_NE(watcher.seen[1].find("missing.xsd"), std::string::npos);
    EXPECT_EQ(window->MRU().Items().front(), missing.toStdString());

    // With FilterIndex 2 and no file chosen, the next dialog shows the last file and the xml
    // filter, the second in the list, so the index counts from 1.
    window->XOpenDialog1().FilterIndex = 2;
    watcher.chooseFile.clear();
    Press(code, Qt::Key_O);
    EXPECT_EQ(watcher.shownFiles, QStringList{missing});
    EXPECT_TRUE(watcher.shownFilter.startsWith("xml files")) << watcher.shownFilter.toStdString();
}

TEST_F(WindowTest, KeysWorkFromEveryViewAndNotWhileDisabled) {
    auto window = Start();
    TModalWatcher watcher;
    auto* code = Part<TTextView>(*window, "Memo1");
    auto* xml = Part<TTextView>(*window, "Memo2");
    auto* tree = Part<QTreeView>(*window, "tree");

    // Ctrl+D and Ctrl+S do nothing before a document exists: no dialog appears and no code is
    // generated.
    Press(code, Qt::Key_D);
    Press(code, Qt::Key_S);
    EXPECT_TRUE(watcher.seen.empty());
    EXPECT_TRUE(code->Text().isEmpty());

    Press(code, Qt::Key_A);
    EXPECT_TRUE(window->OptionIsOn(TOption::Debug));
    window->ShowTab(TTab::Tree);
    // The shortcut works from the tree as well. The second toggle is written to the INI file at
    // once, as 0.
    Press(tree, Qt::Key_A);
    EXPECT_FALSE(window->OptionIsOn(TOption::Debug));
    EXPECT_EQ(QSettings(settingsFile, QSettings::IniFormat).value("Options/Debug").toString(), "0");

    Press(code, Qt::Key_O);
    EXPECT_EQ(watcher.seen, std::vector<std::string>{"file dialog"});

    window->ShowTab(TTab::XML);
    // Ctrl+X from the XML view closes the window. Destroying it then writes the bounds, so the
    // stored width is 692.
    Press(xml, Qt::Key_X);
    EXPECT_FALSE(window->isVisible());
    window.reset();
    EXPECT_EQ(QSettings(settingsFile, QSettings::IniFormat).value("Position/width").toString(),
              "692");
}

TEST_F(WindowTest, OpenCreateClassSaveRound) {
    const auto window = Start();
    TModalWatcher watcher;
    watcher.chooseFile = QString::fromStdString(schema);
    auto* code = Part<TTextView>(*window, "Memo1");
    auto* pages = Part<QTabWidget>(*window, "PageControl1");
    auto* tree = Part<QTreeView>(*window, "tree");

    // The key goes to whichever page is current, so the shortcuts work across the whole window.
    Press(pages->currentWidget(), Qt::Key_O);
    ASSERT_EQ(watcher.seen, std::vector<std::string>{"file dialog"});
    EXPECT_EQ(window->Form().SchemaFileName, schema);
    // Opening brings the XML page forward and fills the tree with one expanded root, xs:schema,
    // which has three children.
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_TRUE(Part<TTextView>(*window, "Memo2")->Text().startsWith("<?xml"));
    ASSERT_EQ(tree->model()->rowCount(), 1);
    const QModelIndex root = tree->model()->index(0, 0);
    EXPECT_EQ(root.data().toString(), "xs:schema");
    EXPECT_EQ(tree->model()->rowCount(root), 3);
    EXPECT_EQ(tree->model()->index(1, 0, root).data().toString(), "xs:complexType");
    EXPECT_TRUE(tree->isExpanded(root));
    EXPECT_TRUE(window->Action(TAction::CreateClass)->isEnabled());

    // Switching pages this way runs the page-change handling, so Expand follows the page: it is
    // enabled on Tree and disabled on XML.
    pages->setCurrentIndex(1);  // as the user does: the rules apply
    EXPECT_TRUE(window->Action(TAction::Expand)->isEnabled());
    pages->setCurrentIndex(0);
    EXPECT_FALSE(window->Action(TAction::Expand)->isEnabled());

    // Create class moves to the Code page and names the unit uorder after order.xsd. Save then
    // writes uorder.pas beside the schema.
    Press(pages->currentWidget(), Qt::Key_D);
    EXPECT_EQ(pages->currentIndex(), 2);
    EXPECT_TRUE(code->Text().contains("uorder"));
    ASSERT_TRUE(window->Action(TAction::Save)->isEnabled());

    Press(pages->currentWidget(), Qt::Key_S);
    const std::string unitFile = dir.File("uorder.pas");
    EXPECT_EQ(ReadFile(unitFile), UnitOfFile(schema, FixedTime));
    EXPECT_EQ(Part<QLabel>(*window, "StatusText")->text().toStdString(),
              "Delphi class definition was saved to " + unitFile);
    // After a successful save, Save is disabled. No dialog appeared, since the unit did not exist
    // before.
    EXPECT_FALSE(window->Action(TAction::Save)->isEnabled());
    EXPECT_TRUE(watcher.seen.size() == 1) << watcher.seen.back();

    // Once more: the unit exists now and the question comes.
    Press(pages->currentWidget(), Qt::Key_D);
    // This time the unit exists, so Save asks first. Declining keeps Save enabled.
    watcher.answerYes = false;
    Press(pages->currentWidget(), Qt::Key_S);
    ASSERT_EQ(watcher.seen.size(), 2u);
    EXPECT_EQ(watcher.seen[1],
              "question: " + unitFile + " already exists. Do you want to override?");
    EXPECT_TRUE(window->Action(TAction::Save)->isEnabled());
}

TEST_F(WindowTest, ReopenSubmenuStandsBetweenOpenAndTheSeparator) {
    const std::string other = dir.File("other.xml");
    WriteFile(other, "<a><b/></a>");
    {
        const auto window = Start();
        // The Reopen submenu is absent while the recent list is empty, and appears between Open
        // and the separator once files are opened.
        EXPECT_EQ(Captions(window->FileMenu()->actions()), QStringList({"Open", "|", "Exit"}));
        window->Form().OpenFile(schema);
        window->Form().OpenFile(other);
        const QList<QAction*> entries = window->FileMenu()->actions();
        ASSERT_EQ(Captions(entries), QStringList({"Open", "Reopen", "|", "Exit"}));
        const QList<QAction*> reopen = entries[1]->menu()->actions();
        ASSERT_EQ(reopen.size(), 2);
        EXPECT_TRUE(reopen[0]->text().startsWith("&1 "));
        EXPECT_TRUE(reopen[1]->text().startsWith("&2 "));
        EXPECT_TRUE(reopen[1]->text().endsWith("order.xsd"));

        // The second entry is the older file, order.xsd. Triggering it reopens the file and moves
        // it back to the front.
        reopen[1]->trigger();
        QTest::qWait(20);
        EXPECT_EQ(window->Form().SchemaFileName, schema);
        EXPECT_EQ(window->MRU().Items(), (std::vector<std::string>{schema, other}));
        window->close();
    }
    // Closing the window stored the list as F0 and F1, with the schema first.
    QSettings stored(settingsFile, QSettings::IniFormat);
    stored.beginGroup("MRU Items");
    EXPECT_EQ(stored.childKeys(), QStringList({"F0", "F1"}));
    EXPECT_EQ(stored.value("F0").toString().toStdString(), schema);
}

TEST_F(WindowTest, AVeryDeepTreeIsShownWithItsDeepestLevelsSideBySide) {
    const auto window = Start();
    // The document nests 500 levels past MaxTreeDepth. Every element still becomes an item, but
    // the tree never gets deeper than the limit.
    const int depth = static_cast<int>(TMainWindow::MaxTreeDepth) + 500;
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += "<e>";
    }
    for (int i = 0; i < depth; ++i) {
        text += "</e>";
    }
    window->Form().Document->loadFromText(text);
    window->TreeBeginUpdate();
    window->Form().FillTree();
    window->TreeEndUpdate();
    window->TreeExpandAll();
    EXPECT_EQ(window->TreeItemCount(), depth);

    const QAbstractItemModel* model = Part<QTreeView>(*window, "tree")->model();
    int levels = 0;
    int items = 0;
    // The walk uses an explicit stack rather than recursion because the tree is this deep. The
    // root counts as level 1.
    std::vector<std::pair<QModelIndex, int>> stack{{model->index(0, 0), 1}};
    while (!stack.empty()) {
        const auto [item, level] = stack.back();
        stack.pop_back();
        ++items;
        levels = std::max(levels, level);
        for (int i = 0; i < model->rowCount(item); ++i) {
            stack.emplace_back(model->index(i, 0, item), level + 1);
        }
    }
    EXPECT_EQ(levels, static_cast<int>(TMainWindow::MaxTreeDepth));
    EXPECT_EQ(items, depth);
    window->TreeClear();
}

TEST_F(WindowTest, ADroppedFileOpens) {
    const auto window = Start();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(schema))});
    const QPoint centre = window->rect().center();
    // The drag-enter event must be accepted before the drop; both events are sent straight to the
    // window.
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
    EXPECT_EQ(window->Form().SchemaFileName, schema);
    EXPECT_EQ(window->TreeItemCount(), 14);  // the elements of the sample schema
}

TEST_F(WindowTest, AWrongTypedSettingGivesOneMessageAndTheDefaults) {
    QSettings broken(settingsFile, QSettings::IniFormat);
    // Debug is stored as a string list, which the store refuses, while Position/left is plain text
    // and still applies.
    broken.setValue("Options/Debug", QStringList({"1", "2"}));
    broken.setValue("Position/left", "40");
    broken.sync();
    TModalWatcher watcher;
    const auto window = Start();
    // There is one message naming Debug and the options fall back to their defaults. No document
    // was loaded, so Create class stays disabled.
    ASSERT_EQ(watcher.seen.size(), 1u);
    EXPECT_NE(watcher.seen[0].find("Debug"), std::string::npos) << watcher.seen[0];
    EXPECT_FALSE(window->OptionIsOn(TOption::Debug));
    EXPECT_EQ(window->pos().x(), 40);
    EXPECT_FALSE(window->Action(TAction::CreateClass)->isEnabled());
}

}  // namespace
}  // namespace tarvelo::test
