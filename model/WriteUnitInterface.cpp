// The interface section of the generated unit: header, uses clause, comment block, ordinal
// types, enumeration constants and, per class, its name constants and its declaration.
#include <string>

#include "model/WriteUnit.h"
#include "util/mylib.h"

namespace tarvelo::unit {

void WriteHeader(UnitWriter& w, const tClassDefs& defs, std::time_t translationTime) {
    w.WriteLine({"unit u", SchemaBaseName(defs.SchemaFileName), ";"});
    w.WriteLine("");
    w.WriteLine("Interface");
    w.WriteLine("uses");
    w.WriteLine("  Classes,");
    w.WriteLine("  VekXMLParser2,");
    const TStringList& imports = defs.ImportedSchemas();
    for (int i = 0; i < imports.Count(); ++i) {
        w.WriteLine({"  u", imports.Strings(i), ","});
    }
    w.WriteLine("  uXMLTools;");
    w.WriteLine("");
    w.WriteLine({"// targetNameSpace: ", CommentText(defs.TargetNamespace)});
    w.WriteLine({"// NameSpacePrefix: ", CommentText(defs.NamespacePrefix)});
    w.WriteLine({"// Date of Schema : ", CommentText(defs.SchemaDate)});
    w.WriteLine({"// Translationdate: ", CommentText(FormatDateTimeC(translationTime))});
    w.WriteLine("");
}

void WriteOrdinalTypes(UnitWriter& w, const TStringList& ordinalTypes) {
    w.WriteLine("// ordinal types");
    w.WriteLine("type");
    for (int i = 0; i < ordinalTypes.Count(); ++i) {
        const std::string_view entry = ordinalTypes.Strings(i);
        const std::size_t eq = entry.find('=');
        if (eq == std::string_view::npos) {
            w.WriteLine({"  ", entry, ";"});
        } else {
            w.WriteLine({"  ", entry.substr(0, eq), " = ", entry.substr(eq + 1), ";"});
        }
    }
    w.WriteLine("");
}

// An entry is name + "_" + identifier + "='" + value + "'". Every "='" of it is widened to
// " = '"; the value then stands between the first widened marker and the closing apostrophe,
// and only there are apostrophes doubled. Names and identifiers hold no "='" (an XML name
// cannot contain "=" or "'", and the identifier is letters, digits and "_"), so the first
// marker is the one that opens the literal. A value ending in "=" forms a marker with the
// closing apostrophe and is widened there too, as the whole-entry replacement would do.
void WriteEnumConstants(UnitWriter& w, const TStringList& enumConstants) {
    constexpr std::string_view kMarker = "='";
    constexpr std::string_view kWide = " = '";
    w.WriteLine("// constants for enumerations");
    w.WriteLine("const");
    for (int i = 0; i < enumConstants.Count(); ++i) {
        const std::string& entry = enumConstants.Strings(i);
        const std::size_t open = entry.find(kMarker);
        if (open == std::string::npos || entry.back() != '\'' || entry.size() < open + 3) {
            // Not of the form the model builds: written as the plain widening gives it.
            w.WriteLine({"  c", ReplacedAll(entry, kMarker, kWide), ";"});
            continue;
        }
        const std::string_view entryView = entry;
        const std::string name =
            ReplacedAll(std::string(entryView.substr(0, open)), kMarker, kWide);
        // value + closing apostrophe, widened; the last byte is then that apostrophe again.
        std::string literal =
            ReplacedAll(std::string(entryView.substr(open + kMarker.size())), kMarker, kWide);
        literal.pop_back();
        w.WriteLine({"  c", name, kWide, PascalLiteralText(literal), "';"});
    }
    w.WriteLine("");
}

void WriteNameConstants(UnitWriter& w, const tClassDef& c) {
    const std::string className = PascalLiteralText(c.Name);
    w.WriteLine("const");
    w.WriteLine({"  sn", c.Name, " = '", className, "';"});
    for (int i = 0; i < c.Properties.Count(); ++i) {
        const tProperty& p = c.Property(i);
        w.WritePiece(IsAttribute(p) ? "  an" : "  sn");
        w.WriteLine({c.Name, "_", p.Name, " = '", PascalLiteralText(p.Name), "';"});
    }
    w.WriteLine("");
}

// Writes the fields. A single value whose type is an ordinal alias takes the alias's base
// type and becomes simple, in the model itself: everything written later sees that.
void WriteClassPrivatePart(UnitWriter& w, const tClassDef& c, const tClassDefs& defs) {
    w.WriteLine("type");
    w.WriteLine({"  t", c.Name, " = class"});
    w.WriteLine("  private");
    w.WriteLine("    F_NameSpaceAlias: string;");
    for (int i = 0; i < c.Properties.Count(); ++i) {
        tProperty& p = c.Property(i);
        if (p.IsList()) {
            w.WriteLine({"    F", p.Name, ": tManagedStringList; // of ", CommentText(p.TypeName),
                         "(", CommentText(p.Kind), ")"});
            continue;
        }
        std::string baseType = defs.OrdinalTypeValue(p.TypeName);
        if (!baseType.empty()) {
            p.TypeName = std::move(baseType);
            p.IsSimple = true;
        }
        w.WriteLine({"    F", p.Name, ": ", p.TypeName, "; // ", "(", CommentText(p.Kind), ")"});
    }
}

void WriteClassPublicPart(UnitWriter& w, const tClassDef& c) {
    w.WriteLine("  public");
    w.WriteLine("    constructor Create; overload;");
    w.WriteLine("    constructor Create(aRoot:tVekXMLNode2); overload;");
    w.WriteLine("    destructor Destroy; override;");
    w.WriteLine("    class function _nsURI_:string;");
    w.WriteLine("    procedure Save(aNode:tVekXMLNode2);");
    w.WriteLine(
        "    property _NameSpaceAlias: string read F_NameSpaceAlias write F_NameSpaceAlias;");
    for (int i = 0; i < c.Properties.Count(); ++i) {
        const tProperty& p = c.Property(i);
        if (p.IsList()) {
            w.WriteLine({"    property ", p.Name, ": tManagedStringList", " read F", p.Name,
                         " write F", p.Name, "; // of ", CommentText(p.TypeName)});
        } else {
            w.WriteLine({"    property ", EscapeReservedWord(p.Name), ": ", p.TypeName, " read F",
                         p.Name, " write F", p.Name, ";"});
        }
    }
    w.WriteLine("  end;");
    w.WriteLine("");
}

}  // namespace tarvelo::unit
