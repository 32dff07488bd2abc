// The main window of Tarvelo as plain C++: the document it holds, its commands and their
// enabling rules. It works through TMainView (the widgets and dialogs), TSettingsStore (the
// options and the window bounds) and TMRUFileList (the "Reopen" submenu); the Qt main window
// (app/MainWindow.h) connects these to real widgets.
#pragma once

#include <ctime>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "app/MRUFileList.h"
#include "app/MainView.h"
#include "app/SettingsStore.h"
#include "xml/vekXMLParser2.h"

namespace tarvelo {

// The filter of the open dialog: description and pattern pairs, all separated by "|".
inline constexpr const char* OpenDialogFilter =
    "xsd files (*.xsd)|*.xsd|xml files (*.xml)|*.xml|all files (*.*)|*.*";

// "u" + the schema's file name with its extension made ".pas", in the schema's folder.
std::string UnitFileName(const std::string& schemaFileName);

class TForm1 {
public:
    TForm1(TMainView& view, TSettingsStore& settings, TMRUFileList& mru);
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    std::unique_ptr<TvekXMLParser2> Document;
    std::string SchemaFileName;
    std::string SchemaDate;
    bool CodeModified = false;

    // Window events. Loaded runs when the window has been built, before FormCreate; FormDestroy
    // when it is destroyed at the end of the program.
    void Loaded();
    void FormCreate();
    void FormClose();
    void FormDestroy();

    // Commands and other handlers. Each reports an error of its own in a modal error box.
    void acOpenExecute();
    void MRUMRUItemClick(const std::string& AFilename);
    void acExitExecute();
    void acExpandExecute();
    void acCollapseExecute();
    void acCreateClassExecute();
    void acSaveExecute();
    void PageControl1Change();
    void Memo1Change();
    void debug1Click();
    void askoverride1Click();
    void promptaftersave1Click();
    // A file dropped on the window opens like a file chosen in the open dialog.
    void FileDropped(const std::string& path);

    // Inner operations; these throw.
    void OpenFile(const std::string& path);
    void FillTree();
    void AddChildItems(TTreeItem item, const TvekXMLNode2& element);
    void UpdateActionStates();
    void TranslateDocument();
    void GenerateUnit(const TvekXMLParser2& document);
    void AddTraceLine(const std::string& line);
    void LoadOptions();
    void SaveOptions();
    void LoadPosition();
    void SavePosition();

    // The time written into the unit's "Translationdate" line; tests fix it.
    std::function<std::time_t()> Clock = [] { return std::time(nullptr); };

private:
    template <class Command>
    void Run(Command&& command);
    void ToggleOption(TOption option);
    void ResetToEmpty();
    void NoteSettingsFault(const std::exception& error);
    void ReportSettingsFaults(const std::string& what);

    TMainView& view_;
    TSettingsStore& settings_;
    TMRUFileList& mru_;
    std::string settingsFault_;
};

}  // namespace tarvelo
