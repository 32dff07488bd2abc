// The settings store kept with QSettings: the registry under HKEY_CURRENT_USER\Software\Tarvelo
// on Windows, an INI file (Tarvelo/Tarvelo.ini in the user's configuration folder) elsewhere.
#pragma once

#include <QSettings>
#include <QString>
#include <memory>

#include "app/SettingsStore.h"

namespace tarvelo {

class TQtSettingsStore : public TSettingsStore {
public:
    // The user's settings, or those at location (a file, or a registry path on Windows).
    TQtSettingsStore();
    TQtSettingsStore(QString location, QSettings::Format format);

    static QString DefaultLocation();

    void Open(const std::string& keyPath) override;
    void Close() override;
    std::optional<std::string> ReadString(const std::string& section,
                                          const std::string& name) override;
    void WriteString(const std::string& section, const std::string& name,
                     const std::string& text) override;
    TSettingsValues ReadSection(const std::string& section) override;
    void EraseSection(const std::string& section) override;
    std::string Location() const override;

private:
    QSettings& Settings(const std::string& operation);
    std::string TextOf(const QVariant& value, const QString& key) const;

    QString location_;
    QSettings::Format format_;
    std::unique_ptr<QSettings> settings_;
};

}  // namespace tarvelo
