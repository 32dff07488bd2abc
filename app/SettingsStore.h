// The settings store: one root key with sections of named string values. Integers are kept
// as decimal text, booleans as "0" and "1". TSettingsStore is the interface the window logic
// uses; TQtSettingsStore (app/QtSettingsStore.h) keeps it in the user's settings, and
// TMemorySettingsStore keeps it in memory.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarvelo {

// The key under which Tarvelo keeps everything, and its sections.
inline constexpr const char* SettingsKey = "Software\\Tarvelo";
inline constexpr const char* PositionSection = "Position";
inline constexpr const char* OptionsSection = "Options";
inline constexpr const char* MRUSection = "MRU Items";

using TSettingsValues = std::vector<std::pair<std::string, std::string>>;

// Reads text with leading blanks, an optional sign, then decimal digits or hexadecimal
// digits after "$" or "0x"; anything else (also a number out of range) gives nothing.
std::optional<int> ParseInteger(const std::string& text);

class TSettingsStore {
public:
    virtual ~TSettingsStore() = default;

    // Opens the key for a group of reads or writes; Close ends the group and writes out what
    // was changed. Every operation throws std::runtime_error when the store cannot be read or
    // written, or a value is not a string.
    virtual void Open(const std::string& keyPath) = 0;
    virtual void Close() = 0;

    // The text of a value, or nothing when the section or the value is absent.
    virtual std::optional<std::string> ReadString(const std::string& section,
                                                  const std::string& name) = 0;
    virtual void WriteString(const std::string& section, const std::string& name,
                             const std::string& text) = 0;
    // All pairs of a section in the store's order, pairs with an empty text left out.
    virtual TSettingsValues ReadSection(const std::string& section) = 0;
    virtual void EraseSection(const std::string& section) = 0;

    int ReadInteger(const std::string& section, const std::string& name, int defaultValue);
    void WriteInteger(const std::string& section, const std::string& name, int value);
    bool ReadBool(const std::string& section, const std::string& name, bool defaultValue);
    void WriteBool(const std::string& section, const std::string& name, bool value);

    // A readable description of where the settings are kept, for messages.
    virtual std::string Location() const = 0;
};

// Opens a store for one group of operations and closes it when the group ends; Close reports
// a failure to write, the destructor (on an error path) swallows it.
class TSettingsGroup {
public:
    TSettingsGroup(TSettingsStore& store, const std::string& keyPath);
    TSettingsGroup(const TSettingsGroup&) = delete;
    TSettingsGroup& operator=(const TSettingsGroup&) = delete;
    ~TSettingsGroup();

    TSettingsStore* operator->() const noexcept { return &store_; }
    void Close();

private:
    TSettingsStore& store_;
    bool open_ = true;
};

// Keeps the settings in memory, sections and values in the order they were written.
class TMemorySettingsStore : public TSettingsStore {
public:
    struct Section {
        std::string name;
        TSettingsValues values;
    };

    void Open(const std::string& keyPath) override;
    void Close() override {}
    std::optional<std::string> ReadString(const std::string& section,
                                          const std::string& name) override;
    void WriteString(const std::string& section, const std::string& name,
                     const std::string& text) override;
    TSettingsValues ReadSection(const std::string& section) override;
    void EraseSection(const std::string& section) override;
    std::string Location() const override { return "memory"; }

    const std::vector<Section>& Sections() const noexcept { return sections_; }
    bool HasSection(const std::string& section) const;
    const std::string& KeyPath() const noexcept { return keyPath_; }

private:
    Section* Find(const std::string& section);

    std::string keyPath_;
    std::vector<Section> sections_;
};

}  // namespace tarvelo
