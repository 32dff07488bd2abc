// The declarations that open no class: simple types with their restrictions and enumeration
// facets, attributes, element references, imports, and the maxOccurs value.
#include <charconv>

#include "schema/uXSDParser.h"
#include "util/mylib.h"

namespace tarvelo {

namespace {

constexpr std::string_view kRestriction = "xs:restriction";
constexpr std::string_view kEnumeration = "xs:enumeration";

// The file name of a path without folders and without its extension.
std::string BaseName(std::string_view location) {
    const std::size_t slash = location.find_last_of("\\/");
    std::string_view name = slash == std::string_view::npos ? location : location.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) {
        name = name.substr(0, dot);
    }
    return std::string(name);
}

}  // namespace

std::int32_t ReadMaxOccurs(const TvekXMLNode2& node) {
    const std::string text = node.attribute("maxOccurs");
    if (text == "unbounded") {
        return -2;
    }
    // A decimal integer with an optional sign that fits 32 bits; anything else reads as -1.
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '-') {
            return -1;
        }
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return -1;
    }
    return value;
}

void tXSDParser::addProperty(std::string name, std::string typeName, const char* kind,
                             std::int32_t maxOccurs, bool isSimple) {
    if (CurrentClass == nullptr) {
        return;  // properties exist only inside classes
    }
    CurrentClass->AddProperty(std::make_unique<tProperty>(std::move(name), std::move(typeName),
                                                          kind, maxOccurs, isSimple));
}

void tXSDParser::parseElementRef(const TvekXMLNode2& e, const std::string& ref) {
    if (CurrentClass == nullptr) {
        // A reference at the top level would give a property to no class.
        TraceJoin({"// element reference ", ref, " outside a class skipped"});
        return;
    }
    std::string prefix;
    std::string localName = ref;
    if (ref.find(':') != std::string::npos) {
        SplitAt(localName, ':', prefix);
    }
    const char* kind = prefix == ClassDefs.NamespacePrefix ? "E" : "X";
    addProperty(localName, "t" + localName, kind, ReadMaxOccurs(e), false);
}

void tXSDParser::parseSimpleType(const TvekXMLNode2* e, const TvekXMLNode2& st, bool inClass) {
    Trace("// parsesimpletype");
    const std::int32_t maxOccurs = e != nullptr ? ReadMaxOccurs(*e) : -1;
    const std::string name = (e != nullptr ? *e : st).attribute("name");

    std::string type;
    bool isSimple = false;
    if (const TvekXMLNode2* restriction = st.findChildByName(kRestriction, false)) {
        type = MapSchemaType(restriction->attribute("base"));
        isSimple = true;
        parseRestriction(*restriction, name);
    } else {
        type = "t" + name;  // lists and unions
    }
    ClassDefs.AddOrdinalType(name, type);
    TraceJoin({"type t", name, " = ", type, ";"});
    if (inClass) {
        addProperty(name, type, "E", maxOccurs, isSimple);
    }
}

void tXSDParser::parseRestriction(const TvekXMLNode2& r, const std::string& typeName) {
    Trace("parseRestriction");
    const TvekXMLNode2* facet = r.findChildByName(kEnumeration, false);
    Trace(facet != nullptr ? "xEnum: " : "xEnum=NIL");
    // The run of constants ends at the first sibling that is not an enumeration facet.
    for (; facet != nullptr && facet->name() == kEnumeration; facet = facet->NextSibling()) {
        const std::string value = facet->attribute("value");
        TraceJoin({":", value});
        ClassDefs.AddEnumConstant(typeName, value);
    }
}

void tXSDParser::parseAttribute(const TvekXMLNode2& a) {
    Trace("// parseAttribute");
    const std::string name = a.attribute("name");
    std::string type = a.attribute("type");
    if (type.empty()) {
        // An anonymous simple type: its restriction may lie several levels down.
        if (const TvekXMLNode2* restriction = a.findChildByName(kRestriction, true)) {
            type = restriction->attribute("base");
            parseRestriction(*restriction, name);
        }
    }
    addProperty(name, MapSchemaType(type), "A", -1, true);
}

void tXSDParser::parseImport(const TvekXMLNode2& i) {
    ClassDefs.AddImportedSchema(BaseName(i.attribute("schemaLocation")));
}

}  // namespace tarvelo
