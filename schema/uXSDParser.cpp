// The walk over a schema's element tree: the schema's children, classes from complex types
// and typeless top-level elements, sequences and typeless elements inside classes.
#include "schema/uXSDParser.h"

#include "util/mylib.h"

namespace tarvelo {

namespace {

// Names of the constructs the reader understands, spelled with the literal prefix.
constexpr std::string_view kElement = "xs:element";
constexpr std::string_view kComplexType = "xs:complexType";
constexpr std::string_view kSequence = "xs:sequence";
constexpr std::string_view kSimpleType = "xs:simpleType";
constexpr std::string_view kAttribute = "xs:attribute";
constexpr std::string_view kImport = "xs:import";
constexpr std::string_view kXmlnsPrefix = "xmlns:";

}  // namespace

// The children of one node being visited, and what to do with them.
struct tXSDParser::Frame {
    enum class Kind {
        Schema,          // the schema root
        ComplexType,     // a class from a complex type
        Sequence,        // a sequence inside a class
        ElementClass,    // a class from a typeless top-level element
        ElementInClass,  // a typeless element whose children belong to the current class
    };

    Kind kind;
    const TvekXMLNode2* node;
    int next = 0;
    int count = 0;
    bool inClass = false;
    tClassDef* outerClass = nullptr;      // the class current before this frame's class
    const TvekXMLNode2* named = nullptr;  // ComplexType: the node with name and maxOccurs
};

void tXSDParser::Trace(const std::string& line) const {
    if (OnTrace) {
        OnTrace(line);
    }
}

void tXSDParser::TraceJoin(std::initializer_list<std::string_view> pieces) const {
    if (!OnTrace) {
        return;
    }
    std::string line;
    for (const std::string_view piece : pieces) {
        line += piece;
    }
    OnTrace(line);
}

void tXSDParser::parseSchema(const TvekXMLNode2& root) {
    ClassDefs.Clear();
    CurrentClass = nullptr;

    const std::string targetNamespace = root.attribute("targetNamespace");
    if (!targetNamespace.empty()) {
        ClassDefs.TargetNamespace = targetNamespace;
        // Every prefix bound to the target namespace is visited; the last one wins.
        for (int i = 0; i < root.attributecount(); ++i) {
            const std::string name = root.attributeName(i);
            if (name.starts_with(kXmlnsPrefix) && root.attribute(i) == targetNamespace) {
                ClassDefs.NamespacePrefix = name.substr(kXmlnsPrefix.size());
            }
        }
    }

    FrameStack stack;
    stack.push_back(Frame{Frame::Kind::Schema, &root, 0, root.childNodes().Count()});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next < top.count) {
            const TvekXMLNode2& child = *top.node->childNodes()[top.next++];
            visitChild(stack, child);  // may push frames, so top is not used after this
        } else {
            const Frame done = std::move(top);
            stack.pop_back();
            closeFrame(done);
        }
    }
    CurrentClass = nullptr;
}

void tXSDParser::visitChild(FrameStack& stack, const TvekXMLNode2& child) {
    const Frame& frame = stack.back();
    const std::string& name = child.name();
    const bool inClass = frame.inClass;
    switch (frame.kind) {
        case Frame::Kind::Schema:
            TraceJoin({"// xs:schema ", name, " ", child.text()});
            if (name == kElement) {
                parseElement(stack, child, false);
            } else if (name == kComplexType) {
                parseComplexType(stack, nullptr, child, false);
            } else if (name == kImport) {
                parseImport(child);
            } else if (name == kSimpleType) {
                parseSimpleType(nullptr, child, false);
            }
            break;
        case Frame::Kind::ComplexType:
            if (name == kSequence) {
                parseSequence(stack, child, inClass);
            } else if (name == kAttribute) {
                parseAttribute(child);
            }
            break;
        case Frame::Kind::Sequence:
            if (name == kElement) {
                parseElement(stack, child, true);
            } else if (name == kComplexType) {
                // The sequence stands in for the element that names the class.
                const TvekXMLNode2* sequence = frame.node;
                parseComplexType(stack, sequence, child, inClass);
            } else {
                TraceJoin({"// --- parseSequence.node: ", child.attribute("name")});
            }
            break;
        case Frame::Kind::ElementClass:
        case Frame::Kind::ElementInClass:
            if (name == kSequence) {
                parseSequence(stack, child, frame.kind == Frame::Kind::ElementInClass);
            } else if (name == kAttribute) {
                parseAttribute(child);
            }
            break;
    }
}

void tXSDParser::closeFrame(const Frame& frame) {
    switch (frame.kind) {
        case Frame::Kind::ComplexType:
            Trace("  end;");
            Trace(" ");
            CurrentClass = frame.outerClass;
            if (frame.inClass) {
                Trace("  *)");
                // The nested class is complete; the enclosing class gets its property now,
                // in document order among its other properties.
                const std::string name = frame.named->attribute("name");
                addProperty(name, "t" + name, "E", ReadMaxOccurs(*frame.named), false);
            }
            break;
        case Frame::Kind::ElementClass:
            Trace("  end;");
            Trace(" ");
            CurrentClass = frame.outerClass;
            break;
        case Frame::Kind::Schema:
        case Frame::Kind::Sequence:
        case Frame::Kind::ElementInClass:
            break;
    }
}

tClassDef* tXSDParser::openClass(const std::string& name) {
    tClassDef* outer = CurrentClass;
    CurrentClass = &ClassDefs.AddClass(std::make_unique<tClassDef>(name));
    Trace(" ");
    Trace("type");
    TraceJoin({"  t", name, " = class"});
    Trace("  public");
    return outer;
}

void tXSDParser::parseElement(FrameStack& stack, const TvekXMLNode2& e, bool inClass) {
    const std::string name = e.attribute("name");
    const std::string type = e.attribute("type");
    const std::string ref = e.attribute("ref");
    TraceJoin({"// parseElement: ", name, "(", type, ")", ref});

    if (const TvekXMLNode2* simpleType = e.findChildByName(kSimpleType, false)) {
        parseSimpleType(&e, *simpleType, inClass);
        return;
    }
    if (const TvekXMLNode2* complexType = e.findChildByName(kComplexType, false)) {
        parseComplexType(stack, &e, *complexType, inClass);
        return;
    }
    if (name.empty() && !ref.empty()) {
        parseElementRef(e, ref);
        return;
    }
    if (!inClass) {
        Trace("// standallone --------------");
        if (!type.empty()) {
            const std::string mapped = MapSchemaType(type);
            ClassDefs.AddOrdinalType(name, mapped);
            TraceJoin({"type t", name, " = ", mapped, ";"});
            return;
        }
        Frame frame{Frame::Kind::ElementClass, &e, 0, e.childNodes().Count()};
        frame.outerClass = openClass(name);
        stack.push_back(std::move(frame));
        return;
    }
    Trace("// in class --------------");
    if (!type.empty()) {
        addProperty(name, MapSchemaType(type), "E", ReadMaxOccurs(e), true);
        return;
    }
    Trace("//   parsing nodelist");
    stack.push_back(Frame{Frame::Kind::ElementInClass, &e, 0, e.childNodes().Count(), true});
}

void tXSDParser::parseComplexType(FrameStack& stack, const TvekXMLNode2* e, const TvekXMLNode2& ct,
                                  bool inClass) {
    Trace("// parseComplextype");
    if (inClass) {
        Trace("  (*");
    }
    // The class takes its name (and maxOccurs, for the property added on closing) from the
    // element, or from the complex type itself at the top level.
    Frame frame{Frame::Kind::ComplexType, &ct, 0, ct.childNodes().Count(), inClass};
    frame.named = e != nullptr ? e : &ct;
    frame.outerClass = openClass(frame.named->attribute("name"));
    stack.push_back(std::move(frame));
}

void tXSDParser::parseSequence(FrameStack& stack, const TvekXMLNode2& s, bool inClass) {
    Trace("// parseSequence");
    stack.push_back(Frame{Frame::Kind::Sequence, &s, 0, s.childNodes().Count(), inClass});
}

}  // namespace tarvelo
