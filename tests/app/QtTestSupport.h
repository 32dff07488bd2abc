// The offscreen application for the window tests, and a watcher that answers modal boxes.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

namespace tarvelo::test {

inline QApplication& OffscreenApplication() {
    static int argc = 1;
    static char name[] = "test_app_window";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* created = new QApplication(argc, argv);  // lives until the process ends
        // Tests close windows; that must not end the application.
        QApplication::setQuitOnLastWindowClosed(false);
        return created;
    }();
    return *application;
}

// While it lives, every modal box is recorded and closed: message boxes with their default
// answer (or answerYes), file dialogs with chooseFile (or cancelled when it is empty).
class TModalWatcher {
public:
    TModalWatcher() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Check(); });
        timer_.start();
    }

    std::vector<std::string> seen;  // "message: text", "question: text", "file dialog"
    bool answerYes = true;
    QString chooseFile;
    QStringList shownFiles;  // what the last file dialog offered when it opened
    QString shownFilter;

private:
    void Check() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            const bool question = box->button(QMessageBox::Yes) != nullptr;
            seen.push_back((question ? "question: " : "message: ") + box->text().toStdString());
            box->done(question ? (answerYes ? QMessageBox::Yes : QMessageBox::No)
                               : QMessageBox::Ok);
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            if (dialog != lastDialog_) {
                lastDialog_ = dialog;
                seen.push_back("file dialog");
                shownFiles = dialog->selectedFiles();
                shownFilter = dialog->selectedNameFilter();
            }
            auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (chooseFile.isEmpty() || !fileName || ++attempts_ > 50) {
                dialog->reject();
            } else {
                // As a user types a full path and presses Open.
                fileName->setText(chooseFile);
                static_cast<QDialog*>(dialog)->accept();
            }
        }
    }

    int attempts_ = 0;
    QPointer<QFileDialog> lastDialog_;
    QTimer timer_;
};

}  // namespace tarvelo::test
