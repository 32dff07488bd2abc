/*
 * Builds integers and booleans on the string operations every store provides, and parses stored
 * integer text. TSettingsGroup closes a store when a group of operations ends. The memory store
 * keeps sections and values in ordered vectors. ReadInteger and ReadBool fall back to the caller's
 * default whenever a value is absent or its text does not parse.
 */
#include "app/SettingsStore.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tarvelo {

std::optional<int> ParseInteger(const std::string& text) {
    std::size_t i = 0;
    // Only spaces are skipped; a leading tab is not a digit, so the text gives nothing.
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    // Hexadecimal is marked by "$" or "0x"; a lone "0" stays decimal zero.
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // No digits after the sign or marker, as in "", "-" or "$", gives nothing.
    if (i == text.size()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        if (digit < 0) {
            return std::nullopt;
        }
        // Checking after every digit keeps value far inside int64. The decimal limit is one past
        // INT_MAX so that "-2147483648" can be read.
        value = value * base + digit;
        // Hexadecimal text may spell the bit pattern of a negative number ("$FFFFFFFF").
        const std::int64_t limit = base == 16 ? std::int64_t{0xFFFFFFFF}
                                              : std::int64_t{std::numeric_limits<int>::max()} + 1;
        if (value > limit) {
            return std::nullopt;
        }
    }
    // Hexadecimal above INT_MAX is taken as a 32-bit pattern. "$FFFFFFFF" is 4294967295 -
    // 4294967296 = -1, and "$80000000" is INT_MIN.
    if (base == 16 && value > std::numeric_limits<int>::max()) {
        value -= std::int64_t{1} << 32;
    }
    // The sign applies after that step, so "-$FFFFFFFF" gives 1.
    if (negative) {
        value = -value;
    }
    // Decimal "2147483648" passes the digit loop but fails here, while "-2147483648" passes.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

int TSettingsStore::ReadInteger(const std::string& section, const std::string& name,
                                int defaultValue) {
    const std::optional<std::string> text = ReadString(section, name);
    if (!text) {
        return defaultValue;
    }
    // The text counts up to its first zero byte.
    return ParseInteger(text->substr(0, text->find('\0'))).value_or(defaultValue);
}

void TSettingsStore::WriteInteger(const std::string& section, const std::string& name, int value) {
    WriteString(section, name, std::to_string(value));
}

bool TSettingsStore::ReadBool(const std::string& section, const std::string& name,
                              bool defaultValue) {
    // Any non-zero number reads as true; text that does not parse gives the default.
    return ReadInteger(section, name, defaultValue ? 1 : 0) != 0;
}

void TSettingsStore::WriteBool(const std::string& section, const std::string& name, bool value) {
    WriteString(section, name, value ? "1" : "0");
}

TSettingsGroup::TSettingsGroup(TSettingsStore& store, const std::string& keyPath) : store_(store) {
    // If Open throws, the group is never constructed and its destructor does not run.
    store_.Open(keyPath);
}

TSettingsGroup::~TSettingsGroup() {
    // open_ is false once Close was called, so the store is never closed twice.
    if (open_) {
        try {
            store_.Close();
        } catch (...) {
            // Already leaving with the error that ended the group.
        }
    }
}

void TSettingsGroup::Close() {
    // Cleared before closing, so a Close that throws is not tried again by the destructor.
    open_ = false;
    store_.Close();
}

void TMemorySettingsStore::Open(const std::string& keyPath) {
    keyPath_ = keyPath;
}

TMemorySettingsStore::Section* TMemorySettingsStore::Find(const std::string& section) {
    const auto it = std::find_if(sections_.begin(), sections_.end(),
                                 [&](const Section& s) { return s.name == section; });
    // The pointer points into sections_ and stays valid only until a section is added or erased.
    return it == sections_.end() ? nullptr : &*it;
}

bool TMemorySettingsStore::HasSection(const std::string& section) const {
    return std::any_of(sections_.begin(), sections_.end(),
                       [&](const Section& s) { return s.name == section; });
}

std::optional<std::string> TMemorySettingsStore::ReadString(const std::string& section,
                                                            const std::string& name) {
    if (const Section* s = Find(section)) {
        for (const auto& [valueName, text] : s->values) {
            if (valueName == name) {
                return text;
            }
        }
    }
    return std::nullopt;
}

void TMemorySettingsStore::WriteString(const std::string& section, const std::string& name,
                                       const std::string& text) {
    Section* s = Find(section);
    if (!s) {
        // An absent section is appended at the end, keeping sections in the order they were first
        // written.
        sections_.push_back({section, {}});
        s = &sections_.back();
    }
    // An existing value is replaced in place and keeps its position; a new name goes last.
    for (auto& [valueName, value] : s->values) {
        if (valueName == name) {
            value = text;
            return;
        }
    }
    s->values.emplace_back(name, text);
}

TSettingsValues TMemorySettingsStore::ReadSection(const std::string& section) {
    TSettingsValues result;
    if (const Section* s = Find(section)) {
        for (const auto& pair : s->values) {
            if (!pair.second.empty()) {
                result.push_back(pair);
            }
        }
    }
    return result;
}

void TMemorySettingsStore::EraseSection(const std::string& section) {
    // Every section with that name is removed; an absent one leaves the store unchanged.
    std::erase_if(sections_, [&](const Section& s) { return s.name == section; });
}

}  // namespace tarvelo
