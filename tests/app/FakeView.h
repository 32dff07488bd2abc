// A recording stand-in for the main window's widgets and dialogs, for testing TForm1.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/CodeText.h"
#include "app/MainView.h"
#include "app/uTarvelo.h"

namespace tarvelo::test {

// Each overridden TMainView call only records into the public fields below, and tests read or
// preset those fields directly. Changes to the code text are passed on to form through
// Memo1Change, so TForm1 reacts to them.
class TFakeView : public TMainView {
public:
    // One tree row. parent is a value that TreeAddItem returned earlier, so the parents in items
    // reproduce the tree's shape.
    struct Item {
        TTreeItem parent;
        std::string caption;
    };
    struct Message {
        std::string text;
        TMessageKind kind;
    };

    // While this is null, Changed sends nothing. FormTest sets it before Loaded and FormCreate
    // run, so no early change event is lost.
    TForm1* form = nullptr;  // receives the code view's change events

    TCodeText code;
    std::vector<std::string> appendedLines;
    // This marker tells a view that XmlSetText never reached apart from one set to empty text.
    // StartsEmptyOnTheCodeTab expects "", so the form must have called XmlSetText.
    std::string xml = "(never set)";
    std::vector<Item> items;
    bool updating = false;
    int expandAllCalls = 0;
    int collapseAllCalls = 0;
    // This latches true once TreeExpandAll runs between TreeBeginUpdate and TreeEndUpdate, and it
    // is never reset.
    bool expandedWhileUpdating = false;
    TTab tab = TTab::Code;
    std::map<TAction, bool> enabled;
    // Only these three options exist at the start. OptionIsOn uses at(), so asking for any other
    // option that SetOption has not added throws std::out_of_range.
    std::map<TOption, bool> options{{TOption::Debug, false},
                                    {TOption::AskBeforeOverride, true},
                                    {TOption::PromptAfterSave, false}};
    std::string status;
    std::vector<Message> messages;
    std::vector<std::string> questions;
    bool answer = true;
    std::optional<std::string> dialogChoice;  // nothing: the user cancels
    TBounds bounds;
    bool closed = false;

    // A change is reported only when TCodeText::Clear returns true, so clearing empty code fires
    // no event.
    void CodeClear() override {
        if (code.Clear()) {
            Changed();
        }
    }
    // Every appended line fires Changed. The line is also kept in appendedLines, which the debug
    // test compares with the parser's trace.
    void CodeAppendLine(const std::string& line) override {
        code.AppendLine(line);
        appendedLines.push_back(line);
        Changed();
    }
    // A change fires only if Load returns true. The CodeText test shows that loading the same text
    // with other line ends returns false.
    void CodeLoadStream(std::string bytes) override {
        if (code.Load(std::move(bytes))) {
            Changed();
        }
    }
    bool CodeIsEmpty() const override { return code.IsEmpty(); }
    void CodeSaveToFile(const std::string& path) override { code.SaveToFile(path); }
    void XmlSetText(std::string text) override { xml = std::move(text); }
    void TreeBeginUpdate() override { updating = true; }
    void TreeEndUpdate() override { updating = false; }
    void TreeClear() override { items.clear(); }
    // This returns the new size, so the first item is 1 and the second is 2.
    // OpenShowsTheDocumentAsTextAndTree expects the children of the first item to have parent 1.
    TTreeItem TreeAddItem(TTreeItem parent, const std::string& caption) override {
        items.push_back({parent, caption});
        return items.size();  // the 1-based index
    }
    int TreeItemCount() const override { return static_cast<int>(items.size()); }
    void TreeExpandAll() override {
        ++expandAllCalls;
        expandedWhileUpdating = expandedWhileUpdating || updating;
    }
    void TreeCollapseAll() override { ++collapseAllCalls; }
    TTab ActiveTab() const override { return tab; }
    void ShowTab(TTab newTab) override { tab = newTab; }
    // Only actions the form has set appear in enabled. EnabledActions treats any missing action as
    // off.
    void SetActionEnabled(TAction action, bool on) override { enabled[action] = on; }
    bool OptionIsOn(TOption option) const override { return options.at(option); }
    void SetOption(TOption option, bool on) override { options[option] = on; }
    void SetStatusText(const std::string& text) override { status = text; }
    void ShowMessage(const std::string& text, TMessageKind kind) override {
        messages.push_back({text, kind});
    }
    // Every question is recorded, and all of them get the same preset answer.
    bool Ask(const std::string& text) override {
        questions.push_back(text);
        return answer;
    }
    // When dialogChoice is empty, the dialog counts as cancelled and fileName is left untouched.
    bool ExecuteOpenDialog(std::string& fileName) override {
        if (!dialogChoice) {
            return false;
        }
        fileName = *dialogChoice;
        return true;
    }
    TBounds Bounds() const override { return bounds; }
    void SetBounds(const TBounds& newBounds) override { bounds = newBounds; }
    void Close() override { closed = true; }

    // The enabled actions, as a compact text such as "Open Exit CreateClass".
    std::string EnabledActions() const {
        // This table fixes the order of the names in the result, whatever order the form enabled
        // them in. For example, Save and Open turned on give "Open Save".
        static const std::pair<TAction, const char*> names[] = {
            {TAction::Open, "Open"},
            {TAction::Exit, "Exit"},
            {TAction::Expand, "Expand"},
            {TAction::Collapse, "Collapse"},
            {TAction::CreateClass, "CreateClass"},
            {TAction::Save, "Save"}};
        std::string result;
        for (const auto& [action, name] : names) {
            const auto it = enabled.find(action);
            if (it != enabled.end() && it->second) {
                // A space is written only between two names, never before the first one.
                result += result.empty() ? "" : " ";
                result += name;
            }
        }
        return result;
    }

private:
    void Changed() {
        if (form) {
            form->Memo1Change();
        }
    }
};

}  // namespace tarvelo::test
