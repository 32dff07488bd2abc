// The schema reader: walks the root element of a parsed XML Schema into the class model,
// optionally reporting each step as a trace line. Constructs are recognised only by their
// names with the literal prefix "xs:"; anything else is skipped.
#pragma once

#include <functional>
#include <string>

#include "model/uXSDobj.h"
#include "xml/vekXMLParser2.h"

namespace tarvelo {

class tXSDParser {
public:
    using TraceCallback = std::function<void(const std::string& line)>;

    tXSDParser() = default;
    tXSDParser(const tXSDParser&) = delete;
    tXSDParser& operator=(const tXSDParser&) = delete;

    // Clears the model and walks root (the document, whose name the caller has checked).
    void parseSchema(const TvekXMLNode2& root);
    void Trace(const std::string& line) const;

    TraceCallback OnTrace;
    tClassDefs ClassDefs;

private:
    void parseElement(const TvekXMLNode2& e, bool inClass);
    void parseElementRef(const TvekXMLNode2& e);
    void parseComplexType(const TvekXMLNode2* e, const TvekXMLNode2& ct, bool inClass);
    void parseSequence(const TvekXMLNode2& s, bool inClass);
    void parseSimpleType(const TvekXMLNode2* e, const TvekXMLNode2& st, bool inClass);
    void parseRestriction(const TvekXMLNode2& r, const std::string& typeName);
    void parseAttribute(const TvekXMLNode2& a);
    void parseImport(const TvekXMLNode2& i);

    tClassDef* CurrentClass = nullptr;
};

// The maxOccurs value of a node: "unbounded" gives -2, an integer itself, anything else -1.
std::int32_t ReadMaxOccurs(const TvekXMLNode2& node);

}  // namespace tarvelo
