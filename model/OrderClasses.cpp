// Class ordering: every class after the classes its properties use, as far as possible.
//
// The order is that of repeated passes over the remaining classes, each pass placing the
// placeable class nearest the end. A class is placeable when none of its property types is
// "t" + the name of a class still remaining (itself included). Removing classes never
// reorders the remaining ones, so "nearest the end" is "greatest original position", and the
// passes reduce to: keep per class the number of names it uses that some remaining class
// still bears, and take the placeable classes from a max-heap of original positions.
// That costs (n + e) log n instead of the passes' n^3.
#include <functional>
#include <queue>
#include <utility>
#include <vector>

#include "model/uXSDobj.h"

namespace tarvelo {

namespace {

// Class names interned to dense ids: an open-addressing table of ids with their hashes, so
// that the many lookups of property types touch little memory.
class NameTable {
public:
    explicit NameTable(std::size_t expected) {
        std::size_t size = 16;
        while (size < expected * 2) {
            size *= 2;
        }
        slots_.assign(size, -1);
        mask_ = size - 1;
        names_.reserve(expected);
        hashes_.reserve(expected);
    }

    // The id of name, adding it with the next id when it is new.
    int Intern(std::string_view name) {
        const std::size_t hash = std::hash<std::string_view>{}(name);
        std::size_t slot = hash & mask_;
        for (; slots_[slot] >= 0; slot = (slot + 1) & mask_) {
            const auto id = static_cast<std::size_t>(slots_[slot]);
            if (hashes_[id] == hash && names_[id] == name) {
                return slots_[slot];
            }
        }
        slots_[slot] = static_cast<int>(names_.size());
        names_.push_back(name);
        hashes_.push_back(hash);
        return slots_[slot];
    }

    // The id of name, or -1.
    int Find(std::string_view name) const {
        const std::size_t hash = std::hash<std::string_view>{}(name);
        for (std::size_t slot = hash & mask_; slots_[slot] >= 0; slot = (slot + 1) & mask_) {
            const auto id = static_cast<std::size_t>(slots_[slot]);
            if (hashes_[id] == hash && names_[id] == name) {
                return slots_[slot];
            }
        }
        return -1;
    }

private:
    std::vector<int> slots_;
    std::size_t mask_ = 0;
    std::vector<std::string_view> names_;
    std::vector<std::size_t> hashes_;
};

}  // namespace

bool UsesRemainingClass(std::string_view typeName, const TStringList& remaining) {
    if (typeName.empty() || typeName.front() != 't') {
        return false;
    }
    const std::string_view className = typeName.substr(1);
    for (int i = 0; i < remaining.Count(); ++i) {
        const TObject* object = remaining.Objects(i);
        const std::string& name =
            object != nullptr ? static_cast<const tClassDef*>(object)->Name : remaining.Strings(i);
        if (name == className) {
            return true;
        }
    }
    return false;
}

void tClassDefs::OrderClasses() {
    const int count = Count();
    std::vector<tClassDef*> classes(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        classes[static_cast<std::size_t>(i)] = &ClassDef(i);
    }

    // Distinct class names, and how many remaining classes bear each.
    NameTable names(static_cast<std::size_t>(count));
    std::vector<int> nameOf(static_cast<std::size_t>(count));
    std::vector<int> remainingWithName;
    remainingWithName.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int id = names.Intern(classes[static_cast<std::size_t>(i)]->Name);
        if (id == static_cast<int>(remainingWithName.size())) {
            remainingWithName.push_back(0);
        }
        nameOf[static_cast<std::size_t>(i)] = id;
        ++remainingWithName[static_cast<std::size_t>(id)];
    }

    // The uses as (name, class) pairs, each pair once; for each class, the number of distinct
    // used names that a remaining class still bears.
    std::vector<std::pair<int, int>> uses;
    std::vector<int> blocking(static_cast<std::size_t>(count), 0);
    std::vector<int> lastUser(remainingWithName.size(), -1);
    for (int i = 0; i < count; ++i) {
        const tClassDef& classDef = *classes[static_cast<std::size_t>(i)];
        for (int p = 0; p < classDef.Properties.Count(); ++p) {
            const std::string& typeName = classDef.Property(p).TypeName;
            if (typeName.empty() || typeName.front() != 't') {
                continue;
            }
            const int found = names.Find(std::string_view(typeName).substr(1));
            if (found < 0) {
                continue;
            }
            const auto id = static_cast<std::size_t>(found);
            if (lastUser[id] != i) {
                lastUser[id] = i;
                uses.emplace_back(found, i);
                ++blocking[static_cast<std::size_t>(i)];
            }
        }
    }

    // For each name, the classes that use it: usersOf[usersStart[id] .. usersStart[id + 1]).
    std::vector<int> usersStart(remainingWithName.size() + 1, 0);
    for (const auto& [id, user] : uses) {
        ++usersStart[static_cast<std::size_t>(id) + 1];
    }
    for (std::size_t id = 0; id < remainingWithName.size(); ++id) {
        usersStart[id + 1] += usersStart[id];
    }
    std::vector<int> usersOf(uses.size());
    {
        std::vector<int> fill(usersStart.begin(), usersStart.end() - 1);
        for (const auto& [id, user] : uses) {
            usersOf[static_cast<std::size_t>(fill[static_cast<std::size_t>(id)]++)] = user;
        }
    }

    std::priority_queue<int> placeable;
    for (int i = 0; i < count; ++i) {
        if (blocking[static_cast<std::size_t>(i)] == 0) {
            placeable.push(i);
        }
    }

    std::vector<tClassDef*> ordered;
    ordered.reserve(static_cast<std::size_t>(count));
    std::vector<bool> placed(static_cast<std::size_t>(count), false);
    while (!placeable.empty()) {
        const int next = placeable.top();
        placeable.pop();
        placed[static_cast<std::size_t>(next)] = true;
        ordered.push_back(classes[static_cast<std::size_t>(next)]);
        const auto id = static_cast<std::size_t>(nameOf[static_cast<std::size_t>(next)]);
        if (--remainingWithName[id] == 0) {
            for (int u = usersStart[id]; u < usersStart[id + 1]; ++u) {
                const int user = usersOf[static_cast<std::size_t>(u)];
                if (--blocking[static_cast<std::size_t>(user)] == 0) {
                    placeable.push(user);
                }
            }
        }
    }
    // The classes that cannot be placed follow in their remaining order.
    for (int i = 0; i < count; ++i) {
        if (!placed[static_cast<std::size_t>(i)]) {
            ordered.push_back(classes[static_cast<std::size_t>(i)]);
        }
    }

    for (int k = 0; k < count; ++k) {
        tClassDef* classDef = ordered[static_cast<std::size_t>(k)];
        SetObjects(k, classDef);
        SetStrings(k, classDef->Name);
    }
}

}  // namespace tarvelo
