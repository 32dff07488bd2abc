// The pieces of tClassDefs::WriteUnit, one function per table of the generated unit, and the
// naming rules that tie a schema file to its unit.
//
// Every byte of the unit passes through UnitWriter::WritePiece and UnitWriter::WriteLine; each
// line ends with CR LF, the last one included.
#pragma once

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>

#include "model/uXSDobj.h"

namespace tarvelo {

// The file-name part of a path: everything after its last "\", ":" or "/".
std::string_view FileNamePart(std::string_view path) noexcept;
// The file-name part without its extension (the last "." and what follows): "my.order.xsd"
// gives "my.order"; a name without "." stays whole.
std::string_view SchemaBaseName(std::string_view path) noexcept;
// The unit that belongs to a schema: its folder part, "u", its base name and ".pas".
// "/home/a/order.xsd" gives "/home/a/uorder.pas".
std::string UnitFileName(std::string_view schemaFileName);

// Text placed between the apostrophes of a Pascal string literal: apostrophes doubled.
std::string PascalLiteralText(std::string_view text);
// Text placed in a "//" comment line: CR and LF become blanks, so the comment cannot end early.
std::string CommentText(std::string_view text);

namespace unit {

// Collects the unit's bytes and hands them to the stream in large blocks.
class UnitWriter {
public:
    explicit UnitWriter(std::ostream& stream) : stream_(stream) {}
    UnitWriter(const UnitWriter&) = delete;
    UnitWriter& operator=(const UnitWriter&) = delete;

    // Appends text; an empty text writes nothing.
    void WritePiece(std::string_view text);
    // WritePiece(text), then CR LF.
    void WriteLine(std::string_view text);
    // The pieces of one line in order, then CR LF.
    void WriteLine(std::initializer_list<std::string_view> pieces);
    // Hands everything collected to the stream; throws std::runtime_error when it fails.
    void Flush();

private:
    void FlushIfLarge();

    std::ostream& stream_;
    std::string buffer_;
};

// Attributes have the kind "A"; every other property is an element.
inline bool IsAttribute(const tProperty& p) {
    return p.Kind == "A";
}

// The two markers the loading constructor of one class depends on.
struct ClassMarkers {
    bool listCreated = false;    // the parameterless constructor created a list
    bool branchWritten = false;  // the child loop holds at least one branch
};

// Interface section.
void WriteHeader(UnitWriter& w, const tClassDefs& defs, std::time_t translationTime);
void WriteOrdinalTypes(UnitWriter& w, const TStringList& ordinalTypes);
void WriteEnumConstants(UnitWriter& w, const TStringList& enumConstants);
void WriteNameConstants(UnitWriter& w, const tClassDef& c);
void WriteClassPrivatePart(UnitWriter& w, const tClassDef& c, const tClassDefs& defs);
void WriteClassPublicPart(UnitWriter& w, const tClassDef& c);

// Implementation section: construction and loading.
void WriteImplementationHead(UnitWriter& w, const tClassDefs& defs);
void WriteBanner(UnitWriter& w, const tClassDef& c);
void WriteDefaultConstructor(UnitWriter& w, const tClassDef& c, ClassMarkers& markers);
void WriteLoadingConstructor(UnitWriter& w, const tClassDef& c, ClassMarkers& markers);
void WriteDestructor(UnitWriter& w, const tClassDef& c);

// Implementation section: saving and the end of the unit.
void WriteSave(UnitWriter& w, const tClassDef& c);
void WriteUnitEnd(UnitWriter& w);

}  // namespace unit
}  // namespace tarvelo
