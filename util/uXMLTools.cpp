/*
 * Implements ASCII case folding and the two string lists. TStringList keeps its entries in a
 * vector, and every indexed accessor goes through At, which does the single bounds check. IndexOf
 * and Values compare with EqualsIgnoreAsciiCase. tManagedStringList takes ownership only in Clear,
 * which its destructor also runs: every object is deleted before any entry is erased.
 */
#include "util/uXMLTools.h"

#include <stdexcept>

namespace tarvelo {

// Only A..Z fold, so bytes above 127, including UTF-8 sequences, compare by exact value.
char AsciiLower(char c) noexcept {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string AsciiLowerCopy(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = AsciiLower(c);
    }
    return result;
}

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

const TStringList::Entry& TStringList::At(int index) const {
    if (index < 0 || index >= Count()) {
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    }
    return entries_[static_cast<std::size_t>(index)];
}

// Reuses the const At for its bounds check. Casting away const is sound here because *this is not
// const.
TStringList::Entry& TStringList::At(int index) {
    return const_cast<Entry&>(static_cast<const TStringList&>(*this).At(index));
}

const std::string& TStringList::Strings(int index) const { return At(index).text; }
void TStringList::SetStrings(int index, std::string text) { At(index).text = std::move(text); }
TObject* TStringList::Objects(int index) const { return At(index).object; }
void TStringList::SetObjects(int index, TObject* object) { At(index).object = object; }

int TStringList::Add(std::string text) { return AddObject(std::move(text), nullptr); }

int TStringList::AddObject(std::string text, TObject* object) {
    entries_.push_back(Entry{std::move(text), object});
    return Count() - 1;
}

void TStringList::Delete(int index) {
    // Called only for its bounds check, so an invalid index throws std::out_of_range before the
    // erase.
    At(index);
    entries_.erase(entries_.begin() + index);
}

void TStringList::Clear() { entries_.clear(); }

int TStringList::IndexOf(std::string_view text) const {
    for (int i = 0; i < Count(); ++i) {
        if (EqualsIgnoreAsciiCase(entries_[static_cast<std::size_t>(i)].text, text)) {
            return i;
        }
    }
    return -1;
}

// Entries without "=" are skipped. For "Name=a=b" and name "name", the result is "a=b", because
// the split is at the first "=".
std::string TStringList::Values(std::string_view name) const {
    for (const Entry& entry : entries_) {
        const std::size_t eq = entry.text.find('=');
        if (eq != std::string::npos &&
            EqualsIgnoreAsciiCase(std::string_view(entry.text).substr(0, eq), name)) {
            return entry.text.substr(eq + 1);
        }
    }
    return {};
}

// Deletes the owned objects; the base destructor alone would only drop the pointers.
tManagedStringList::~tManagedStringList() { tManagedStringList::Clear(); }

void tManagedStringList::Clear() {
    // Objects are deleted first to last; the entries stay until all are freed, as the list's
    // users expect to find them while their objects go.
    for (int i = 0; i < Count(); ++i) {
        TObject* object = Objects(i);
        // The slot is nulled before the delete, so code that runs in the object's destructor finds
        // null here instead of the object being freed.
        SetObjects(i, nullptr);
        delete object;
    }
    TStringList::Clear();
}

}  // namespace tarvelo
