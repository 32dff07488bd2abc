// tarvelo: the desktop program. Shows an XML Schema as text and as a tree and turns it into a
// Delphi unit.
#include <QApplication>

#include "app/MainWindow.h"
#include "app/QtSettingsStore.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvelo"));
    QApplication::setOrganizationName(QStringLiteral("Tarvelo"));
    tarvelo::TMainWindow window(std::make_unique<tarvelo::TQtSettingsStore>());
    window.show();
    return QApplication::exec();
}
