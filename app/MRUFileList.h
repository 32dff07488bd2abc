// TMRUFileList: the recent-files list behind the "Reopen" submenu. It keeps the paths, newest
// first, loads them from and stores them to the settings, and tells its owner when the submenu
// must be rebuilt (OnChange) and when an entry has been chosen (OnMRUItemClick).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/SettingsStore.h"

namespace tarvelo {

class TMRUFileList {
public:
    int Maximum = 9;
    int MaxCaptionWidth = 200;
    std::string SubmenuName = "Reopen";
    std::string AutoSaveName = SettingsKey;
    std::string AutoSaveKey = MRUSection;

    std::function<void()> OnChange;
    std::function<void(const std::string& fileName)> OnMRUItemClick;

    const std::vector<std::string>& Items() const noexcept { return items_; }

    // Puts path at position index (the window always uses 0). A path already in the list,
    // compared ignoring letter case, moves there keeping its stored spelling; otherwise the
    // list is cut to Maximum entries.
    void AddItem(int index, const std::string& path);
    void RemoveItem(int index);
    void Clear();

    // An entry of the submenu was chosen: it leaves the list, then OnMRUItemClick runs.
    void Click(int index);

    // Reads the section (every non-empty value, in the store's order) / erases the section
    // and writes F0, F1, ... Both throw what the store throws.
    void Load(TSettingsStore& store);
    void Save(TSettingsStore& store) const;

private:
    void Changed();

    std::vector<std::string> items_;
};

// True when a and b are equal ignoring ASCII letter case.
bool SameTextIgnoringCase(std::string_view a, std::string_view b);

// The caption of entry number (1-based): "&" + number + " " + path, with the path shortened
// until textWidth("number path") fits maxWidth: the folders after the drive or root become
// "..." one at a time from the first, then only "..." and the file name stay, at last the
// file name alone.
std::string MRUCaption(int number, const std::string& path, int maxWidth,
                       const std::function<int(const std::string&)>& textWidth);

}  // namespace tarvelo
