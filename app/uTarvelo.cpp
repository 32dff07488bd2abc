/*
 * Implements the main window's behaviour over TMainView, TSettingsStore and TMRUFileList. Each
 * public handler passes its work to Run, which turns any exception into an error box. OpenFile
 * loads a schema, fills the XML view and the tree with tree redrawing suspended, and on any
 * failure puts everything back to "no document". Create class walks the document with tXSDParser
 * and loads the generated unit into the code view. Settings failures are collected in
 * settingsFault_ and shown together by FormCreate or FormDestroy, and UpdateActionStates is called
 * again after every change of tree, tab or code.
 */
#include "app/uTarvelo.h"

#include <filesystem>
#include <sstream>
#include <vector>

#include "model/uXSDobj.h"
#include "schema/uXSDParser.h"
#include "util/mylib.h"

namespace tarvelo {

namespace {

// Chooses the separator set that UnitFileName uses to find where the file name starts.
constexpr bool WindowsPaths =
#ifdef _WIN32
    true;
#else
    false;
#endif

// Resumes the tree's redrawing however the block that suspended it ends.
class TTreeUpdate {
public:
    // Suspends tree redrawing as soon as it is built. Resuming happens once only, through End or
    // the destructor, and active_ stops a second TreeEndUpdate.
    explicit TTreeUpdate(TMainView& view) : view_(view) { view_.TreeBeginUpdate(); }
    TTreeUpdate(const TTreeUpdate&) = delete;
    TTreeUpdate& operator=(const TTreeUpdate&) = delete;
    ~TTreeUpdate() { End(); }
    void End() {
        if (active_) {
            active_ = false;
            view_.TreeEndUpdate();
        }
    }

private:
    TMainView& view_;
    bool active_ = true;
};

}  // namespace

std::string UnitFileName(const std::string& schemaFileName) {
    const char* separators = WindowsPaths ? "\\/:" : "/";
    const std::size_t nameStart = schemaFileName.find_last_of(separators) + 1;  // npos + 1 == 0
    std::string name = schemaFileName.substr(nameStart);
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) {
        name.erase(dot);
    }
    return schemaFileName.substr(0, nameStart) + "u" + name + ".pas";
}

TForm1::TForm1(TMainView& view, TSettingsStore& settings, TMRUFileList& mru)
    : view_(view), settings_(settings), mru_(mru) {}

template <class Command>
void TForm1::Run(Command&& command) {
    // Catches std::exception and every other exception and shows it as a modal error. Whatever the
    // command changed before the throw stays changed.
    try {
        command();
    } catch (const std::exception& error) {
        view_.ShowMessage(error.what(), TMessageKind::Error);
    } catch (...) {
        view_.ShowMessage("An unknown error occurred.", TMessageKind::Error);
    }
}

// ---- Window events ----

void TForm1::Loaded() {
    // A failure here is only recorded. FormCreate runs after Loaded and reports it together with
    // its own failures.
    try {
        mru_.Load(settings_);
    } catch (const std::exception& error) {
        NoteSettingsFault(error);
    }
}

void TForm1::FormCreate() {
    try {
        LoadOptions();
    } catch (const std::exception& error) {
        NoteSettingsFault(error);
        // These are the same defaults that LoadOptions passes to ReadBool for missing keys.
        view_.SetOption(TOption::Debug, false);
        view_.SetOption(TOption::AskBeforeOverride, true);
        view_.SetOption(TOption::PromptAfterSave, false);
    }
    try {
        LoadPosition();
    } catch (const std::exception& error) {
        NoteSettingsFault(error);
    }
    view_.CodeClear();
    view_.XmlSetText("");
    Document = std::make_unique<TvekXMLParser2>();
    CodeModified = false;
    UpdateActionStates();
    // Shows, in a single box, every fault collected by Loaded and by the two loads above.
    ReportSettingsFaults("Tarvelo could not read its settings and uses the defaults instead.");
}

void TForm1::FormClose() {
    // The document is released first, so it goes even if saving the position fails.
    Document.reset();
    try {
        SavePosition();
    } catch (const std::exception& error) {
        NoteSettingsFault(error);
    }
}

void TForm1::FormDestroy() {
    try {
        mru_.Save(settings_);
    } catch (const std::exception& error) {
        NoteSettingsFault(error);
    }
    // Also reports any fault that FormClose recorded.
    ReportSettingsFaults("Tarvelo could not store its settings.");
}

void TForm1::NoteSettingsFault(const std::exception& error) {
    const std::string line = error.what();
    // This is a substring test, so a message already contained in an earlier one is skipped. Each
    // kept message is put on a line of its own.
    if (settingsFault_.find(line) == std::string::npos) {
        settingsFault_ += "\n" + line;
    }
}

void TForm1::ReportSettingsFaults(const std::string& what) {
    if (settingsFault_.empty()) {
        return;
    }
    const std::string message = what + "\n" + settingsFault_;
    // Clearing before the box is shown means a fault is never reported twice, even when
    // ShowMessage throws.
    settingsFault_.clear();
    try {
        view_.ShowMessage(message, TMessageKind::Error);
    } catch (...) {
        // Nothing more can be done about a message that cannot be shown.
    }
}

// ---- Commands ----

void TForm1::acOpenExecute() {
    Run([&] {
        std::string fileName;
        if (view_.ExecuteOpenDialog(fileName)) {
            OpenFile(fileName);
        }
    });
}

void TForm1::MRUMRUItemClick(const std::string& AFilename) {
    Run([&] {
        std::error_code ignored;
        // The error_code overload makes a failing check count as "missing" instead of throwing.
        if (std::filesystem::exists(AFilename, ignored)) {
            OpenFile(AFilename);
        } else {
            view_.ShowMessage("File no longer available: " + AFilename, TMessageKind::Error);
        }
    });
}

void TForm1::FileDropped(const std::string& path) {
    Run([&] { OpenFile(path); });
}

void TForm1::acExitExecute() {
    view_.Close();
}

void TForm1::acExpandExecute() {
    Run([&] { view_.TreeExpandAll(); });
}

void TForm1::acCollapseExecute() {
    Run([&] { view_.TreeCollapseAll(); });
}

void TForm1::acCreateClassExecute() {
    Run([&] {
        TranslateDocument();
        view_.ShowTab(TTab::Code);
        UpdateActionStates();
    });
}

void TForm1::acSaveExecute() {
    Run([&] {
        const std::string target = UnitFileName(SchemaFileName);
        std::error_code ignored;
        // A directory with the unit's name does not count as an existing file, so no question is
        // asked for it.
        const bool fileExists = std::filesystem::exists(target, ignored) &&
                                !std::filesystem::is_directory(target, ignored);
        if (fileExists && view_.OptionIsOn(TOption::AskBeforeOverride) &&
            !view_.Ask(target + " already exists. Do you want to override?")) {
            return;
        }
        view_.CodeSaveToFile(target);
        // These lines run only after CodeSaveToFile returns. If the save throws, Run shows the
        // error, CodeModified stays true and Save stays enabled.
        CodeModified = false;
        UpdateActionStates();
        const std::string message = "Delphi class definition was saved to " + target;
        if (view_.OptionIsOn(TOption::PromptAfterSave)) {
            view_.ShowMessage(message, TMessageKind::Information);
        }
        view_.SetStatusText(message);
    });
}

void TForm1::PageControl1Change() {
    Run([&] { UpdateActionStates(); });
}

void TForm1::Memo1Change() {
    CodeModified = true;
}

void TForm1::debug1Click() {
    ToggleOption(TOption::Debug);
}
void TForm1::askoverride1Click() {
    ToggleOption(TOption::AskBeforeOverride);
}
void TForm1::promptaftersave1Click() {
    ToggleOption(TOption::PromptAfterSave);
}

void TForm1::ToggleOption(TOption option) {
    Run([&] {
        // Flips the option in the view first, then stores all three options.
        view_.SetOption(option, !view_.OptionIsOn(option));
        SaveOptions();
    });
}

// ---- Open ----

void TForm1::OpenFile(const std::string& path) {
    // The name and the "Reopen" entry are set before loading, so a file that fails to load still
    // goes into the list. ResetToEmpty then clears the name.
    SchemaFileName = path;
    mru_.AddItem(0, path);
    try {
        SchemaDate = FileDateC(path);
        // Redrawing stays off while the tree is cleared and filled. It is resumed explicitly
        // before TreeExpandAll; if anything throws, the destructor resumes it instead.
        TTreeUpdate treeUpdate(view_);
        view_.TreeClear();
        Document->loadFromFile(path);
        view_.XmlSetText(Document->xmlText());
        view_.CodeClear();
        CodeModified = false;
        FillTree();
        treeUpdate.End();
        view_.TreeExpandAll();
        view_.ShowTab(TTab::XML);
        UpdateActionStates();
    } catch (...) {
        // Nothing of a half-opened file stays: views, names and date all go back to "no
        // document", so Create class and Save cannot mix the old unit with the new name.
        ResetToEmpty();
        // Rethrows so that the calling command's Run shows the error.
        throw;
    }
}

void TForm1::ResetToEmpty() {
    // A fresh, empty document makes Create class report "No schema!" instead of translating the
    // old document.
    Document = std::make_unique<TvekXMLParser2>();
    SchemaFileName.clear();
    SchemaDate.clear();
    view_.TreeClear();
    view_.XmlSetText("");
    view_.CodeClear();
    CodeModified = false;
    UpdateActionStates();
}

void TForm1::FillTree() {
    // NoTreeItem as the parent makes this item the root; the whole document hangs below it.
    const TTreeItem root = view_.TreeAddItem(NoTreeItem, Document->name());
    AddChildItems(root, *Document);
}

void TForm1::AddChildItems(TTreeItem item, const TvekXMLNode2& element) {
    // Depth first in document order with an explicit stack: documents may nest far deeper
    // than the call stack allows.
    struct Frame {
        TTreeItem item;
        const TvekXMLNode2* element;
        int next;
    };
    // Trace for a root with children A and B, where A holds C: add A and push it, add C and push
    // it, pop C, pop A, add B and push it, pop B, pop the root. Top is used only before push_back,
    // which may move the vector.
    std::vector<Frame> stack{{item, &element, 0}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        const auto& children = top.element->childNodes();
        // Count() is compared as an int with next, the index of the next child to add.
        if (top.next >= children.Count()) {
            stack.pop_back();
            continue;
        }
        const TvekXMLNode2* child = children[top.next++];
        const TTreeItem childItem = view_.TreeAddItem(top.item, child->name());
        stack.push_back({childItem, child, 0});
    }
}

void TForm1::UpdateActionStates() {
    // Save needs the Code tab, code that is not empty, and an edit or generation since the last
    // open or save.
    const bool hasItems = view_.TreeItemCount() > 0;
    const TTab tab = view_.ActiveTab();
    view_.SetActionEnabled(TAction::CreateClass, hasItems);
    view_.SetActionEnabled(TAction::Expand, tab == TTab::Tree && hasItems);
    view_.SetActionEnabled(TAction::Collapse, tab == TTab::Tree && hasItems);
    view_.SetActionEnabled(TAction::Save,
                           tab == TTab::Code && !view_.CodeIsEmpty() && CodeModified);
    view_.SetActionEnabled(TAction::Open, true);
    view_.SetActionEnabled(TAction::Exit, true);
}

// ---- Create class ----

void TForm1::TranslateDocument() {
    // The code view is cleared before the root check, so no old unit is left showing when "No
    // schema!" is reported.
    view_.CodeClear();
    if (Document->name() != "xs:schema") {
        view_.ShowMessage("No schema!", TMessageKind::Error);
        return;
    }
    GenerateUnit(*Document);
}

void TForm1::GenerateUnit(const TvekXMLParser2& document) {
    const auto parser = std::make_unique<tXSDParser>();
    // Only with Debug on does the walk send trace lines into the code view while it runs.
    if (view_.OptionIsOn(TOption::Debug)) {
        parser->OnTrace = [this](const std::string& line) { AddTraceLine(line); };
    }
    parser->parseSchema(document);
    // Set after parseSchema and before WriteUnit so the unit carries the schema's name and date.
    // Clock supplies the translation time.
    parser->ClassDefs.SchemaDate = SchemaDate;
    parser->ClassDefs.SchemaFileName = SchemaFileName;
    std::ostringstream stream;
    parser->ClassDefs.WriteUnit(stream, Clock());
    view_.CodeLoadStream(std::move(stream).str());
}

void TForm1::AddTraceLine(const std::string& line) {
    view_.CodeAppendLine(line);
}

// ---- Settings ----

void TForm1::LoadOptions() {
    TSettingsGroup settings(settings_, SettingsKey);
    const bool debug = settings->ReadBool(OptionsSection, "Debug", false);
    const bool ask = settings->ReadBool(OptionsSection, "AskBeforeOverride", true);
    const bool prompt = settings->ReadBool(OptionsSection, "PromptAfterSave", false);
    // Values are applied to the view only after the group is closed. A throw anywhere earlier
    // leaves the view's options as they were.
    settings.Close();
    view_.SetOption(TOption::Debug, debug);
    view_.SetOption(TOption::AskBeforeOverride, ask);
    view_.SetOption(TOption::PromptAfterSave, prompt);
}

void TForm1::SaveOptions() {
    TSettingsGroup settings(settings_, SettingsKey);
    settings->WriteBool(OptionsSection, "Debug", view_.OptionIsOn(TOption::Debug));
    settings->WriteBool(OptionsSection, "AskBeforeOverride",
                        view_.OptionIsOn(TOption::AskBeforeOverride));
    settings->WriteBool(OptionsSection, "PromptAfterSave",
                        view_.OptionIsOn(TOption::PromptAfterSave));
    settings.Close();
}

void TForm1::LoadPosition() {
    TSettingsGroup settings(settings_, SettingsKey);
    // The current bounds serve as the defaults for any key that is missing.
    TBounds bounds = view_.Bounds();
    bounds.left = settings->ReadInteger(PositionSection, "left", bounds.left);
    bounds.top = settings->ReadInteger(PositionSection, "top", bounds.top);
    bounds.width = settings->ReadInteger(PositionSection, "width", bounds.width);
    bounds.height = settings->ReadInteger(PositionSection, "height", bounds.height);
    settings.Close();
    view_.SetBounds(bounds);
}

void TForm1::SavePosition() {
    // The bounds are read before the settings group is opened.
    const TBounds bounds = view_.Bounds();
    TSettingsGroup settings(settings_, SettingsKey);
    settings->WriteInteger(PositionSection, "left", bounds.left);
    settings->WriteInteger(PositionSection, "top", bounds.top);
    settings->WriteInteger(PositionSection, "width", bounds.width);
    settings->WriteInteger(PositionSection, "height", bounds.height);
    settings.Close();
}

}  // namespace tarvelo
