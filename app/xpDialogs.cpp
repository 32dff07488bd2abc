#include "app/xpDialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace tarvelo {

QStringList TXOpenDialog::NameFilters(const std::string& filter) {
    const QStringList parts = QString::fromUtf8(filter).split(QLatin1Char('|'));
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
#ifndef Q_OS_WIN
        // "*.*" means every file, also one without a dot in its name.
        for (QString& pattern : patterns) {
            if (pattern == QLatin1String("*.*")) {
                pattern = QStringLiteral("*");
            }
        }
#endif
        // QFileDialog takes the patterns from the last parentheses and, with
        // HideNameFilterDetails, shows the description before them unchanged.
        result << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                      QLatin1Char(')');
    }
    return result;
}

bool TXOpenDialog::Execute(QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("XOpenDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile: a typed name is taken even when no such file exists.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setSizeGripEnabled(true);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const QStringList filters = NameFilters(Filter);
    dialog.setNameFilters(filters);
    if (FilterIndex >= 1 && FilterIndex <= filters.size()) {
        dialog.selectNameFilter(filters[FilterIndex - 1]);
    }
    if (!FileName.empty()) {
        const QFileInfo last(QFile::decodeName(FileName.c_str()));
        dialog.setDirectory(last.absolutePath());
        dialog.selectFile(last.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    FileName = QFile::encodeName(dialog.selectedFiles().first()).toStdString();
    const qsizetype used = filters.indexOf(dialog.selectedNameFilter());
    if (used >= 0) {
        FilterIndex = static_cast<int>(used) + 1;
    }
    return true;
}

}  // namespace tarvelo
