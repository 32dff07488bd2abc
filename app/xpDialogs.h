// TXOpenDialog: the open-file dialog of the main window. It remembers the filter entry and
// the file chosen last and offers them again; it accepts a typed name of a file that does not
// exist (the window reports that when it opens the file).
#pragma once

#include <QStringList>
#include <string>

class QWidget;

namespace tarvelo {

class TXOpenDialog {
public:
    // Description and pattern pairs separated by "|", as in
    // "xsd files (*.xsd)|*.xsd|all files (*.*)|*.*".
    std::string Filter;
    int FilterIndex = 1;   // 1-based entry of Filter selected when the dialog opens
    std::string FileName;  // the chosen full path; shown again the next time

    // Shows the dialog modally; true when the user confirmed a file (then in FileName).
    bool Execute(QWidget* parent);

    // Filter made into the name filters of QFileDialog, one per entry.
    static QStringList NameFilters(const std::string& filter);
};

}  // namespace tarvelo
