// The schema reader: walks the root element of a parsed XML Schema into the class model,
// optionally reporting each step as a trace line. Constructs are recognised only by their
// names with the literal prefix "xs:"; anything else is skipped.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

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
    // The walk keeps its position in an explicit stack of frames instead of the call stack,
    // so schemas nested to any depth are read without exhausting it. Each frame visits the
    // children of one node; closing a frame ends the class it opened.
    struct Frame;
    using FrameStack = std::vector<Frame>;

    void visitChild(FrameStack& stack, const TvekXMLNode2& child);
    void closeFrame(const Frame& frame);

    void parseElement(FrameStack& stack, const TvekXMLNode2& e, bool inClass);
    void parseElementRef(const TvekXMLNode2& e, const std::string& ref);
    void parseComplexType(FrameStack& stack, const TvekXMLNode2* e, const TvekXMLNode2& ct,
                          bool inClass);
    void parseSequence(FrameStack& stack, const TvekXMLNode2& s, bool inClass);
    void parseSimpleType(const TvekXMLNode2* e, const TvekXMLNode2& st, bool inClass);
    void parseRestriction(const TvekXMLNode2& r, const std::string& typeName);
    void parseAttribute(const TvekXMLNode2& a);
    void parseImport(const TvekXMLNode2& i);

    // Starts a class: creates it, makes it current and sends its opening trace lines.
    // Returns the class that was current before.
    tClassDef* openClass(const std::string& name);
    void addProperty(std::string name, std::string typeName, const char* kind,
                     std::int32_t maxOccurs, bool isSimple);
    // Sends the pieces joined as one line; builds nothing when no callback is set.
    void TraceJoin(std::initializer_list<std::string_view> pieces) const;

    tClassDef* CurrentClass = nullptr;
};

// The maxOccurs value of a node: "unbounded" gives -2, an integer itself, anything else -1.
std::int32_t ReadMaxOccurs(const TvekXMLNode2& node);

}  // namespace tarvelo
