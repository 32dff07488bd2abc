// The implementation section of the generated unit up to each class's destructor: the head,
// and per class the banner, _nsURI_, the parameterless and the loading constructor and the
// destructor.
#include <array>
#include <string>

#include "model/WriteUnit.h"

namespace tarvelo::unit {

namespace {

// How the loading constructor turns text into a field of a given type. The type names are
// compared exactly, in table order; a type in none of the rows reads the text unchanged.
struct LoadConversion {
    std::string_view typeName;
    std::string_view piece;
    bool typeComment;  // the piece is followed by the type name (it ends in "// ")
};

// Attribute pieces follow the field name directly and end in ";", because each attribute gets its
// own "if ... then" statement. For an integer property Count the line is "      FCount :=
// StrToIntDef(aRoot.attribute[i], 0);".
constexpr std::array<LoadConversion, 7> kAttributeLoad{{
    {"integer", " := StrToIntDef(aRoot.attribute[i], 0);", false},
    {"int64", " := StrToInt64Def(aRoot.attribute[i], 0);", false},
    {"double", " := DefStrToFloat(aRoot.attribute[i], 0);", false},
    {"boolean", " := (aRoot.attribute[i] = 'true');", false},
    {"tDate", " := DateFromXMLDateTime(aRoot.attribute[i]);", false},
    {"tTime", " := TimeFromXMLDateTime(aRoot.attribute[i]);", false},
    {"tDateTime", " := DateTimeFromXMLDateTime(aRoot.attribute[i]);", false},
}};
// Any other type, "string" among them, is assigned as text and followed by its name as a comment,
// as in "      FNote := aRoot.attribute[i]; // string".
constexpr LoadConversion kAttributeLoadOther{"", " := aRoot.attribute[i]; // ", true};

// Element pieces carry neither " := " nor ";". The head supplies the assignment, and the statement
// must end without a semicolon because the next branch of the child loop starts with "else".
constexpr std::array<LoadConversion, 7> kElementLoad{{
    {"integer", "StrToIntDef(xn.text, 0)", false},
    {"int64", "StrToInt64Def(xn.text, 0)", false},
    {"double", "DefStrToFloat(xn.text, 0)", false},
    {"boolean", "(xn.text = 'true')", false},
    {"tDate", "DateFromXMLDateTime(xn.text) // ", true},
    {"tTime", "TimeFromXMLDateTime(xn.text) // ", true},
    {"tDateTime", "DateTimeFromXMLDateTime(xn.text) // ", true},
}};
// With the head " := " this gives two blanks before xn.text, as in "      FNote :=  xn.text //
// string".
constexpr LoadConversion kElementLoadOther{"", " xn.text // ", true};

template <std::size_t N>
const LoadConversion& FindConversion(const std::array<LoadConversion, N>& table,
                                     const LoadConversion& other, std::string_view typeName) {
    // Type names match only exactly, so "Integer" falls through to the text row. The returned
    // reference points into the static tables, so it stays valid after the call.
    for (const LoadConversion& row : table) {
        if (row.typeName == typeName) {
            return row;
        }
    }
    return other;
}

// "      F" + P + the conversion piece (+ the type name when the piece asks for it).
void WriteConversionLine(UnitWriter& w, std::string_view head, const tProperty& p,
                         const LoadConversion& conversion) {
    if (conversion.typeComment) {
        w.WriteLine({"      F", p.Name, head, conversion.piece, CommentText(p.TypeName)});
    } else {
        w.WriteLine({"      F", p.Name, head, conversion.piece});
    }
}

void WriteLoadingHead(UnitWriter& w, const tClassDef& c, const ClassMarkers& markers) {
    w.WriteLine({"constructor t", c.Name, ".Create(aRoot:tVekXMLNode2);"});
    w.WriteLine("var");
    w.WriteLine("  xn: tVekXMLNode2;");
    w.WriteLine("  sn: string;");
    w.WriteLine("  i: integer;");
    w.WriteLine("  thisURI: string;");
    // Only lists of objects assign this variable, and only for them the class "t" + P exists.
    for (int i = 0; i < c.Properties.Count(); ++i) {
        const tProperty& p = c.Property(i);
        if (p.IsList() && !p.IsSimple) {
            w.WriteLine({"  a", p.Name, ": t", p.Name, ";"});
        }
    }
    w.WriteLine("begin");
    // The parameterless Create runs first so that the lists exist before the child loop adds to
    // them. When the class has no lists the call is skipped, and the alias Create would set is
    // replaced on the next line anyway.
    if (markers.listCreated) {
        w.WriteLine("  Create;");
        w.WriteLine("");
    }
    w.WriteLine("  F_NameSpaceAlias := aRoot.NameSpace;");
}

void WriteAttributeLoop(UnitWriter& w, const tClassDef& c) {
    // The loop writes one independent "if" per attribute property, each comparing sn with the
    // an<Class>_<Property> constant from the interface section.
    w.WriteLine("  for i:=0 to aRoot.attributecount -1 do");
    w.WriteLine("  begin");
    w.WriteLine("    sn := NamePart(aRoot.attributeName[i]);");
    for (int i = 0; i < c.Properties.Count(); ++i) {
        const tProperty& p = c.Property(i);
        if (!IsAttribute(p)) {
            continue;
        }
        w.WriteLine({"    if sn = an", c.Name, "_", p.Name, " then"});
        WriteConversionLine(w, "", p,
                            FindConversion(kAttributeLoad, kAttributeLoadOther, p.TypeName));
    }
    w.WriteLine("  end;");
    w.WriteLine("");
}

void WriteChildBranch(UnitWriter& w, const tClassDef& c, const tProperty& p,
                      ClassMarkers& markers) {
    // The branches form one if/else-if chain. The first starts with "    if" and each later one
    // with "    else if"; branchWritten decides which.
    w.WritePiece(markers.branchWritten ? "    else " : "    ");
    if (p.IsSimple) {
        w.WriteLine({"if (sn = sn", c.Name, "_", p.Name, ") then"});
    } else {
        // An object element must also come from the namespace of its own class, checked through
        // that class's _nsURI_. A simple element is matched by name alone.
        w.WriteLine({"if (sn = sn", c.Name, "_", p.Name, ")"});
        w.WriteLine({"      and (t", p.Name, "._nsURI_", " = thisURI) then"});
    }
    if (p.IsList()) {
        w.WriteLine("    begin");
        if (p.IsSimple) {
            w.WriteLine("      // list of simple type");
            w.WriteLine({"      F", p.Name, ".Add(xn.text);"});
        } else {
            // Each matching child node becomes a new object, stored in the list under the string
            // '?' with the object attached.
            w.WriteLine({"      a", p.Name, " := t", p.Name, ".Create(xn);"});
            w.WriteLine({"      F", p.Name, ".AddObject('?', a", p.Name, ");"});
        }
        w.WriteLine("    end");
    } else if (p.IsSimple) {
        WriteConversionLine(w, " := ", p,
                            FindConversion(kElementLoad, kElementLoadOther, p.TypeName));
    } else {
        // There is no semicolon after Create, because the statement is followed by the next "else"
        // or by the closing "else;".
        w.WriteLine({"      F", p.Name, " := t", p.Name, ".Create(xn)"});
    }
    markers.branchWritten = true;
}

void WriteChildLoop(UnitWriter& w, const tClassDef& c, ClassMarkers& markers) {
    w.WriteLine("  xn := aRoot.FirstChild;");
    w.WriteLine("  while Assigned(xn) do");
    w.WriteLine("  begin");
    w.WriteLine("    sn := NamePart(xn.name);");
    w.WriteLine("    thisURI := xn.namespaceURI;");
    for (int i = 0; i < c.Properties.Count(); ++i) {
        const tProperty& p = c.Property(i);
        if (!IsAttribute(p)) {
            WriteChildBranch(w, c, p, markers);
        }
    }
    // The empty "else;" closes the chain, so the last branch, written without a semicolon, still
    // ends as a statement. When no branch was written there is no "if" to close.
    if (markers.branchWritten) {
        w.WriteLine("    else;");
    }
    w.WriteLine("    xn := xn.NextSibling;");
    w.WriteLine("  end; // while Assigned(xn) do ...");
}

}  // namespace

void WriteImplementationHead(UnitWriter& w, const tClassDefs& defs) {
    w.WriteLine("implementation");
    w.WriteLine("uses");
    w.WriteLine("  SysUtils,");
    w.WriteLine("  mylib;");
    w.WriteLine("");
    w.WriteLine("const");
    // The target namespace and prefix become string literals, so their apostrophes are doubled.
    w.WriteLine({"  thisNamespaceURI = '", PascalLiteralText(defs.TargetNamespace), "';"});
    w.WriteLine({"  defNamespaceAlias = '", PascalLiteralText(defs.NamespacePrefix), "';"});
    w.WriteLine("");
}

void WriteBanner(UnitWriter& w, const tClassDef& c) {
    w.WriteLine({"{ t", c.Name, " }"});
    w.WriteLine("");
    w.WriteLine({"class function t", c.Name, "._nsURI_;"});
    w.WriteLine("begin");
    // This constant is declared as thisNamespaceURI. Pascal identifiers ignore case, so this
    // spelling names the same constant.
    w.WriteLine("  result := thisNameSpaceURI;");
    w.WriteLine("end; // class function _nsURI_");
    w.WriteLine("");
}

void WriteDefaultConstructor(UnitWriter& w, const tClassDef& c, ClassMarkers& markers) {
    w.WriteLine({"constructor t", c.Name, ".Create;"});
    w.WriteLine("begin");
    w.WriteLine("  _NamespaceAlias := defNamespaceAlias;");
    for (int i = 0; i < c.Properties.Count(); ++i) {
        const tProperty& p = c.Property(i);
        // Attribute lists get no list object here. listCreated records whether any element list
        // did.
        if (p.IsList() && !IsAttribute(p)) {
            w.WriteLine({"  F", p.Name, " := tManagedStringlist.Create;"});
            markers.listCreated = true;
        }
    }
    w.WriteLine("end; // constructor ...");
    w.WriteLine("");
}

void WriteLoadingConstructor(UnitWriter& w, const tClassDef& c, ClassMarkers& markers) {
    WriteLoadingHead(w, c, markers);
    // A class without attributes gets no attribute loop, and a class without elements gets no
    // child loop.
    if (c.AttributeCount() > 0) {
        WriteAttributeLoop(w, c);
    }
    if (c.ElementCount() > 0) {
        WriteChildLoop(w, c, markers);
    }
    w.WriteLine("end; // constructor ...");
    w.WriteLine("");
}

void WriteDestructor(UnitWriter& w, const tClassDef& c) {
    w.WriteLine({"destructor t", c.Name, ".Destroy;"});
    w.WriteLine("begin");
    for (int i = 0; i < c.Properties.Count(); ++i) {
        const tProperty& p = c.Property(i);
        // The destructor frees lists and object fields. A single value that WriteClassPrivatePart
        // made simple through its ordinal alias is not freed.
        if (p.IsList() || !p.IsSimple) {
            w.WriteLine({"  F", p.Name, ".Free;"});
        }
    }
    w.WriteLine("  inherited;");
    w.WriteLine("end; // destructor ...");
    w.WriteLine("");
}

}  // namespace tarvelo::unit
