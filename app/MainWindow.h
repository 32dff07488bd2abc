// The Qt main window of Tarvelo: the widgets, menus and actions, realising the view and
// dialog operations (TMainView) for the window logic (TForm1).
#pragma once

#include <QMainWindow>
#include <map>
#include <memory>
#include <vector>

#include "app/CodeText.h"
#include "app/ElementTreeModel.h"
#include "app/MRUFileList.h"
#include "app/TextView.h"
#include "app/uTarvelo.h"
#include "app/xpDialogs.h"

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QToolBar;
class QTreeView;

namespace tarvelo {

// Realises every TMainView operation on its own widgets. It owns the form, the MRU list, the open
// dialog and the code text that those operations work on.
class TMainWindow : public QMainWindow, public TMainView {
    Q_OBJECT

public:
    // The designed bounds before the stored ones replace them.
    static constexpr TBounds DesignedBounds{309, 211, 692, 440};
    // Deeper elements are shown as children of the item at this depth (see TElementTreeModel).
    static constexpr std::size_t MaxTreeDepth = TElementTreeModel::MaxDepth;

    // Takes ownership of the settings store, which settings_ keeps for the window's lifetime.
    explicit TMainWindow(std::unique_ptr<TSettingsStore> settings, QWidget* parent = nullptr);
    ~TMainWindow() override;

    TForm1& Form() noexcept { return form_; }
    TMRUFileList& MRU() noexcept { return mru_; }
    TXOpenDialog& XOpenDialog1() noexcept { return openDialog_; }
    // Both lookups use map::at, so asking for an action or option without a QAction entry throws
    // std::out_of_range instead of returning null.
    QAction* Action(TAction action) const { return actions_.at(action); }
    QAction* OptionAction(TOption option) const { return options_.at(option); }
    QMenu* FileMenu() const noexcept { return fileMenu_; }

    // TMainView
    void CodeClear() override;
    void CodeAppendLine(const std::string& line) override;
    void CodeLoadStream(std::string bytes) override;
    bool CodeIsEmpty() const override;
    void CodeSaveToFile(const std::string& path) override;
    void XmlSetText(std::string text) override;
    void TreeBeginUpdate() override;
    void TreeEndUpdate() override;
    void TreeClear() override;
    TTreeItem TreeAddItem(TTreeItem parent, const std::string& caption) override;
    int TreeItemCount() const override;
    void TreeExpandAll() override;
    void TreeCollapseAll() override;
    TTab ActiveTab() const override;
    void ShowTab(TTab tab) override;
    void SetActionEnabled(TAction action, bool enabled) override;
    bool OptionIsOn(TOption option) const override;
    void SetOption(TOption option, bool on) override;
    void SetStatusText(const std::string& text) override;
    void ShowMessage(const std::string& text, TMessageKind kind) override;
    bool Ask(const std::string& text) override;
    bool ExecuteOpenDialog(std::string& fileName) override;
    TBounds Bounds() const override;
    void SetBounds(const TBounds& bounds) override;
    void Close() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void ShowAbout();
    void CreateToolBar();
    void CreateViews();
    void RebuildReopenMenu();

    std::unique_ptr<TSettingsStore> settings_;
    TMRUFileList mru_;
    TXOpenDialog openDialog_;
    TCodeText codeText_;
    // Declared last, so it is constructed after settings_, mru_, openDialog_ and codeText_, and
    // destroyed before them.
    TForm1 form_;

    std::map<TAction, QAction*> actions_;
    std::map<TOption, QAction*> options_;
    QMenu* fileMenu_ = nullptr;
    QAction* fileSeparator_ = nullptr;  // N1
    QMenu* reopenMenu_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QTabWidget* pages_ = nullptr;
    TTextView* xmlView_ = nullptr;   // Memo2
    TTextView* codeView_ = nullptr;  // Memo1
    QTreeView* tree_ = nullptr;
    // TreeAddItem hands out this model's indices plus one as tree handles.
    TElementTreeModel* treeModel_ = nullptr;
    QLabel* statusText_ = nullptr;

    // The XML view holds a pointer to this string, not a copy. It is replaced only in XmlSetText,
    // which hands the view the new source right after.
    std::string xmlText_;  // the bytes the XML view shows
    // Taken from the last XML text's declaration, and also given to the code view whenever a code
    // stream is loaded.
    bool declaredUtf8_ = false;
    // True only while ShowTab switches the page, so code run from that switch can tell it apart
    // from a change the user made.
    bool showingTab_ = false;
};

}  // namespace tarvelo
