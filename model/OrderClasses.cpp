// Class ordering: every class after the classes its properties use, as far as possible.
//
// The order is that of repeated passes over the remaining classes, each pass placing the
// placeable class nearest the end. A class is placeable when none of its property types is
// "t" + the name of a class still remaining (itself included). Removing classes never
// reorders the remaining ones, so "nearest the end" is "greatest original position", and the
// passes reduce to: keep per class the number of names it uses that some remaining class
// still bears, and take the placeable classes from a max-heap of original positions.
// That costs (n + e) log n instead of the passes' n^3.
#include <queue>
#include <unordered_map>
#include <vector>

#include "model/uXSDobj.h"

namespace tarvelo {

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
    std::unordered_map<std::string_view, int> nameIds;
    nameIds.reserve(static_cast<std::size_t>(count));
    std::vector<int> nameOf(static_cast<std::size_t>(count));
    std::vector<int> remainingWithName;
    for (int i = 0; i < count; ++i) {
        const auto [it, added] = nameIds.emplace(classes[static_cast<std::size_t>(i)]->Name,
                                                 static_cast<int>(remainingWithName.size()));
        if (added) {
            remainingWithName.push_back(0);
        }
        nameOf[static_cast<std::size_t>(i)] = it->second;
        ++remainingWithName[static_cast<std::size_t>(it->second)];
    }

    // For each name, the classes that use it (each class once); for each class, the number of
    // distinct used names that a remaining class still bears.
    std::vector<std::vector<int>> users(remainingWithName.size());
    std::vector<int> blocking(static_cast<std::size_t>(count), 0);
    std::vector<int> lastUser(remainingWithName.size(), -1);
    for (int i = 0; i < count; ++i) {
        const tClassDef& classDef = *classes[static_cast<std::size_t>(i)];
        for (int p = 0; p < classDef.Properties.Count(); ++p) {
            const std::string& typeName = classDef.Property(p).TypeName;
            if (typeName.empty() || typeName.front() != 't') {
                continue;
            }
            const auto found = nameIds.find(std::string_view(typeName).substr(1));
            if (found == nameIds.end()) {
                continue;
            }
            const auto id = static_cast<std::size_t>(found->second);
            if (lastUser[id] != i) {
                lastUser[id] = i;
                users[id].push_back(i);
                ++blocking[static_cast<std::size_t>(i)];
            }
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
            for (const int user : users[id]) {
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
