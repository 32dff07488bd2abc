// The wait cursor while a long command runs, and the normal cursor while a modal dialog of
// that command is open.
#pragma once

#include <QGuiApplication>

namespace tarvelo {

class TBusyCursor {
public:
    TBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
    ~TBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
};

class TDialogCursor {
public:
    TDialogCursor() {
        while (QGuiApplication::overrideCursor()) {
            QGuiApplication::restoreOverrideCursor();
            ++suspended_;
        }
    }
    TDialogCursor(const TDialogCursor&) = delete;
    TDialogCursor& operator=(const TDialogCursor&) = delete;
    ~TDialogCursor() {
        for (int i = 0; i < suspended_; ++i) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        }
    }

private:
    int suspended_ = 0;
};

}  // namespace tarvelo
