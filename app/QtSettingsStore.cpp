/*
 * Keeps the settings in a QSettings object that exists only between Open and Close. Every read or
 * write reaches that object through Settings, which throws std::logic_error when nothing is open.
 * A value is addressed as "section/name". Text passes through QFile::decodeName on the way in and
 * QFile::encodeName on the way out. A store that cannot be read or written, or a value that is not
 * text, becomes a std::runtime_error naming Location.
 */
#include "app/QtSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>
#include <stdexcept>

namespace tarvelo {

namespace {

QString Key(const std::string& section, const std::string& name) {
    return QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(name);
}

// "F2" before "F10": value names made of a prefix and a number sort by the number.
bool NaturalLess(const QString& a, const QString& b) {
    // Splits off the trailing digits: "F10" gives ("F", "10"), "10" gives ("", "10") and "Fx"
    // gives ("Fx", "").
    const auto split = [](const QString& s) {
        qsizetype digits = s.size();
        while (digits > 0 && s[digits - 1].isDigit()) {
            --digits;
        }
        return std::pair{s.left(digits), s.mid(digits)};
    };
    const auto [prefixA, numberA] = split(a);
    const auto [prefixB, numberB] = split(b);
    // Different prefixes, or a name without trailing digits, fall back to plain string order.
    if (prefixA != prefixB || numberA.isEmpty() || numberB.isEmpty()) {
        return a < b;
    }
    // Fewer digits means a smaller number, so "F2" sorts before "F10" because 1 < 2. Equal lengths
    // compare digit by digit, which for equal lengths matches numeric order.
    if (numberA.size() != numberB.size()) {
        return numberA.size() < numberB.size();
    }
    return numberA < numberB;
}

}  // namespace

// The Windows native format is the registry, which is why DefaultLocation gives a registry path
// there.
TQtSettingsStore::TQtSettingsStore()
#ifdef Q_OS_WIN
    : TQtSettingsStore(DefaultLocation(), QSettings::NativeFormat)
#else
    : TQtSettingsStore(DefaultLocation(), QSettings::IniFormat)
#endif
{
}

TQtSettingsStore::TQtSettingsStore(QString location, QSettings::Format format)
    : location_(std::move(location)), format_(format) {}

QString TQtSettingsStore::DefaultLocation() {
#ifdef Q_OS_WIN
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\Tarvelo");
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tarvelo/Tarvelo.ini");
#endif
}

std::string TQtSettingsStore::Location() const {
    return QDir::toNativeSeparators(location_).toStdString();
}

void TQtSettingsStore::Open(const std::string& /*keyPath*/) {
    // The store is made for the one key Tarvelo uses: location_ is that key.
    settings_ = std::make_unique<QSettings>(location_, format_);
    // A store that cannot be read is dropped again, so the object stays closed and Settings keeps
    // refusing use.
    if (settings_->status() != QSettings::NoError) {
        settings_.reset();
        throw std::runtime_error("The settings in " + Location() + " cannot be read.");
    }
}

void TQtSettingsStore::Close() {
    if (!settings_) {
        return;
    }
    // sync writes out pending changes. Its status is taken before the object is destroyed, and the
    // store counts as closed whether or not the write failed.
    settings_->sync();
    const bool failed = settings_->status() != QSettings::NoError;
    settings_.reset();
    if (failed) {
        throw std::runtime_error("The settings cannot be written to " + Location() + ".");
    }
}

QSettings& TQtSettingsStore::Settings(const std::string& operation) {
    if (!settings_) {
        // Reached only when a read, write or erase comes without a successful Open, or after
        // Close.
        throw std::logic_error("Settings store used for " + operation + " without Open");
    }
    return *settings_;
}

std::string TQtSettingsStore::TextOf(const QVariant& value, const QString& key) const {
    // Only values Qt reads back as strings are accepted; any other type is an error rather than
    // being converted.
    if (value.typeId() != QMetaType::QString) {
        throw std::runtime_error("Invalid data type for '" + key.toStdString() + "' in " +
                                 Location() + ": a text value was expected.");
    }
    return QFile::encodeName(value.toString()).toStdString();
}

std::optional<std::string> TQtSettingsStore::ReadString(const std::string& section,
                                                        const std::string& name) {
    const QString key = Key(section, name);
    const QVariant value = Settings("reading").value(key);
    // An invalid QVariant means the key is absent, which is not an error.
    if (!value.isValid()) {
        return std::nullopt;
    }
    return TextOf(value, key);
}

void TQtSettingsStore::WriteString(const std::string& section, const std::string& name,
                                   const std::string& text) {
    Settings("writing").setValue(Key(section, name), QFile::decodeName(text.c_str()));
}

TSettingsValues TQtSettingsStore::ReadSection(const std::string& section) {
    QSettings& settings = Settings("reading");
    const QString group = QString::fromStdString(section);
    // Every way out after beginGroup, including a throw from TextOf, ends the group again, so
    // later keys are not read inside this section.
    settings.beginGroup(group);
    QStringList names = settings.childKeys();
    // stable_sort keeps the store's order among names that NaturalLess finds equal.
    std::stable_sort(names.begin(), names.end(), NaturalLess);
    TSettingsValues result;
    try {
        for (const QString& name : names) {
            std::string text = TextOf(settings.value(name), group + QLatin1Char('/') + name);
            // Empty texts are left out, as the interface requires.
            if (!text.empty()) {
                result.emplace_back(name.toStdString(), std::move(text));
            }
        }
    } catch (...) {
        settings.endGroup();
        throw;
    }
    settings.endGroup();
    return result;
}

void TQtSettingsStore::EraseSection(const std::string& section) {
    // Removing the group key removes every value of the section at once.
    Settings("erasing").remove(QString::fromStdString(section));
}

}  // namespace tarvelo
