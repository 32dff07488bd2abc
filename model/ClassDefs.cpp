// tProperty, tClassDef and tClassDefs: the records of the class model and who owns what.
#include <stdexcept>

#include "model/uXSDobj.h"

namespace tarvelo {

tProperty::tProperty(std::string Name, std::string TypeName, std::string Kind,
                     std::int32_t MaxOccurs, bool IsSimple)
    : Kind(std::move(Kind)),
      TypeName(std::move(TypeName)),
      Name(std::move(Name)),
      MaxOccurs(MaxOccurs),
      IsSimple(IsSimple) {}

tClassDef::tClassDef(std::string Name) : Name(std::move(Name)) {}

tProperty& tClassDef::Property(int index) const {
    TObject* object = Properties.Objects(index);
    if (object == nullptr) {
        throw std::logic_error("Property entry " + std::to_string(index) + " of class \"" + Name +
                               "\" has no property object");
    }
    return static_cast<tProperty&>(*object);
}

tProperty& tClassDef::AddProperty(std::unique_ptr<tProperty> property) {
    std::string name = property->Name;
    return Properties.AddOwned(std::move(name), std::move(property));
}

int tClassDef::AttributeCount() const {
    int count = 0;
    for (int i = 0; i < Properties.Count(); ++i) {
        if (Property(i).Kind == "A") {
            ++count;
        }
    }
    return count;
}

int tClassDef::ElementCount() const {
    return Properties.Count() - AttributeCount();
}

tClassDefs::~tClassDefs() {
    tClassDefs::Clear();
}

void tClassDefs::Clear() {
    ordinalTypes_.Clear();
    ordinalLinesLower_.clear();
    ordinalValues_.clear();
    importedSchemas_.Clear();
    enumConstants_.Clear();
    TargetNamespace.clear();
    NamespacePrefix.clear();
    tManagedStringList::Clear();
}

tClassDef& tClassDefs::ClassDef(int index) const {
    TObject* object = Objects(index);
    if (object == nullptr) {
        throw std::logic_error("Class entry " + std::to_string(index) + " has no class object");
    }
    return static_cast<tClassDef&>(*object);
}

tClassDef& tClassDefs::AddClass(std::unique_ptr<tClassDef> classDef) {
    std::string name = classDef->Name;
    return AddOwned(std::move(name), std::move(classDef));
}

void tClassDefs::AddOrdinalType(const std::string& name, const std::string& typeName) {
    std::string line = "t" + name + "=" + typeName;
    // A line is new unless an equal one ignoring ASCII case is already there; the set holds
    // every line lower-cased, so the test does not scan the list.
    if (!ordinalLinesLower_.insert(AsciiLowerCopy(line)).second) {
        return;
    }
    // The name of an entry is the text before its first "=", which may lie inside name
    // itself. Only the first entry of a name counts for the lookup.
    const std::size_t eq = line.find('=');
    ordinalValues_.emplace(AsciiLowerCopy(std::string_view(line).substr(0, eq)),
                           line.substr(eq + 1));
    ordinalTypes_.Add(std::move(line));
}

std::string tClassDefs::OrdinalTypeValue(std::string_view typeName) const {
    const auto found = ordinalValues_.find(AsciiLowerCopy(typeName));
    return found == ordinalValues_.end() ? std::string() : found->second;
}

void tClassDefs::AddEnumConstant(const std::string& typeName, const std::string& value) {
    enumConstants_.Add(typeName + "_" + CleanIdentifier(value) + "='" + value + "'");
}

void tClassDefs::AddImportedSchema(const std::string& name) {
    importedSchemas_.Add(name);
}

}  // namespace tarvelo
