// The Save procedure of every generated class and the line that ends the unit.
#include <array>
#include <string>

#include "model/WriteUnit.h"

namespace tarvelo::unit {

namespace {

// The function that turns a field of a given type into text, compared exactly in table
// order. Attributes and simple elements use the same rows; other types are text already.
struct SaveConversion {
    std::string_view typeName;
    std::string_view function;
};

// Both integer and int64 fields are written with IntToStr. A type not in the table, such as
// "string", is assigned as it stands.
constexpr std::array<SaveConversion, 7> kSaveConversions{{
    {"integer", "IntToStr"},
    {"int64", "IntToStr"},
    {"double", "MyFloatToStr"},
    {"boolean", "BoolToStr"},
    {"tDate", "DateToXMLDateTime"},
    {"tTime", "TimeToXMLDateTime"},
    {"tDateTime", "DateTimeToXMLDateTime"},
}};

// The conversion function for a type, or an empty view for a type written as it is.
std::string_view SaveFunction(std::string_view typeName) {
    for (const SaveConversion& row : kSaveConversions) {
        if (row.typeName == typeName) {
            return row.function;
        }
    }
    // Callers test the result with empty(). No row has an empty function name, so "convert" and
    // "write as is" cannot be confused.
    return {};
}

void WriteSaveHead(UnitWriter& w, const tClassDef& c) {
    w.WriteLine({"procedure t", c.Name, ".Save(aNode:tVekXMLNode2);"});
    w.WriteLine("var");
    w.WriteLine("  xn: tVekXMLNode2;");
    w.WriteLine("  i: integer;");
    w.WriteLine("begin");
    // The node's name is completed with the alias. An empty name becomes the class name qualified
    // through nsName, a name without a colon gets the alias and a colon in front, and a name that
    // already has a colon is kept.
    w.WriteLine("  if aNode.name = '' then");
    w.WriteLine({"    aNode.name := nsName(_NameSpaceAlias, '", PascalLiteralText(c.Name), "')"});
    w.WriteLine("  else if pos(colon, aNode.name) = 0 then");
    w.WriteLine("    aNode.name := _NameSpaceAlias + colon + aNode.name;");
    w.WriteLine("");
    w.WriteLine("  if _NameSpaceAlias <> '' then");
    w.WriteLine("  begin");
    // The xmlns declaration for the alias goes on the topmost node reached through ParentNode, not
    // on aNode itself. With an empty alias no declaration is made.
    w.WriteLine("    xn := aNode;");
    w.WriteLine("    while Assigned(xn.ParentNode) do");
    w.WriteLine("      xn := xn.ParentNode;");
    w.WriteLine("    xn.attribute['xmlns:' + _NameSpaceAlias] := thisNameSpaceURI;");
    w.WriteLine("  end;");
    w.WriteLine("");
}

void WriteSaveAttributes(UnitWriter& w, const tClassDef& c) {
    for (int i = 0; i < c.Properties.Count(); ++i) {
        const tProperty& p = c.Property(i);
        if (!IsAttribute(p)) {
            continue;
        }
        const std::string_view function = SaveFunction(p.TypeName);
        // Converted types are always written. Text attributes are written only when not empty, so
        // an empty string leaves the attribute out.
        if (!function.empty()) {
            w.WriteLine({"  aNode.attribute[an", c.Name, "_", p.Name, "] := ", function, "(F",
                         p.Name, ");"});
        } else {
            w.WriteLine({"  if F", p.Name, " <> '' then"});
            w.WriteLine({"    aNode.attribute[an", c.Name, "_", p.Name, "] := ", "F", p.Name, ";"});
        }
    }
    w.WriteLine("");
}

void WriteSaveList(UnitWriter& w, const tClassDef& c, const tProperty& p) {
    w.WriteLine({"  // element \"", CommentText(p.Name), "\" is tManagedStringlist"});
    if (p.IsSimple) {
        w.WriteLine("  // but of simple elements");
    }
    w.WriteLine({"  if Assigned(F", p.Name, ") then"});
    w.WriteLine({"    for i:=0 to F", p.Name, ".Count - 1 do"});
    w.WriteLine("    begin");
    // Kind "X" marks an element from another namespace, whose name stays unqualified. Other
    // elements are qualified through nsName with this object's alias.
    if (p.Kind == "X") {  // from another namespace: the plain name
        w.WriteLine({"      xn := aNode.addChildByName(sn", c.Name, "_", p.Name, ");"});
    } else {
        w.WriteLine({"      xn := aNode.addChildByName(nsName(_NameSpaceAlias, sn", c.Name, "_",
                     p.Name, "));"});
    }
    if (p.IsSimple) {
        w.WriteLine({"      xn.text := F", p.Name, ".Strings[i];"});
    } else {
        // Objects[i] holds the object the loading constructor attached with AddObject. It is cast
        // to t+P and saves itself into the new child node.
        w.WriteLine({"      t", p.Name, "(F", p.Name, ".Objects[i]).Save(xn);"});
    }
    w.WriteLine("    end; // for i:=0 to ...");
}

void WriteSaveSimpleValue(UnitWriter& w, const tClassDef& c, const tProperty& p) {
    // A single simple value is written every time, even when empty, unlike a text attribute.
    w.WriteLine(
        {"  xn := aNode.addChildByName(nsName(_NameSpaceAlias, sn", c.Name, "_", p.Name, "));"});
    const std::string_view function = SaveFunction(p.TypeName);
    if (!function.empty()) {
        w.WriteLine({"  xn.text := ", function, "(F", p.Name, ");"});
    } else {
        w.WriteLine({"  xn.text := F", p.Name, ";"});
    }
}

void WriteSaveObject(UnitWriter& w, const tClassDef& c, const tProperty& p) {
    w.WriteLine({"  if Assigned(F", p.Name, ") then"});
    w.WriteLine("  begin");
    // The child node gets the plain name. Because that name has no colon, the child's own Save
    // puts its own alias in front.
    w.WriteLine({"    xn := aNode.addChildByName(sn", c.Name, "_", p.Name, ");"});
    w.WriteLine({"    F", p.Name, ".Save(xn);"});
    w.WriteLine("  end;");
}

void WriteSaveElements(UnitWriter& w, const tClassDef& c) {
    for (int i = 0; i < c.Properties.Count(); ++i) {
        const tProperty& p = c.Property(i);
        if (IsAttribute(p)) {
            continue;
        }
        if (p.IsList()) {
            WriteSaveList(w, c, p);
        } else if (p.IsSimple) {
            WriteSaveSimpleValue(w, c, p);
        } else {
            WriteSaveObject(w, c, p);
        }
    }
}

}  // namespace

void WriteSave(UnitWriter& w, const tClassDef& c) {
    WriteSaveHead(w, c);
    // Attributes are written before elements. A class with neither gets only the naming head and
    // the closing line.
    if (c.AttributeCount() > 0) {
        WriteSaveAttributes(w, c);
    }
    if (c.ElementCount() > 0) {
        WriteSaveElements(w, c);
    }
    w.WriteLine("end; // procedure save");
    w.WriteLine("");
}

void WriteUnitEnd(UnitWriter& w) {
    // The unit ends with "end." followed by CR LF, like every other line.
    w.WriteLine("end.");
}

}  // namespace tarvelo::unit
