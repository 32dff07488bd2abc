// The view and dialog operations of the main window (TMainView) on the Qt widgets.
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTabWidget>
#include <QTreeView>

#include "app/BusyCursor.h"
#include "app/MainWindow.h"
#include "app/TextDisplay.h"

namespace tarvelo {

// ---- Code view ----

void TMainWindow::CodeClear() {
    // The view is re-indexed and the form told of the change only when Clear reports that it
    // changed something.
    if (codeText_.Clear()) {
        codeView_->TextChanged();
        form_.Memo1Change();
    }
}

void TMainWindow::CodeAppendLine(const std::string& line) {
    codeText_.AppendLine(line);
    // TextAppended re-indexes from the last line start only; the form is told after every appended
    // line.
    codeView_->TextAppended();
    form_.Memo1Change();
}

void TMainWindow::CodeLoadStream(std::string bytes) {
    if (codeText_.Load(std::move(bytes))) {
        // The view gets a pointer to the bytes codeText_ keeps, decoded by the UTF-8 declaration
        // of the last XML text set.
        codeView_->SetSource(&codeText_.Bytes(), declaredUtf8_);
        form_.Memo1Change();
    }
}

bool TMainWindow::CodeIsEmpty() const {
    return codeText_.IsEmpty();
}

void TMainWindow::CodeSaveToFile(const std::string& path) {
    codeText_.SaveToFile(path);
}

// ---- XML view ----

void TMainWindow::XmlSetText(std::string text) {
    xmlText_ = std::move(text);
    // The declaration is read from the stored copy, and the view is pointed at it; that copy
    // outlives this call.
    declaredUtf8_ = DeclaresUtf8(xmlText_);
    treeModel_->SetUtf8(declaredUtf8_);
    xmlView_->SetSource(&xmlText_, declaredUtf8_);
}

// ---- Tree ----

void TMainWindow::TreeBeginUpdate() {
    // Repaints are switched off before the model's update begins and switched back on only after
    // it ends, in mirrored order.
    tree_->setUpdatesEnabled(false);
    treeModel_->BeginUpdate();
}

void TMainWindow::TreeEndUpdate() {
    treeModel_->EndUpdate();
    tree_->setUpdatesEnabled(true);
}

void TMainWindow::TreeClear() {
    treeModel_->Clear();
}

TTreeItem TMainWindow::TreeAddItem(TTreeItem parent, const std::string& caption) {
    // Handles are model indices shifted by one: model item 0 is returned as handle 1, and a parent
    // handle h names model item h - 1. NoTreeItem asks for a top-level item.
    const int parentItem =
        parent == NoTreeItem ? TElementTreeModel::NoParent : static_cast<int>(parent - 1);
    return static_cast<TTreeItem>(treeModel_->Add(parentItem, caption)) + 1;
}

int TMainWindow::TreeItemCount() const {
    return treeModel_->Count();
}

void TMainWindow::TreeExpandAll() {
    tree_->expandAll();
}

void TMainWindow::TreeCollapseAll() {
    tree_->collapseAll();
}

// ---- Tabs, actions, options, status ----

TTab TMainWindow::ActiveTab() const {
    // Page 0 is the XML view and page 1 the tree. Any other index, including -1 when there is no
    // current page, counts as the code view.
    switch (pages_->currentIndex()) {
        case 0:
            return TTab::XML;
        case 1:
            return TTab::Tree;
        default:
            return TTab::Code;
    }
}

void TMainWindow::ShowTab(TTab tab) {
    // The flag is set only around setCurrentIndex, so anything run synchronously from the page
    // change sees it true.
    showingTab_ = true;
    pages_->setCurrentIndex(tab == TTab::XML ? 0 : tab == TTab::Tree ? 1 : 2);
    showingTab_ = false;
}

void TMainWindow::SetActionEnabled(TAction action, bool enabled) {
    actions_.at(action)->setEnabled(enabled);
}

bool TMainWindow::OptionIsOn(TOption option) const {
    return options_.at(option)->isChecked();
}

void TMainWindow::SetOption(TOption option, bool on) {
    options_.at(option)->setChecked(on);
}

void TMainWindow::SetStatusText(const std::string& text) {
    statusText_->setText(QFile::decodeName(text.c_str()));
}

// ---- Dialogs ----

void TMainWindow::ShowMessage(const std::string& text, TMessageKind kind) {
    const TDialogCursor cursor;
    QMessageBox box(kind == TMessageKind::Error ? QMessageBox::Critical : QMessageBox::Information,
                    kind == TMessageKind::Error ? tr("Error") : tr("Information"),
                    QFile::decodeName(text.c_str()), QMessageBox::Ok, this);
    box.exec();
}

bool TMainWindow::Ask(const std::string& text) {
    const TDialogCursor cursor;
    QMessageBox box(QMessageBox::Question, tr("Confirm"), QFile::decodeName(text.c_str()),
                    QMessageBox::Yes | QMessageBox::No, this);
    // Any result other than Yes, closing the box included, counts as a refusal.
    return box.exec() == QMessageBox::Yes;
}

bool TMainWindow::ExecuteOpenDialog(std::string& fileName) {
    const TDialogCursor cursor;
    // On cancel, fileName is left as it was.
    if (!openDialog_.Execute(this)) {
        return false;
    }
    fileName = openDialog_.FileName;
    return true;
}

// ---- Window ----

TBounds TMainWindow::Bounds() const {
    // In these states the restored geometry is returned, so the bounds kept are those the window
    // goes back to, not the screen-filling ones.
    if (isMaximized() || isMinimized() || isFullScreen()) {
        const QRect normal = normalGeometry();
        return {normal.x(), normal.y(), normal.width(), normal.height()};
    }
    return {x(), y(), width(), height()};
}

void TMainWindow::SetBounds(const TBounds& bounds) {
    move(bounds.left, bounds.top);
    resize(bounds.width, bounds.height);
}

void TMainWindow::Close() {
    close();
}

}  // namespace tarvelo
