// The view and dialog operations that the main window's logic (TForm1) uses. The Qt main
// window realises them with widgets; the tests realise them with a recording fake.
//
// Texts cross this interface as byte strings, exactly as the document and the generated unit
// hold them; a realisation decodes them only for display.
#pragma once

#include <cstdint>
#include <string>

namespace tarvelo {

enum class TTab { XML, Tree, Code };
enum class TAction { Open, Exit, Expand, Collapse, CreateClass, Save };
enum class TOption { Debug, AskBeforeOverride, PromptAfterSave };
enum class TMessageKind { Error, Information };

// An item of the tree view; 0 stands for "no item" (the parent of a top-level item).
using TTreeItem = std::uintptr_t;
inline constexpr TTreeItem NoTreeItem = 0;

struct TBounds {
    int left = 309;
    int top = 211;
    int width = 692;
    int height = 440;
    bool operator==(const TBounds&) const = default;
};

class TMainView {
public:
    virtual ~TMainView() = default;

    // Code view (Memo1). Appending and loading fire the code view's change event
    // (TForm1::Memo1Change); loading fires it only when the text differs from the old one.
    virtual void CodeClear() = 0;
    virtual void CodeAppendLine(const std::string& line) = 0;
    // Replaces the text by bytes, every lone CR and lone LF made into CR LF.
    virtual void CodeLoadStream(std::string bytes) = 0;
    virtual bool CodeIsEmpty() const = 0;
    // Writes the whole text byte for byte; an existing file is replaced only when the new
    // one has been written completely.
    virtual void CodeSaveToFile(const std::string& path) = 0;

    // XML view (Memo2).
    virtual void XmlSetText(std::string text) = 0;

    // Tree view.
    virtual void TreeBeginUpdate() = 0;
    virtual void TreeEndUpdate() = 0;
    virtual void TreeClear() = 0;
    virtual TTreeItem TreeAddItem(TTreeItem parent, const std::string& caption) = 0;
    virtual int TreeItemCount() const = 0;
    virtual void TreeExpandAll() = 0;
    virtual void TreeCollapseAll() = 0;

    // Tabs. Showing a tab from the program does not fire the tab-change event.
    virtual TTab ActiveTab() const = 0;
    virtual void ShowTab(TTab tab) = 0;

    virtual void SetActionEnabled(TAction action, bool enabled) = 0;

    // The check marks of the "Options" menu.
    virtual bool OptionIsOn(TOption option) const = 0;
    virtual void SetOption(TOption option, bool on) = 0;

    virtual void SetStatusText(const std::string& text) = 0;

    // Modal boxes: one OK button, or Yes and No (true for Yes).
    virtual void ShowMessage(const std::string& text, TMessageKind kind) = 0;
    virtual bool Ask(const std::string& text) = 0;

    // The open-file dialog (XOpenDialog1). True and the chosen full path when confirmed.
    virtual bool ExecuteOpenDialog(std::string& fileName) = 0;

    virtual TBounds Bounds() const = 0;
    virtual void SetBounds(const TBounds& bounds) = 0;
    virtual void Close() = 0;
};

}  // namespace tarvelo
