// String lists shared by the XML library, the class model and the generator.
//
// TStringList: an ordered, unsorted list of byte strings, each with an optional attached
// object. Entries keep insertion order and may repeat. IndexOf and Values ignore ASCII letter
// case. The plain list never owns its objects.
//
// tManagedStringList: the same list, owning its attached objects: Clear (and destruction)
// deletes them from the first entry to the last, then empties the list. Deleting one entry
// or replacing the object of an entry frees nothing, so objects can be rearranged.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvelo {

// Base of every object that a string list can hold.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

class TStringList {
public:
    TStringList() = default;
    TStringList(const TStringList&) = delete;
    TStringList& operator=(const TStringList&) = delete;
    virtual ~TStringList() = default;

    int Count() const noexcept { return static_cast<int>(entries_.size()); }

    // Index access; an index outside 0..Count-1 throws std::out_of_range.
    const std::string& Strings(int index) const;
    void SetStrings(int index, std::string text);
    TObject* Objects(int index) const;
    void SetObjects(int index, TObject* object);  // frees nothing

    int Add(std::string text);
    int AddObject(std::string text, TObject* object);
    void Delete(int index);  // frees nothing
    virtual void Clear();

    // First entry equal to text ignoring ASCII letter case, or -1.
    int IndexOf(std::string_view text) const;
    // For entries "name=value": the text after the first "=" of the first entry whose text
    // before that "=" equals name ignoring ASCII case; empty when there is none.
    std::string Values(std::string_view name) const;

private:
    struct Entry {
        std::string text;
        TObject* object = nullptr;
    };
    const Entry& At(int index) const;
    Entry& At(int index);

    std::vector<Entry> entries_;
};

class tManagedStringList : public TStringList {
public:
    tManagedStringList() = default;
    ~tManagedStringList() override;

    // Deletes every attached object, first to last, then empties the list.
    void Clear() override;

    // Appends text with an object that the list owns from now on.
    template <class T>
    T& AddOwned(std::string text, std::unique_ptr<T> object) {
        T& ref = *object;
        AddObject(std::move(text), object.get());
        object.release();
        return ref;
    }
};

// ASCII-only case folding, as the lists compare.
char AsciiLower(char c) noexcept;
std::string AsciiLowerCopy(std::string_view text);
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) noexcept;

}  // namespace tarvelo
