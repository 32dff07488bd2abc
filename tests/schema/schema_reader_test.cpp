// The schema reader: the worked order schema with every trace line, and the edge cases of
// the walk as small fixture schemas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schema/uXSDParser.h"

namespace tarvelo {
namespace {

using Lines = std::vector<std::string>;

// The fields are grouped so that one heap object holds the document, the reader and the trace
// lines that the reader's callback fills.
struct Walk {
    TvekXMLParser2 document;
    tXSDParser reader;
    Lines trace;
};

// Loads the schema text and walks it with the trace callback set.
std::unique_ptr<Walk> Read(const std::string& schemaText, bool withTrace = true) {
    // The Walk is allocated on the heap because the trace callback keeps the address of
    // walk->trace. A Walk returned by value could be moved, and that stored pointer would then
    // dangle.
    auto walk = std::make_unique<Walk>();
    walk->document.loadFromText(schemaText);
    // A load error fails the test but does not stop it, so the reader still walks whatever tree
    // was built.
    EXPECT_EQ(walk->document.lastError(), "");
    if (withTrace) {
        // With withTrace false, OnTrace stays unset. The test
        // WithoutCallbackTheSameModelAndNoTrace relies on this to show that tracing has no effect
        // on the model.
        walk->reader.OnTrace = [trace = &walk->trace](const std::string& line) {
            trace->push_back(line);
        };
    }
    // The callback is assigned before the walk, so every line the walk emits reaches the trace.
    walk->reader.parseSchema(walk->document);
    return walk;
}

// The default root attributes declare target namespace "U" and bind the prefix "po" to it. The
// model's TargetNamespace and NamespacePrefix ("U", "po") come from these attributes.
std::string Schema(const std::string& body,
                   const std::string& rootAttributes = R"( targetNamespace="U" xmlns:po="U")") {
    return R"(<?xml version="1.0"?><xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema")" +
           rootAttributes + ">" + body + "</xs:schema>";
}

// This flattens a tProperty into comparable fields. The defaulted == and the operator<< below let
// gtest compare whole vectors and print any mismatch.
struct PropertyView {
    std::string name, typeName, kind;
    std::int32_t maxOccurs;
    bool isSimple;
    bool operator==(const PropertyView&) const = default;
};
std::ostream& operator<<(std::ostream& out, const PropertyView& p) {
    return out << "(" << p.name << ", " << p.typeName << ", " << p.kind << ", " << p.maxOccurs
               << ", " << p.isSimple << ")";
}

// Besides copying the fields, this checks that each list key equals its property's Name, so the
// keys and the objects stay in step.
std::vector<PropertyView> Properties(const tClassDef& classDef) {
    std::vector<PropertyView> result;
    for (int i = 0; i < classDef.Properties.Count(); ++i) {
        const tProperty& p = classDef.Property(i);
        EXPECT_EQ(classDef.Properties.Strings(i), p.Name);
        result.push_back({p.Name, p.TypeName, p.Kind, p.MaxOccurs, p.IsSimple});
    }
    return result;
}

// This applies the same key-versus-Name check to the class list.
Lines ClassNames(const tClassDefs& model) {
    Lines names;
    for (int i = 0; i < model.Count(); ++i) {
        EXPECT_EQ(model.Strings(i), model.ClassDef(i).Name);
        names.push_back(model.ClassDef(i).Name);
    }
    return names;
}

Lines Entries(const TStringList& list) {
    Lines lines;
    for (int i = 0; i < list.Count(); ++i) {
        lines.push_back(list.Strings(i));
    }
    return lines;
}

// The schema has an element with an anonymous nested type, an unbounded repeated child, an
// attribute, and a named enumeration whose second value contains a hyphen.
const std::string kOrderSchema = Schema(R"(
  <xs:element name="order">
    <xs:complexType>
      <xs:sequence>
        <xs:element name="item" maxOccurs="unbounded">
          <xs:complexType>
            <xs:sequence>
              <xs:element name="sku" type="xs:string"/>
              <xs:element name="qty" type="xs:int"/>
            </xs:sequence>
          </xs:complexType>
        </xs:element>
      </xs:sequence>
      <xs:attribute name="id" type="xs:ID"/>
    </xs:complexType>
  </xs:element>
  <xs:simpleType name="Color">
    <xs:restriction base="xs:string">
      <xs:enumeration value="red"/>
      <xs:enumeration value="dark-red"/>
    </xs:restriction>
  </xs:simpleType>
)");

TEST(SchemaReader, OrderSchemaModel) {
    const auto walk = Read(kOrderSchema);
    const tClassDefs& model = walk->reader.ClassDefs;
    EXPECT_EQ(model.TargetNamespace, "U");
    EXPECT_EQ(model.NamespacePrefix, "po");
    // The outer class "order" comes before the nested "item", which is found while the walk is
    // still inside order.
    ASSERT_EQ(ClassNames(model), (Lines{"order", "item"}));
    // The expected values show how types are mapped. The anonymous item type becomes "titem". Both
    // xs:string and xs:ID become "string", and xs:int becomes "integer". Kind is "E" for elements
    // and "A" for attributes. MaxOccurs is -2 for "unbounded" and -1 where no maxOccurs is given.
    EXPECT_EQ(Properties(model.ClassDef(0)),
              (std::vector<PropertyView>{{"item", "titem", "E", -2, false},
                                         {"id", "string", "A", -1, true}}));
    EXPECT_EQ(Properties(model.ClassDef(1)),
              (std::vector<PropertyView>{{"sku", "string", "E", -1, true},
                                         {"qty", "integer", "E", -1, true}}));
    EXPECT_EQ(Entries(model.OrdinalTypes()), (Lines{"tColor=string"}));
    // The hyphen is dropped from the constant name (Color_darkred) but kept in the quoted value.
    EXPECT_EQ(Entries(model.EnumConstants()),
              (Lines{"Color_red='red'", "Color_darkred='dark-red'"}));
    EXPECT_EQ(Entries(model.ImportedSchemas()), Lines{});
}

TEST(SchemaReader, OrderSchemaTrace) {
    const auto walk = Read(kOrderSchema);
    // The element texts are the blanks between the tags, as the reader keeps them.
    const std::string orderText = walk->document.childNodes()[0]->text();
    const std::string colorText = walk->document.childNodes()[1]->text();
    // The nested class is traced between "(*" and "*)" inside order's class body. The attribute is
    // parsed after the whole sequence, just before order's "end;". The simple type is traced as
    // restriction, then each enumeration value, then the type line.
    const Lines expected = {
        "// xs:schema xs:element " + orderText,
        "// parseElement: order()",
        "// parseComplextype",
        " ",
        "type",
        "  torder = class",
        "  public",
        "// parseSequence",
        "// parseElement: item()",
        "// parseComplextype",
        "  (*",
        " ",
        "type",
        "  titem = class",
        "  public",
        "// parseSequence",
        "// parseElement: sku(xs:string)",
        "// in class --------------",
        "// parseElement: qty(xs:int)",
        "// in class --------------",
        "  end;",
        " ",
        "  *)",
        "// parseAttribute",
        "  end;",
        " ",
        "// xs:schema xs:simpleType " + colorText,
        "// parsesimpletype",
        "parseRestriction",
        "xEnum: ",
        ":red",
        ":dark-red",
        "type tColor = string;",
    };
    EXPECT_EQ(walk->trace, expected);
}

TEST(SchemaReader, OrderSchemaTraceWithoutBlankTexts) {
    // Every blank run that follows a '>' is dropped, and blanks after any other character are
    // kept. For example, ">\n    <xs:sequence>" becomes "><xs:sequence>", while "xs:element name="
    // keeps its space. This empties every element text.
    std::string compact;
    for (const char c : kOrderSchema) {
        if (c != '\n' && c != ' ') {
            compact += c;
        } else if (!compact.empty() && compact.back() != '>') {
            compact += c;  // keep blanks inside tags
        }
    }
    const auto walk = Read(compact);
    // The assertion guarantees that index 26 exists before it is read. Index 26 is the simple-type
    // line, counting from 0 in the full trace above.
    ASSERT_GE(walk->trace.size(), 27u);
    // The element text is empty, so the line ends in the separating space alone.
    EXPECT_EQ(walk->trace[0], "// xs:schema xs:element ");
    EXPECT_EQ(walk->trace[26], "// xs:schema xs:simpleType ");
}

TEST(SchemaReader, WithoutCallbackTheSameModelAndNoTrace) {
    const auto traced = Read(kOrderSchema, true);
    const auto silent = Read(kOrderSchema, false);
    EXPECT_TRUE(silent->trace.empty());
    const tClassDefs& a = traced->reader.ClassDefs;
    const tClassDefs& b = silent->reader.ClassDefs;
    // The two models must agree class by class, property by property, and in their ordinal types
    // and enum constants.
    ASSERT_EQ(ClassNames(a), ClassNames(b));
    for (int i = 0; i < a.Count(); ++i) {
        EXPECT_EQ(Properties(a.ClassDef(i)), Properties(b.ClassDef(i)));
    }
    EXPECT_EQ(Entries(a.OrdinalTypes()), Entries(b.OrdinalTypes()));
    EXPECT_EQ(Entries(a.EnumConstants()), Entries(b.EnumConstants()));
}

TEST(SchemaReader, SecondWalkStartsFromAClearedModel) {
    auto walk = Read(kOrderSchema);
    // SchemaDate is set between the two walks to show that the second parseSchema leaves it alone.
    walk->reader.ClassDefs.SchemaDate = "kept";
    walk->reader.parseSchema(walk->document);
    // The walk is repeated on the same reader, yet the counts stay at 2 classes, 1 ordinal type
    // and 2 constants rather than doubling. The classes and lists are cleared before each walk.
    EXPECT_EQ(ClassNames(walk->reader.ClassDefs), (Lines{"order", "item"}));
    EXPECT_EQ(walk->reader.ClassDefs.OrdinalTypes().Count(), 1);
    EXPECT_EQ(walk->reader.ClassDefs.EnumConstants().Count(), 2);
    EXPECT_EQ(walk->reader.ClassDefs.SchemaDate, "kept");
}

}  // namespace
}  // namespace tarvelo
