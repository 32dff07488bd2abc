// The class model of a schema and everything that turns it into a Delphi unit:
//   tProperty, tClassDef, tClassDefs  - the model the schema reader fills;
//   MapSchemaType, EscapeReservedWord, CleanIdentifier - schema vocabulary to Pascal;
//   tClassDefs::OrderClasses          - classes after the classes they use;
//   tClassDefs::WriteUnit             - the generated unit, CR LF, byte for byte.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "util/uXMLTools.h"

namespace tarvelo {

// One property of a generated class: an element ("E"), an attribute ("A") or an element
// referenced from another namespace ("X").
class tProperty : public TObject {
public:
    tProperty(std::string Name, std::string TypeName, std::string Kind, std::int32_t MaxOccurs,
              bool IsSimple);

    // MaxOccurs above 1, or -2 for "unbounded".
    bool IsList() const noexcept { return MaxOccurs > 1 || MaxOccurs == -2; }

    std::string Kind;
    std::string TypeName;
    std::string Name;
    std::int32_t MaxOccurs;
    bool IsSimple;
};

// One generated class: its name (without the leading "t") and its properties in schema order.
class tClassDef : public TObject {
public:
    explicit tClassDef(std::string Name);

    tProperty& Property(int index) const;  // the object of Properties entry index
    tProperty& AddProperty(std::unique_ptr<tProperty> property);
    int AttributeCount() const;
    int ElementCount() const;

    std::string Name;
    tManagedStringList Properties;
};

// The whole model: the classes (its own entries, owned) and the schema-wide lists and values.
class tClassDefs : public tManagedStringList {
public:
    tClassDefs() = default;
    ~tClassDefs() override;

    // Empties the three lists and the namespace values, then frees every class.
    // SchemaDate and SchemaFileName keep their values.
    void Clear() override;

    tClassDef& ClassDef(int index) const;  // the object of entry index
    tClassDef& AddClass(std::unique_ptr<tClassDef> classDef);

    // Adds "t" + name + "=" + typeName unless an equal line ignoring ASCII case is there.
    void AddOrdinalType(const std::string& name, const std::string& typeName);
    // Adds name + "_" + CleanIdentifier(value) + "='" + value + "'".
    void AddEnumConstant(const std::string& typeName, const std::string& value);
    void AddImportedSchema(const std::string& name);

    const TStringList& OrdinalTypes() const noexcept { return ordinalTypes_; }
    const TStringList& EnumConstants() const noexcept { return enumConstants_; }
    const TStringList& ImportedSchemas() const noexcept { return importedSchemas_; }
    // OrdinalTypes().Values(typeName) in constant time on average.
    std::string OrdinalTypeValue(std::string_view typeName) const;

    // Puts every class after the classes its properties use, as far as possible.
    void OrderClasses();

    // Writes the whole unit. translationTime gives the "Translationdate" line.
    void WriteUnit(std::ostream& stream, std::time_t translationTime);

    std::string TargetNamespace;
    std::string NamespacePrefix;
    std::string SchemaDate;
    std::string SchemaFileName;

private:
    TStringList ordinalTypes_;
    TStringList enumConstants_;
    TStringList importedSchemas_;
    std::unordered_set<std::string> ordinalLinesLower_;            // for AddOrdinalType
    std::unordered_map<std::string, std::string> ordinalValues_;  // lower name -> first value
};

// True when typeName equals "t" + the name of any class in remaining.
bool UsesRemainingClass(std::string_view typeName, const TStringList& remaining);

// Schema type name to the type name of the generated code.
std::string MapSchemaType(const std::string& schemaType);
// "_" + name for type, unit, program and uses in any letter case; else name.
std::string EscapeReservedWord(const std::string& name);
// An enumeration value made into the tail of a constant name.
std::string CleanIdentifier(std::string_view value);

}  // namespace tarvelo
