/*
 * Keeps the recent-file paths in memory, places paths at a chosen position, and reads and writes
 * them as one settings section. Every change goes through Changed, which calls OnChange so the
 * owner can rebuild its menu. Click first removes the chosen entry, firing OnChange, and then
 * passes its path to OnMRUItemClick. MRUCaption stands apart: it only formats a menu caption,
 * shortening the path with the width measure it is given.
 */
#include "app/MRUFileList.h"

#include <algorithm>

namespace tarvelo {

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
    // Only ASCII A to Z are folded; other bytes must match exactly, so UTF-8 paths differing in
    // the case of an accented letter count as different.
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

void TMRUFileList::Changed() {
    if (OnChange) {
        OnChange();
    }
}

void TMRUFileList::AddItem(int index, const std::string& path) {
    // An out-of-range index is clamped, so -5 means the front and 50 means the end.
    index = std::clamp(index, 0, static_cast<int>(items_.size()));
    const auto found = std::find_if(items_.begin(), items_.end(), [&](const std::string& item) {
        return SameTextIgnoringCase(item, path);
    });
    if (found != items_.end()) {
        std::string kept = std::move(*found);
        items_.erase(found);
        // After the erase the list is one shorter, so the index is clamped again: moving an entry
        // to index 9 of a 9-entry list places it last.
        index = std::min(index, static_cast<int>(items_.size()));
        items_.insert(items_.begin() + index, std::move(kept));
    } else {
        items_.insert(items_.begin() + index, path);
        // Only a new path can grow the list, so only then is it trimmed, dropping entries from the
        // end.
        while (static_cast<int>(items_.size()) > Maximum) {
            items_.pop_back();
        }
    }
    Changed();
}

void TMRUFileList::RemoveItem(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size())) {
        return;
    }
    items_.erase(items_.begin() + index);
    Changed();
}

void TMRUFileList::Clear() {
    items_.clear();
    Changed();
}

void TMRUFileList::Click(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size())) {
        return;
    }
    // Copied before RemoveItem erases the entry it came from.
    const std::string path = items_[static_cast<std::size_t>(index)];
    RemoveItem(index);
    if (OnMRUItemClick) {
        OnMRUItemClick(path);
    }
}

void TMRUFileList::Load(TSettingsStore& store) {
    std::vector<std::string> loaded;
    {
        TSettingsGroup settings(store, AutoSaveName);
        for (auto& [name, text] : settings->ReadSection(AutoSaveKey)) {
            loaded.push_back(std::move(text));
        }
        settings.Close();
    }
    items_ = std::move(loaded);
    Changed();
}

void TMRUFileList::Save(TSettingsStore& store) const {
    TSettingsGroup settings(store, AutoSaveName);
    // Erasing first keeps entries from an earlier, longer list from surviving past the new count.
    settings->EraseSection(AutoSaveKey);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        std::string name = "F";
        name += std::to_string(i);
        settings->WriteString(AutoSaveKey, name, items_[i]);
    }
    settings.Close();
}

std::string MRUCaption(int number, const std::string& path, int maxWidth,
                       const std::function<int(const std::string&)>& textWidth) {
    // For number 2 and "C:\a\b\c.txt" the shown forms tried are "C:\a\b\c.txt", "C:\...\b\c.txt",
    // "C:\...\c.txt", "...\c.txt", and at last "c.txt", each returned as "&2 " plus the form.
    const std::string prefix = std::to_string(number) + " ";
    const auto fits = [&](const std::string& shown) {
        return textWidth(prefix + shown) <= maxWidth;
    };
    const auto caption = [&](const std::string& shown) { return "&" + prefix + shown; };
    if (fits(path)) {
        return caption(path);
    }
    // A path containing any backslash uses a backslash after "..."; otherwise a slash is used.
    const char separator = path.find('\\') != std::string::npos ? '\\' : '/';
    const std::size_t nameStart = path.find_last_of("\\/") + 1;  // npos + 1 == 0
    const std::string fileName = path.substr(nameStart);
    // The drive ("C:\") or root ("/") stays as long as possible.
    std::size_t driveEnd = 0;
    if (path.size() >= 2 && path[1] == ':') {
        driveEnd = path.size() > 2 && (path[2] == '\\' || path[2] == '/') ? 3 : 2;
    } else if (!path.empty() && (path[0] == '/' || path[0] == '\\')) {
        driveEnd = 1;
    }
    // When no folder lies between the drive and the name, as in "C:\x.txt", there is nothing to
    // hide, and the file name alone is the fallback.
    if (nameStart > driveEnd) {
        const std::string drive = path.substr(0, driveEnd);
        // Folder boundaries after the drive: each step hides one more leading folder.
        std::size_t cut = driveEnd;
        while (true) {
            const std::size_t next = path.find_first_of("\\/", cut);
            if (next == std::string::npos || next + 1 > nameStart) {
                break;
            }
            // The cut moves past one more separator each round, so each try hides one more leading
            // folder.
            cut = next + 1;
            const std::string shown = drive + "..." + separator + path.substr(cut);
            if (fits(shown)) {
                return caption(shown);
            }
        }
        const std::string shown = std::string("...") + separator + fileName;
        if (fits(shown)) {
            return caption(shown);
        }
    }
    // When nothing fits, the file name is returned even if it is wider than maxWidth.
    return caption(fileName);
}

}  // namespace tarvelo
