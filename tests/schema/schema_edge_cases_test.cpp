// Edge cases of the schema walk, each on a small fixture schema.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schema/uXSDParser.h"

namespace tarvelo {
namespace {

using Lines = std::vector<std::string>;

// A walked fixture: the reader's model and the trace lines.
class Fixture {
public:
    // Walks small inline schemas and checks both the model and the exact trace lines the reader
    // sends. Fixture wraps a body in a root element; by default that root has targetNamespace U
    // bound to the prefix po. It loads the text and hooks OnTrace before calling parseSchema, so
    // every trace line is kept. It then exposes the class names, each property as a
    // "name:TypeName:Kind:MaxOccurs:S|O" string, and the alias, constant and import lists. InClass
    // wraps sequence content in an element c holding an anonymous complex type, which gives class
    // c. The trace callback captures this, so a Fixture has to stay where it was built.
    explicit Fixture(const std::string& body,
                     const std::string& rootAttributes = R"( targetNamespace="U" xmlns:po="U")",
                     const std::string& root = "xs:schema") {
        document_.loadFromText("<" + root + rootAttributes + ">" + body + "</" + root + ">");
        // An empty lastError shows that the fixture text itself parsed; otherwise a malformed body
        // would only show up as a missing model.
        EXPECT_EQ(document_.lastError(), "");
        reader_.OnTrace = [this](const std::string& line) { trace_.push_back(line); };
        reader_.parseSchema(document_);
    }

    const tClassDefs& model() const { return reader_.ClassDefs; }
    const Lines& trace() const { return trace_; }

    Lines ClassNames() const {
        Lines names;
        for (int i = 0; i < model().Count(); ++i) {
            names.push_back(model().ClassDef(i).Name);
        }
        return names;
    }
    // "name:TypeName:Kind:MaxOccurs:S|O" for each property of class index.
    Lines Properties(int index) const {
        Lines result;
        const tClassDef& classDef = model().ClassDef(index);
        for (int i = 0; i < classDef.Properties.Count(); ++i) {
            const tProperty& p = classDef.Property(i);
            result.push_back(p.Name + ":" + p.TypeName + ":" + p.Kind + ":" +
                             std::to_string(p.MaxOccurs) + ":" + (p.IsSimple ? "S" : "O"));
        }
        return result;
    }
    Lines Ordinals() const { return Entries(model().OrdinalTypes()); }
    Lines Constants() const { return Entries(model().EnumConstants()); }
    Lines Imports() const { return Entries(model().ImportedSchemas()); }

private:
    static Lines Entries(const TStringList& list) {
        Lines lines;
        for (int i = 0; i < list.Count(); ++i) {
            lines.push_back(list.Strings(i));
        }
        return lines;
    }

    TvekXMLParser2 document_;
    tXSDParser reader_;
    Lines trace_;
};

// An element holding a complex type with the given sequence content: the class "c".
std::string InClass(const std::string& sequenceContent) {
    return R"(<xs:element name="c"><xs:complexType><xs:sequence>)" + sequenceContent +
           "</xs:sequence></xs:complexType></xs:element>";
}

TEST(SchemaEdgeCases, TopLevelSimpleTypeAddsAliasAndConstantsOnly) {
    const Fixture f(R"(<xs:simpleType name="Size"><xs:restriction base="xs:int">)"
                    R"(<xs:enumeration value="1"/><xs:enumeration value="x 2"/>)"
                    R"(</xs:restriction></xs:simpleType>)"
                    R"(<xs:simpleType name="Ids"><xs:list itemType="xs:int"/></xs:simpleType>)");
    EXPECT_EQ(f.model().Count(), 0);
    // xs:int maps to integer for the alias, while the list type aliases to its own t-name; neither
    // one makes a class.
    EXPECT_EQ(f.Ordinals(), (Lines{"tSize=integer", "tIds=tIds"}));
    // A constant's name is the type name, an underscore and the cleaned value: "1" loses its
    // leading digit and gives Size_, and "x 2" gives Size_x2; the quoted value stays as written.
    EXPECT_EQ(f.Constants(), (Lines{"Size_='1'", "Size_x2='x 2'"}));
    EXPECT_EQ(f.trace().back(), "type tIds = tIds;");
}

TEST(SchemaEdgeCases, TopLevelElements) {
    const Fixture f(R"(<xs:element name="order" type="tns:T"/>)"
                    R"(<xs:element name="empty"/>)"
                    R"(<xs:element name="note"><xs:annotation/>)"
                    R"(<xs:sequence><xs:element name="text" type="xs:string"/></xs:sequence>)"
                    R"(<xs:attribute name="lang" type="xs:string"/></xs:element>)");
    // A typed top-level element only adds an alias, mapped through MapSchemaType; untyped elements
    // become classes even when empty, and a sequence and an attribute placed directly under an
    // element still give properties.
    EXPECT_EQ(f.Ordinals(), (Lines{"torder=utns.tT"}));
    ASSERT_EQ(f.ClassNames(), (Lines{"empty", "note"}));
    EXPECT_EQ(f.Properties(0), Lines{});
    EXPECT_EQ(f.Properties(1), (Lines{"text:string:E:-1:S", "lang:string:A:-1:S"}));
    const Lines expected = {
        "// xs:schema xs:element ",
        "// parseElement: order(tns:T)",
        "// standallone --------------",
        "type torder = utns.tT;",
        "// xs:schema xs:element ",
        "// parseElement: empty()",
        "// standallone --------------",
        " ",
        "type",
        "  tempty = class",
        "  public",
        "  end;",
        " ",
        "// xs:schema xs:element ",
        "// parseElement: note()",
        "// standallone --------------",
        " ",
        "type",
        "  tnote = class",
        "  public",
        "// parseSequence",
        "// parseElement: text(xs:string)",
        "// in class --------------",
        "// parseAttribute",
        "  end;",
        " ",
    };
    EXPECT_EQ(f.trace(), expected);
}

TEST(SchemaEdgeCases, TypelessElementInClassGivesItsChildrenToTheClass) {
    const Fixture f(InClass(R"(<xs:element name="a" type="xs:date" maxOccurs="3"/>)"
                            R"(<xs:element name="group"><xs:sequence>)"
                            R"(<xs:element name="b" type="xs:boolean" maxOccurs="0"/>)"
                            R"(</xs:sequence><xs:attribute name="at" type="xs:time"/></xs:element>)"
                            R"(<xs:element name="nothing"/>)"));
    ASSERT_EQ(f.ClassNames(), (Lines{"c"}));
    // The untyped element group makes neither a class nor a property: its sequence child b and its
    // attribute at go straight to c, maxOccurs 0 is kept as 0, and the empty element nothing adds
    // nothing.
    EXPECT_EQ(f.Properties(0), (Lines{"a:tDate:E:3:S", "b:boolean:E:0:S", "at:tTime:A:-1:S"}));
    const Lines& t = f.trace();
    // Skips the ten opening lines: the schema and element lines for c, the class header down to
    // public, the sequence line, and the two lines for element a.
    const Lines body(t.begin() + 10, t.end());
    const Lines expected = {"// parseElement: group()",
                            "// in class --------------",
                            "//   parsing nodelist",
                            "// parseSequence",
                            "// parseElement: b(xs:boolean)",
                            "// in class --------------",
                            "// parseAttribute",
                            "// parseElement: nothing()",
                            "// in class --------------",
                            "//   parsing nodelist",
                            "  end;",
                            " "};
    EXPECT_EQ(body, expected);
}

TEST(SchemaEdgeCases, NamespacePrefixIsTheLastBoundToTheTargetNamespace) {
    // The prefix comes from the last xmlns: attribute whose value equals targetNamespace exactly,
    // wherever targetNamespace appears; a default xmlns, a value in different case, a name like
    // myxmlns:a, or an empty target namespace leaves the prefix empty.
    const struct {
        const char* attributes;
        const char* targetNamespace;
        const char* prefix;
    } cases[] = {
        {R"( targetNamespace="U" xmlns:a="U" xmlns:b="V" xmlns:c="U")", "U", "c"},
        {R"( xmlns:a="U" targetNamespace="U")", "U", "a"},
        {R"( targetNamespace="U" xmlns="U")", "U", ""},
        {R"( targetNamespace="U" xmlns:a="u")", "U", ""},
        {R"( targetNamespace="U" myxmlns:a="U")", "U", ""},
        {R"( xmlns:a="")", "", ""},
        {R"( xmlns:a="U")", "", ""},
    };
    for (const auto& c : cases) {
        const Fixture f("", c.attributes);
        EXPECT_EQ(f.model().TargetNamespace, c.targetNamespace) << c.attributes;
        EXPECT_EQ(f.model().NamespacePrefix, c.prefix) << c.attributes;
    }
}

TEST(SchemaEdgeCases, ReferenceKinds) {
    const std::string refs = InClass(R"(<xs:element ref="po:item" maxOccurs="unbounded"/>)"
                                     R"(<xs:element ref="other:item"/>)"
                                     R"(<xs:element ref="item" maxOccurs="2"/>)");
    const Fixture withPrefix(refs);
    // Kind is E when the reference's prefix equals the namespace prefix and X otherwise, so with
    // no bound prefix the bare item becomes E and po:item becomes X; the type is t plus the local
    // name, never simple, and unbounded gives -2.
    EXPECT_EQ(withPrefix.Properties(0),
              (Lines{"item:titem:E:-2:O", "item:titem:X:-1:O", "item:titem:X:2:O"}));
    const Fixture withoutPrefix(refs, R"( targetNamespace="U")");
    EXPECT_EQ(withoutPrefix.Properties(0),
              (Lines{"item:titem:X:-2:O", "item:titem:X:-1:O", "item:titem:E:2:O"}));
    // A reference sends no line of its own.
    EXPECT_EQ(withPrefix.trace()[withPrefix.trace().size() - 4], "// parseElement: ()other:item");
    // These two entries are adjacent, so no line comes between the other:item reference and the
    // item reference.
    EXPECT_EQ(withPrefix.trace()[withPrefix.trace().size() - 3], "// parseElement: ()item");
}

TEST(SchemaEdgeCases, TopLevelReferenceWithoutNameIsSkipped) {
    const Fixture f(R"(<xs:element ref="po:item"/><xs:element name="x"/>)");
    EXPECT_EQ(f.ClassNames(), (Lines{"x"}));
    EXPECT_EQ(f.Properties(0), Lines{});
    // The reference has no name that could become an alias or a class, so it leaves only its
    // parseElement line and the skip line, and the next top-level element follows at once.
    EXPECT_EQ(f.trace()[1], "// parseElement: ()po:item");
    EXPECT_EQ(f.trace()[2], "// element reference po:item outside a class skipped");
    EXPECT_EQ(f.trace()[3], "// xs:schema xs:element ");
}

TEST(SchemaEdgeCases, EnumerationRunEndsAtTheFirstOtherSibling) {
    const Fixture f(R"(<xs:simpleType name="E"><xs:restriction base="xs:string">)"
                    R"(<xs:minLength value="1"/><xs:enumeration value="a"/>)"
                    R"(<xs:enumeration value="b"/><xs:annotation/><xs:enumeration value="c"/>)"
                    R"(</xs:restriction></xs:simpleType>)"
                    R"(<xs:simpleType name="N"><xs:restriction base="xs:string">)"
                    R"(<xs:maxLength value="1"/></xs:restriction></xs:simpleType>)");
    // Constants come only from the run of enumerations that starts at the first one: the
    // annotation ends that run, so c is lost, while the minLength before the run does not stop it.
    EXPECT_EQ(f.Constants(), (Lines{"E_a='a'", "E_b='b'"}));
    EXPECT_EQ(f.Ordinals(), (Lines{"tE=string", "tN=string"}));
    const Lines expected = {"// xs:schema xs:simpleType ",
                            "// parsesimpletype",
                            "parseRestriction",
                            "xEnum: ",
                            ":a",
                            ":b",
                            "type tE = string;",
                            "// xs:schema xs:simpleType ",
                            "// parsesimpletype",
                            "parseRestriction",
                            "xEnum=NIL",
                            "type tN = string;"};
    EXPECT_EQ(f.trace(), expected);
}

TEST(SchemaEdgeCases, AttributeRestrictionSeveralLevelsDown) {
    const Fixture f(InClass("") +
                    R"(<xs:complexType name="T"><xs:attribute name="size">)"
                    R"(<xs:annotation><xs:documentation>d</xs:documentation></xs:annotation>)"
                    R"(<xs:simpleType><xs:union><xs:simpleType>)"
                    R"(<xs:restriction base="xs:unsignedByte">)"
                    R"(<xs:enumeration value="S"/><xs:enumeration value="XL"/>)"
                    R"(</xs:restriction></xs:simpleType></xs:union></xs:simpleType>)"
                    R"(</xs:attribute><xs:attribute name="plain"/></xs:complexType>)");
    ASSERT_EQ(f.ClassNames(), (Lines{"c", "T"}));
    // The attribute's inline type is reached through annotation, simpleType, union and the inner
    // simpleType down to the restriction; its base xs:unsignedByte gives integer, and its
    // enumerations give constants named after the attribute. An attribute with no type and no
    // content keeps an empty type name.
    EXPECT_EQ(f.Properties(1), (Lines{"size:integer:A:-1:S", "plain::A:-1:S"}));
    EXPECT_EQ(f.Constants(), (Lines{"size_S='S'", "size_XL='XL'"}));
    EXPECT_EQ(f.Ordinals(), Lines{});  // attributes add no alias
}

TEST(SchemaEdgeCases, SimpleTypeInsideAnElementOfAClass) {
    const Fixture f(InClass(R"(<xs:element name="size" maxOccurs="4"><xs:simpleType>)"
                            R"(<xs:restriction base="xs:string"><xs:enumeration value="S"/>)"
                            R"(</xs:restriction></xs:simpleType></xs:element>)"
                            R"(<xs:element name="ids"><xs:simpleType>)"
                            R"(<xs:list itemType="xs:int"/></xs:simpleType></xs:element>)"));
    // An element's inline restriction takes its mapped base type and stays simple, while an inline
    // list gets its own t-name and counts as an object.
    EXPECT_EQ(f.Properties(0), (Lines{"size:string:E:4:S", "ids:tids:E:-1:O"}));
    EXPECT_EQ(f.Ordinals(), (Lines{"tsize=string", "tids=tids"}));
    EXPECT_EQ(f.Constants(), (Lines{"size_S='S'"}));
}

TEST(SchemaEdgeCases, NamedTypesKeepTheirSpelling) {
    const Fixture f(InClass(R"(<xs:element name="a" type="Color"/>)"
                            R"(<xs:element name="b" type="po:Color"/>)"
                            R"(<xs:element name="c" type="xs:float"/>)"
                            R"(<xs:element name="d" type="msnettypes:guid"/>)"));
    // An unprefixed name is kept as written with no t added, the target prefix po still gets the
    // foreign u form, and every property here is marked simple.
    EXPECT_EQ(f.Properties(0), (Lines{"a:Color:E:-1:S", "b:upo.tColor:E:-1:S",
                                      "c:uxs.tfloat:E:-1:S", "d:sGUID:E:-1:S"}));
}

TEST(SchemaEdgeCases, SchemaOnAnotherPrefixGivesAnEmptyModel) {
    const Fixture f(R"(<xsd:element name="a"><xsd:complexType/></xsd:element>)"
                    R"(<xsd:simpleType name="S"><xsd:restriction base="xsd:string"/>)"
                    R"(</xsd:simpleType><xsd:import schemaLocation="x.xsd"/>)",
                    R"( targetNamespace="U" xmlns:xsd="http://www.w3.org/2001/XMLSchema")",
                    "xsd:schema");
    EXPECT_EQ(f.model().Count(), 0);
    EXPECT_EQ(f.Ordinals(), Lines{});
    EXPECT_EQ(f.Imports(), Lines{});
    // Only children prefixed xs: are recognised, whatever the namespace bindings say; the xsd
    // children are traced and then ignored.
    EXPECT_EQ(f.trace(), (Lines{"// xs:schema xsd:element ", "// xs:schema xsd:simpleType ",
                                "// xs:schema xsd:import "}));
}

TEST(SchemaEdgeCases, ImportsBecomeBaseNames) {
    const Fixture f(R"(<xs:import schemaLocation="../common/Types.xsd"/>)"
                    R"(<xs:import schemaLocation="C:\dir.v2\Base.Names.xsd"/>)"
                    R"(<xs:import namespace="n"/>)"
                    R"(<xs:import schemaLocation="dir.x/noext"/>)"
                    R"(<xs:import schemaLocation="Types.xsd"/>)");
    // Each location is cut after its last slash or backslash and then before its last dot, so dots
    // in directory names are ignored; a missing location gives an empty entry, and duplicates are
    // kept.
    EXPECT_EQ(f.Imports(), (Lines{"Types", "Base.Names", "", "noext", "Types"}));
    EXPECT_EQ(f.trace().size(), 5u);  // only the schema's own lines
}

TEST(SchemaEdgeCases, SequencesSkipOtherChildrenAndNameClassesAfterThemselves) {
    const Fixture f(R"(<xs:complexType name="top"><xs:sequence>)"
                    R"(<xs:choice name="ch"><xs:element name="lost" type="xs:string"/></xs:choice>)"
                    R"(<xs:any/><xs:complexType><xs:attribute name="x" type="xs:int"/>)"
                    R"(</xs:complexType></xs:sequence></xs:complexType>)" +
                    InClass(R"(<xs:element name="e" type="xs:int"/>)"
                            R"(<xs:element name="inner"><xs:complexType>)"
                            R"(<xs:sequence name="s" maxOccurs="5"><xs:complexType/>)"
                            R"(</xs:sequence></xs:complexType></xs:element>)"));
    // In a top-level complex type the nested class gets no property; inside a class it does,
    // named and counted after the sequence node.
    ASSERT_EQ(f.ClassNames(), (Lines{"top", "", "c", "inner", "s"}));
    // The choice and the any element are skipped, each leaving one trace line, so lost never
    // becomes a property, while the anonymous complex type still becomes a nameless class holding
    // x.
    EXPECT_EQ(f.Properties(0), Lines{});
    EXPECT_EQ(f.Properties(1), (Lines{"x:integer:A:-1:S"}));
    EXPECT_EQ(f.Properties(2), (Lines{"e:integer:E:-1:S", "inner:tinner:E:-1:O"}));
    // inner's sequence carries the name s and maxOccurs 5, so its nested complex type becomes
    // class s, and inner gets property s of type ts with MaxOccurs 5.
    EXPECT_EQ(f.Properties(3), (Lines{"s:ts:E:5:O"}));
    const Lines& t = f.trace();
    EXPECT_EQ(t[7], "// --- parseSequence.node: ch");
    EXPECT_EQ(t[8], "// --- parseSequence.node: ");
    EXPECT_EQ(t[9], "// parseComplextype");
    EXPECT_EQ(t[10], " ");  // no "  (*" outside a class
}

TEST(SchemaEdgeCases, MaxOccursValues) {
    // Only the exact lowercase "unbounded" gives -2; a decimal with an optional sign, no blanks
    // and no fraction that fits int32 is returned as is; anything else gives -1, the same as a
    // missing attribute. The lowest value is written as -2147483647 - 1 because 2147483648 alone
    // does not fit an int.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"unbounded", -2},  {"5", 5},
        {"0", 0},           {"1", 1},
        {"-3", -3},         {"+7", 7},
        {"", -1},           {"x", -1},
        {"Unbounded", -1},  {"5 ", -1},
        {" 5", -1},         {"1.5", -1},
        {"+-1", -1},        {"2147483647", 2147483647},
        {"2147483648", -1}, {"-2147483648", -2147483647 - 1},
    };
    for (const auto& [text, expected] : cases) {
        TvekXMLParser2 document;
        document.loadFromText(std::string("<e maxOccurs=\"") + text + "\"/>");
        EXPECT_EQ(ReadMaxOccurs(document), expected) << '"' << text << '"';
    }
    TvekXMLParser2 without;
    without.loadFromText("<e/>");
    EXPECT_EQ(ReadMaxOccurs(without), -1);
}

// Nesting far deeper than any call stack could follow: every level is an anonymous complex
// type holding the next one.
TEST(SchemaEdgeCases, DeeplyNestedSchema) {
    constexpr int kDepth = 100000;
    std::string body;
    // Each level is at most 99 characters (55 opening and 44 closing for the six-character name
    // L99999), so this reservation keeps the string from growing again.
    body.reserve(kDepth * 100);
    for (int level = 0; level < kDepth; ++level) {
        body += "<xs:element name=\"L" + std::to_string(level) + "\"><xs:complexType><xs:sequence>";
    }
    for (int level = 0; level < kDepth; ++level) {
        body += "</xs:sequence></xs:complexType></xs:element>";
    }
    TvekXMLParser2 document;
    document.loadFromText("<xs:schema>" + body + "</xs:schema>");
    ASSERT_EQ(document.lastError(), "");
    auto reader = std::make_unique<tXSDParser>();
    std::size_t lines = 0;
    reader->OnTrace = [&lines](const std::string&) { ++lines; };
    reader->parseSchema(document);
    const tClassDefs& model = reader->ClassDefs;
    // Every level yields one class, in document order from the outside in.
    ASSERT_EQ(model.Count(), kDepth);
    EXPECT_EQ(model.ClassDef(0).Name, "L0");
    EXPECT_EQ(model.ClassDef(kDepth - 1).Name, std::string("L") + std::to_string(kDepth - 1));
    ASSERT_EQ(model.ClassDef(0).Properties.Count(), 1);
    // L0's single property is typed with the next level's t-name, tL1, and the innermost class has
    // none.
    EXPECT_EQ(model.ClassDef(0).Property(0).TypeName, "tL1");
    EXPECT_EQ(model.ClassDef(kDepth - 1).Properties.Count(), 0);
    // More than ten trace lines per level shows that every level was walked.
    EXPECT_GT(lines, static_cast<std::size_t>(kDepth) * 10);
    // Resetting here makes the teardown of the 100000-class model part of the test body.
    reader.reset();  // frees the whole model
}

}  // namespace
}  // namespace tarvelo
