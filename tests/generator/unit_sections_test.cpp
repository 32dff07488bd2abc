// Edge cases of the generated unit, section by section, on small models.
#include <gtest/gtest.h>

#include <algorithm>
#include <streambuf>

#include "GeneratorTestSupport.h"
#include "model/WriteUnit.h"

namespace tarvelo::testing {
namespace {

// Even an empty model gets the whole frame: both uses clauses, the four header comment lines and
// the two namespace constants, but no type, constant or class sections.
TEST(UnitFrame, EmptyModelGivesHeaderImplementationHeadAndEnd) {
    tClassDefs defs;
    SetSchema(defs, "empty.xsd");
    const std::string expected = Crlf({"unit uempty;",
                                       "",
                                       "Interface",
                                       "uses",
                                       "  Classes,",
                                       "  VekXMLParser2,",
                                       "  uXMLTools;",
                                       "",
                                       "// targetNameSpace: ",
                                       "// NameSpacePrefix: ",
                                       "// Date of Schema : 02.01.2024 10:20:30",
                                       "// Translationdate: @TRANSLATIONDATE@",
                                       "",
                                       "implementation",
                                       "uses",
                                       "  SysUtils,",
                                       "  mylib;",
                                       "",
                                       "const",
                                       "  thisNamespaceURI = '';",
                                       "  defNamespaceAlias = '';",
                                       "",
                                       "end."});
    // The date line is masked so the expected text can hold the placeholder; MaskTranslationDate
    // still checks the real value against FormatDateTimeC.
    EXPECT_EQ(MaskTranslationDate(Generate(defs), kTranslationTime), expected);
}

TEST(UnitFrame, TranslationDateWithoutClockPartHasNoTime) {
    // Local midnight of some day: the format "c" leaves the time out.
    std::tm midnight{};
    midnight.tm_year = 2024 - 1900;
    midnight.tm_mon = 0;
    midnight.tm_mday = 2;
    // With tm_isdst at -1, mktime works out daylight saving itself, and the clock fields left at
    // zero give local midnight of that day.
    midnight.tm_isdst = -1;
    const std::time_t when = std::mktime(&midnight);
    const std::string dateOnly = FormatDateTimeC(when);
    // One second later the format adds a clock part after a blank, so the date alone is a true
    // prefix and the longer text has something after that blank.
    const std::string withTime = FormatDateTimeC(when + 1);
    EXPECT_TRUE(withTime.starts_with(dateOnly + " ")) << withTime;
    EXPECT_GT(withTime.size(), dateOnly.size() + 1);
    tClassDefs defs;
    SetSchema(defs, "a.xsd");
    // The generated line must end right after the date, so the unit shows no clock part for a
    // midnight time.
    EXPECT_NE(Generate(defs, when).find("// Translationdate: " + dateOnly + "\r\n"),
              std::string::npos);
}

TEST(UnitFrame, ImportsStandBetweenParserUnitAndTools) {
    tClassDefs defs;
    SetSchema(defs, "order.xsd");
    defs.AddImportedSchema("a");
    defs.AddImportedSchema("b");
    // Each imported schema becomes a unit named u plus the schema name, listed in the order added,
    // after VekXMLParser2 and before uXMLTools.
    EXPECT_NE(Generate(defs).find("  VekXMLParser2,\r\n  ua,\r\n  ub,\r\n  uXMLTools;\r\n"),
              std::string::npos);
}

TEST(UnitFrame, UnitNameAndFileNameFollowTheSchemaFileName) {
    struct Case {
        const char* schema;
        const char* unitLine;
        const char* unitFile;
    };
    // Both slash and backslash end the directory part, and so does the colon in C:order.xsd. Only
    // the last dot part is cut: x.y.z gives ux.y, and my.order.xsd gives umy.order. The dot in the
    // directory v1.2 is not an extension.
    const Case cases[] = {
        {"order.xsd", "unit uorder;", "uorder.pas"},
        {"order", "unit uorder;", "uorder.pas"},
        {"my.order.xsd", "unit umy.order;", "umy.order.pas"},
        {"C:\\schemas\\order.xsd", "unit uorder;", "C:\\schemas\\uorder.pas"},
        {"C:order.xsd", "unit uorder;", "C:uorder.pas"},
        {"/home/a/order.xsd", "unit uorder;", "/home/a/uorder.pas"},
        {"/home/v1.2/order", "unit uorder;", "/home/v1.2/uorder.pas"},
        {"rel/dir\\x.y.z", "unit ux.y;", "rel/dir\\ux.y.pas"},
    };
    for (const Case& c : cases) {
        tClassDefs defs;
        SetSchema(defs, c.schema);
        EXPECT_EQ(Lines(Generate(defs)).front(), c.unitLine) << c.schema;
        // UnitFileName keeps the directory part as written, with its own separators, and puts u,
        // the unit name and .pas after it.
        EXPECT_EQ(UnitFileName(c.schema), c.unitFile) << c.schema;
    }
}

TEST(UnitFrame, ClassesAreWrittenInDependencyOrder) {
    tClassDefs defs;
    SetSchema(defs, "order.xsd");
    // order uses titem and taddress, while item and address have no properties of their own.
    AddClass(defs, "order",
             {{"item", "titem", "E", -1, false}, {"shipTo", "taddress", "E", -1, false}});
    AddClass(defs, "item");
    AddClass(defs, "address");
    // Both used classes must come before order, and address before item even though item was added
    // first.
    const std::string unit = Generate(defs);
    const std::size_t address = unit.find("  taddress = class");
    const std::size_t item = unit.find("  titem = class");
    const std::size_t order = unit.find("  torder = class");
    EXPECT_LT(address, item);
    EXPECT_LT(item, order);
    // The implementation bodies, headed by the class name in braces, follow the same order as the
    // declarations.
    EXPECT_LT(unit.find("{ taddress }"), unit.find("{ titem }"));
    EXPECT_LT(unit.find("{ titem }"), unit.find("{ torder }"));
    // WriteUnit reorders the model itself, not only its text: after generation, address is the
    // first entry.
    EXPECT_EQ(defs.Strings(0), "address");
}

// overflow returns eof and xsputn accepts no characters, so every write through a stream on this
// buffer fails and sets its bad state.
class FailingBuffer : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(UnitFrame, StreamFailureIsRaised) {
    tClassDefs defs;
    SetSchema(defs, "order.xsd");
    FailingBuffer buffer;
    std::ostream out(&buffer);
    // WriteUnit must report the failed stream by throwing std::runtime_error.
    EXPECT_THROW(defs.WriteUnit(out, kTranslationTime), std::runtime_error);
}

TEST(InterfaceSection, OrdinalTypesAndEnumerationConstants) {
    tClassDefs defs;
    SetSchema(defs, "order.xsd");
    defs.AddOrdinalType("Color", "string");
    // The ordinal name gets the prefix t, and its value x=y is written unchanged after the first
    // equals sign.
    defs.AddOrdinalType("A", "x=y");
    defs.AddEnumConstant("Color", "dark-red");
    // The enum constant name is c plus the type, an underscore and the value without its
    // non-identifier characters, so dark-red gives cColor_darkred. The equals sign inside the
    // value a= gains blanks in the literal.
    defs.AddEnumConstant("Color", "a=");
    const std::string unit = Generate(defs);
    // The ordinal type and enum sections must follow each other directly, each ending in a blank
    // line, just before implementation.
    EXPECT_NE(
        unit.find(Crlf({"", "// ordinal types", "type", "  tColor = string;", "  tA = x=y;", "",
                        "// constants for enumerations", "const", "  cColor_darkred = 'dark-red';",
                        "  cColor_a = 'a = ';", "", "implementation"})),
        std::string::npos)
        << unit;
}

TEST(InterfaceSection, NoTypeOrConstantSectionsWithoutEntries) {
    tClassDefs defs;
    SetSchema(defs, "order.xsd");
    const std::vector<std::string> lines = Lines(Generate(defs));
    // With no ordinal types, no enum constants and no classes, neither heading appears and no line
    // holds just type.
    EXPECT_FALSE(HasLine(lines, "type"));
    EXPECT_FALSE(HasLine(lines, "// ordinal types"));
    EXPECT_FALSE(HasLine(lines, "// constants for enumerations"));
}

TEST(InterfaceSection, ClassWithoutPropertiesIsComplete) {
    tClassDefs defs;
    SetSchema(defs, "order.xsd");
    AddClass(defs, "C");
    const std::string unit = Generate(defs);
    // A class without properties still gets its name constant sn plus the class name, the alias
    // field and property, both constructors, the destructor, _nsURI_ and Save.
    const std::string declaration =
        Crlf({"", "const", "  snC = 'C';", "", "type", "  tC = class", "  private",
              "    F_NameSpaceAlias: string;", "  public", "    constructor Create; overload;",
              "    constructor Create(aRoot:tVekXMLNode2); overload;",
              "    destructor Destroy; override;", "    class function _nsURI_:string;",
              "    procedure Save(aNode:tVekXMLNode2);",
              "    property _NameSpaceAlias: string read F_NameSpaceAlias write F_NameSpaceAlias;",
              "  end;", "", "implementation"});
    EXPECT_NE(unit.find(declaration), std::string::npos) << unit;
    // The plain constructor takes the default alias, the node constructor takes the node's
    // namespace and has no child loop because there are no elements, and the destructor frees
    // nothing but calls inherited.
    const std::string body = Crlf({"constructor tC.Create;",
                                   "begin",
                                   "  _NamespaceAlias := defNamespaceAlias;",
                                   "end; // constructor ...",
                                   "",
                                   "constructor tC.Create(aRoot:tVekXMLNode2);",
                                   "var",
                                   "  xn: tVekXMLNode2;",
                                   "  sn: string;",
                                   "  i: integer;",
                                   "  thisURI: string;",
                                   "begin",
                                   "  F_NameSpaceAlias := aRoot.NameSpace;",
                                   "end; // constructor ...",
                                   "",
                                   "destructor tC.Destroy;",
                                   "begin",
                                   "  inherited;",
                                   "end; // destructor ...",
                                   "",
                                   "procedure tC.Save(aNode:tVekXMLNode2);"});
    EXPECT_NE(unit.find(body), std::string::npos) << unit;
    // Save then ends with the block that writes the namespace declaration, and the unit closes
    // right after it.
    EXPECT_TRUE(
        unit.ends_with(Crlf({"    xn.attribute['xmlns:' + _NameSpaceAlias] := "
                             "thisNameSpaceURI;",
                             "  end;", "", "end; // procedure save", "", "end."})));
}

TEST(InterfaceSection, ReservedWordsOnlyChangeSingleValuePropertyNames) {
    tClassDefs defs;
    SetSchema(defs, "order.xsd");
    // Type has MaxOccurs 5, so it is a list, while uses holds a single value.
    AddClass(defs, "c", {{"uses", "string", "E", -1, true}, {"Type", "string", "E", 5, true}});
    const std::vector<std::string> lines = Lines(Generate(defs));
    // The constant and the field keep the reserved name, and only the single-value property is
    // renamed to _uses.
    EXPECT_TRUE(HasLine(lines, "  snc_uses = 'uses';"));
    EXPECT_TRUE(HasLine(lines, "    Fuses: string; // (E)"));
    EXPECT_TRUE(HasLine(lines, "    property _uses: string read Fuses write Fuses;"));
    // The list property keeps the name Type and is declared as tManagedStringList.
    EXPECT_TRUE(HasLine(
        lines, "    property Type: tManagedStringList read FType write FType; // of string"));
}

TEST(InterfaceSection, AliasResolutionChangesSingleValuesButNotLists) {
    tClassDefs defs;
    SetSchema(defs, "order.xsd");
    defs.AddOrdinalType("Color", "string");
    // Color is registered as ordinal tColor. shade names the same type in capitals, to show that
    // the lookup ignores case.
    tClassDef& c = AddClass(defs, "c",
                            {{"Color", "tColor", "E", -1, false},
                             {"colors", "tColor", "E", -2, false},
                             {"shade", "TCOLOR", "A", -1, false}});
    const std::vector<std::string> lines = Lines(Generate(defs));
    // The model itself is changed for the single values (the lookup ignores case).
    EXPECT_EQ(c.Property(0).TypeName, "string");
    EXPECT_TRUE(c.Property(0).IsSimple);
    // The list keeps tColor and stays not simple.
    EXPECT_EQ(c.Property(1).TypeName, "tColor");
    EXPECT_FALSE(c.Property(1).IsSimple);
    EXPECT_EQ(c.Property(2).TypeName, "string");
    // Declarations.
    EXPECT_TRUE(HasLine(lines, "    FColor: string; // (E)"));
    // The list declaration comment still shows the type as written in the model.
    EXPECT_TRUE(HasLine(lines, "    Fcolors: tManagedStringList; // of tColor(E)"));
    EXPECT_TRUE(HasLine(lines, "    property Color: string read FColor write FColor;"));
    // Later sections see the resolved values: a conversion line, no Free for the single.
    EXPECT_TRUE(HasLine(lines, "      FColor :=  xn.text // string"));
    EXPECT_TRUE(HasLine(lines, "      Fshade := aRoot.attribute[i]; // string"));
    // An object list loads through a class named t plus the property name, here tcolors, and not
    // through its TypeName.
    EXPECT_TRUE(HasLine(lines, "      and (tcolors._nsURI_ = thisURI) then"));
    EXPECT_TRUE(HasLine(lines, "  acolors: tcolors;"));
    // The resolved single value is now simple, so it gets no Free line, while the list is still
    // freed.
    EXPECT_FALSE(HasLine(lines, "  FColor.Free;"));
    EXPECT_TRUE(HasLine(lines, "  Fcolors.Free;"));
    // The resolved element is saved under the namespace alias like any simple element.
    EXPECT_TRUE(
        HasLine(lines, "  xn := aNode.addChildByName(nsName(_NameSpaceAlias, snc_Color));"));
}

TEST(LoadingSection, ThreeBranchChildLoop) {
    tClassDefs defs;
    SetSchema(defs, "order.xsd");
    // skip is an attribute, so it gets no branch in the child loop. b has the kind X, which counts
    // as an element, so it does get one.
    AddClass(defs, "c",
             {{"a", "string", "E", -1, true},
              {"skip", "string", "A", -1, true},
              {"b", "integer", "X", -1, true},
              {"d", "tthing", "E", -1, false}});
    const std::vector<std::string> lines = Lines(Generate(defs));
    const std::vector<std::string> loop =
        Section(lines, "    thisURI := xn.namespaceURI;", "    xn := xn.NextSibling;");
    // The first branch starts with if and later ones with else if, and the chain closes with
    // else;. The branches end in no semicolon because they sit inside that chain. The double blank
    // in the string branch comes from the conversion text, which begins with a blank. The object
    // branch also checks the class namespace before creating the object from the node.
    const std::vector<std::string> expected = {"    thisURI := xn.namespaceURI;",
                                               "    if (sn = snc_a) then",
                                               "      Fa :=  xn.text // string",
                                               "    else if (sn = snc_b) then",
                                               "      Fb := StrToIntDef(xn.text, 0)",
                                               "    else if (sn = snc_d)",
                                               "      and (td._nsURI_ = thisURI) then",
                                               "      Fd := td.Create(xn)",
                                               "    else;"};
    EXPECT_EQ(loop, expected);
}

TEST(LoadingSection, MarkersStartAfreshForEachClass) {
    tClassDefs defs;
    SetSchema(defs, "order.xsd");
    AddClass(defs, "b", {{"x", "string", "E", -1, true}});
    // Class a has a list, so its constructor calls Create. Class b, written after it, must still
    // start with a fresh if branch and no Create call.
    AddClass(defs, "a", {{"names", "string", "E", -2, true}});  // written first
    const std::vector<std::string> lines = Lines(Generate(defs));
    const std::vector<std::string> loading =
        Section(lines, "constructor tb.Create(aRoot:tVekXMLNode2);", "end; // constructor ...");
    const std::vector<std::string> expected = {"constructor tb.Create(aRoot:tVekXMLNode2);",
                                               "var",
                                               "  xn: tVekXMLNode2;",
                                               "  sn: string;",
                                               "  i: integer;",
                                               "  thisURI: string;",
                                               "begin",
                                               "  F_NameSpaceAlias := aRoot.NameSpace;",
                                               "  xn := aRoot.FirstChild;",
                                               "  while Assigned(xn) do",
                                               "  begin",
                                               "    sn := NamePart(xn.name);",
                                               "    thisURI := xn.namespaceURI;",
                                               "    if (sn = snb_x) then",
                                               "      Fx :=  xn.text // string",
                                               "    else;",
                                               "    xn := xn.NextSibling;",
                                               "  end; // while Assigned(xn) do ..."};
    EXPECT_EQ(loading, expected);
}

TEST(LoadingSection, ClassWithoutListsHasNoCreateCall) {
    tClassDefs defs;
    SetSchema(defs, "order.xsd");
    AddClass(defs, "c", {{"a", "string", "E", -1, true}});
    const std::vector<std::string> lines = Lines(Generate(defs));
    EXPECT_FALSE(HasLine(lines, "  Create;"));
    // The section stops before the first child-loop line, so its last two lines show the alias
    // assignment right after begin.
    const std::vector<std::string> head =
        Section(lines, "constructor tc.Create(aRoot:tVekXMLNode2);", "  xn := aRoot.FirstChild;");
    EXPECT_EQ(head.back(), "  F_NameSpaceAlias := aRoot.NameSpace;");
    EXPECT_EQ(head[head.size() - 2], "begin");
}

TEST(LoadingSection, AttributeOnlyListIsNeitherCreatedNorLoadedAsChild) {
    tClassDefs defs;
    SetSchema(defs, "order.xsd");
    // tags is a list of kind A, so it is only an attribute list.
    AddClass(defs, "c", {{"tags", "string", "A", -2, true}});
    const std::vector<std::string> lines = Lines(Generate(defs));
    EXPECT_TRUE(HasLine(lines, "    Ftags: tManagedStringList; // of string(A)"));
    EXPECT_FALSE(HasLine(lines, "  Ftags := tManagedStringlist.Create;"));
    EXPECT_FALSE(HasLine(lines, "  Create;"));
    EXPECT_FALSE(HasLine(lines, "  atags: ttags;"));  // no class "ttags" to declare it with
    // The class has no element properties, so no child loop is written.
    EXPECT_FALSE(HasLine(lines, "  xn := aRoot.FirstChild;"));
    // The attribute is matched in a separate check on sn against the attribute name constant
    // anc_tags.
    EXPECT_TRUE(HasLine(lines, "    if sn = anc_tags then"));
    // The list is still declared as a tManagedStringList, so it is freed.
    EXPECT_TRUE(HasLine(lines, "  Ftags.Free;"));
    // Save: the attribute lines and their empty line end the procedure.
    EXPECT_NE(Generate(defs).find(
                  Crlf({"  if Ftags <> '' then", "    aNode.attribute[anc_tags] := Ftags;", "",
                        "end; // procedure save"})),
              std::string::npos);
}

TEST(LoadingSection, ListVariablesOnlyForListsOfObjects) {
    tClassDefs defs;
    SetSchema(defs, "order.xsd");
    // names is a simple list, lines (MaxOccurs 3) and refs (kind X) are lists of objects, and one
    // (MaxOccurs 1) is not a list at all.
    AddClass(defs, "c",
             {{"names", "string", "E", -2, true},
              {"lines", "tlines", "E", 3, false},
              {"refs", "tref", "X", -2, false},
              {"one", "tone", "E", 1, false}});
    const std::vector<std::string> lines = Lines(Generate(defs));
    const std::vector<std::string> head =
        Section(lines, "  thisURI: string;", "  F_NameSpaceAlias := aRoot.NameSpace;");
    // Only the two object lists get a loop variable, named a plus the property name and typed t
    // plus the property name. The Create call follows because lists exist.
    const std::vector<std::string> expected = {
        "  thisURI: string;", "  alines: tlines;", "  arefs: trefs;", "begin", "  Create;", ""};
    EXPECT_EQ(head, expected);
    // Simple lists and object lists are both created as tManagedStringlist, but the single object
    // is not.
    EXPECT_TRUE(HasLine(lines, "  Fnames := tManagedStringlist.Create;"));
    EXPECT_TRUE(HasLine(lines, "  Frefs := tManagedStringlist.Create;"));
    EXPECT_FALSE(HasLine(lines, "  Fone := tManagedStringlist.Create;"));
}

TEST(SaveSection, ListsOfForeignElementsUsePlainNames) {
    tClassDefs defs;
    SetSchema(defs, "order.xsd");
    AddClass(defs, "c",
             {{"refs", "tref", "X", -2, false},
              {"note", "string", "X", -1, true},
              {"names", "string", "E", -2, true}});
    const std::string unit = Generate(defs);
    // The list of X elements is added under the plain constant snc_refs, while the single X
    // element note still goes through nsName. Each list entry is cast to t plus the property name
    // and saves itself. A simple list gets an extra comment line.
    EXPECT_NE(
        unit.find(Crlf({"  // element \"refs\" is tManagedStringlist", "  if Assigned(Frefs) then",
                        "    for i:=0 to Frefs.Count - 1 do", "    begin",
                        "      xn := aNode.addChildByName(snc_refs);",
                        "      trefs(Frefs.Objects[i]).Save(xn);", "    end; // for i:=0 to ...",
                        "  xn := aNode.addChildByName(nsName(_NameSpaceAlias, snc_note));",
                        "  xn.text := Fnote;", "  // element \"names\" is tManagedStringlist",
                        "  // but of simple elements", "  if Assigned(Fnames) then"})),
        std::string::npos)
        << unit;
}

// Every row of the conversion tables, with the exact type-name test.
TEST(ConversionTables, EveryRowAndTheExactTypeNameTest) {
    // Each row gives, for one type name, the expected text after the load prefix of the attribute
    // a and of the element e, and the lines that save each of them.
    struct Row {
        const char* typeName;
        const char* attributeLoad;  // after "      Fa"
        const char* elementLoad;    // after "      Fe := "
        std::vector<std::string> attributeSave;
        const char* elementSave;
    };
    const std::vector<Row> rows = {
        {"integer",
         " := StrToIntDef(aRoot.attribute[i], 0);",
         "StrToIntDef(xn.text, 0)",
         {"  aNode.attribute[anc_a] := IntToStr(Fa);"},
         "  xn.text := IntToStr(Fe);"},
        {"int64",
         " := StrToInt64Def(aRoot.attribute[i], 0);",
         "StrToInt64Def(xn.text, 0)",
         {"  aNode.attribute[anc_a] := IntToStr(Fa);"},
         "  xn.text := IntToStr(Fe);"},
        {"double",
         " := DefStrToFloat(aRoot.attribute[i], 0);",
         "DefStrToFloat(xn.text, 0)",
         {"  aNode.attribute[anc_a] := MyFloatToStr(Fa);"},
         "  xn.text := MyFloatToStr(Fe);"},
        {"boolean",
         " := (aRoot.attribute[i] = 'true');",
         "(xn.text = 'true')",
         {"  aNode.attribute[anc_a] := BoolToStr(Fa);"},
         "  xn.text := BoolToStr(Fe);"},
        {"tDate",
         " := DateFromXMLDateTime(aRoot.attribute[i]);",
         "DateFromXMLDateTime(xn.text) // tDate",
         {"  aNode.attribute[anc_a] := DateToXMLDateTime(Fa);"},
         "  xn.text := DateToXMLDateTime(Fe);"},
        {"tTime",
         " := TimeFromXMLDateTime(aRoot.attribute[i]);",
         "TimeFromXMLDateTime(xn.text) // tTime",
         {"  aNode.attribute[anc_a] := TimeToXMLDateTime(Fa);"},
         "  xn.text := TimeToXMLDateTime(Fe);"},
        {"tDateTime",
         " := DateTimeFromXMLDateTime(aRoot.attribute[i]);",
         "DateTimeFromXMLDateTime(xn.text) // tDateTime",
         {"  aNode.attribute[anc_a] := DateTimeToXMLDateTime(Fa);"},
         "  xn.text := DateTimeToXMLDateTime(Fe);"},
        {"Integer",
         " := aRoot.attribute[i]; // Integer",
         " xn.text // Integer",
         {"  if Fa <> '' then", "    aNode.attribute[anc_a] := Fa;"},
         "  xn.text := Fe;"},
        {"sGUID",
         " := aRoot.attribute[i]; // sGUID",
         " xn.text // sGUID",
         {"  if Fa <> '' then", "    aNode.attribute[anc_a] := Fa;"},
         "  xn.text := Fe;"},
        {"string",
         " := aRoot.attribute[i]; // string",
         " xn.text // string",
         {"  if Fa <> '' then", "    aNode.attribute[anc_a] := Fa;"},
         "  xn.text := Fe;"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typeName);
        tClassDefs defs;
        SetSchema(defs, "c.xsd");
        AddClass(defs, "c",
                 {{"a", row.typeName, "A", -1, true}, {"e", row.typeName, "E", -1, true}});
        const std::vector<std::string> lines = Lines(Generate(defs));
        EXPECT_TRUE(HasLine(lines, std::string("      Fa") + row.attributeLoad));
        EXPECT_TRUE(HasLine(lines, std::string("      Fe := ") + row.elementLoad));
        // The section runs from the first save line to the next empty line and is cut to the
        // expected length. A missing first line leaves it empty, and the comparison then fails.
        std::vector<std::string> save = Section(lines, row.attributeSave.front(), "");
        save.resize(std::min(save.size(), row.attributeSave.size()));
        EXPECT_EQ(save, row.attributeSave);
        // e is the last property, so its save block runs up to the end of save.
        const std::vector<std::string> element =
            Section(lines, "  xn := aNode.addChildByName(nsName(_NameSpaceAlias, snc_e));",
                    "end; // procedure save");
        // ASSERT_EQ leaves the whole test, so a failure here skips the remaining rows, and
        // element[1] is read only when both lines exist.
        ASSERT_EQ(element.size(), 2u);
        EXPECT_EQ(element[1], row.elementSave);
    }
}

TEST(Escaping, LiteralsDoubleApostrophesAndCommentsKeepOneLine) {
    tClassDefs defs;
    SetSchema(defs, "order.xsd");
    defs.TargetNamespace = "urn:o'x\r\nend.";
    defs.NamespacePrefix = "p'";
    defs.AddEnumConstant("Mood", "it's");
    defs.AddEnumConstant("Mood", "a='b");
    AddClass(defs, "c'",
             {{"o'k", "my\r\ntype", "A", -1, true},
              {"l\nst", "big\rtype", "E", -2, true},
              {"d", "str\ning", "E", -1, true}});
    const std::string unit = Generate(defs);
    // The lambda searches the raw text instead of calling Lines, because an identifier with a lone
    // LF would make Lines fail the test.
    const auto has = [&unit](const std::string& line) {
        return unit.find("\r\n" + line + "\r\n") != std::string::npos;
    };
    // Comment lines: CR and LF of the value become blanks; apostrophes stay.
    EXPECT_TRUE(has("// targetNameSpace: urn:o'x  end."));
    EXPECT_TRUE(has("// NameSpacePrefix: p'"));
    EXPECT_TRUE(has("      Fo'k := aRoot.attribute[i]; // my  type"));
    // In identifiers and declarations the LF stays as it is, and only the type in the comment has
    // its CR turned into a blank.
    EXPECT_TRUE(has("    Fl\nst: tManagedStringList; // of big type(E)"));
    EXPECT_TRUE(has("  // element \"l st\" is tManagedStringlist"));
    EXPECT_TRUE(has("      Fd :=  xn.text // str ing"));
    // String literals: apostrophes doubled, and only inside the literal.
    EXPECT_TRUE(has("  thisNamespaceURI = 'urn:o''x\r\nend.';"));
    EXPECT_TRUE(has("  defNamespaceAlias = 'p''';"));
    // The apostrophe is dropped from the constant name its but doubled in its literal.
    EXPECT_TRUE(has("  cMood_its = 'it''s';"));
    EXPECT_TRUE(has("  cMood_ab = 'a = ''b';"));
    // Class and property names keep their apostrophes in identifiers such as snc' and anc'_o'k,
    // and only the quoted values double them.
    EXPECT_TRUE(has("  snc' = 'c''';"));
    EXPECT_TRUE(has("  anc'_o'k = 'o''k';"));
    EXPECT_TRUE(has("    aNode.name := nsName(_NameSpaceAlias, 'c''')"));
}

}  // namespace
}  // namespace tarvelo::testing
