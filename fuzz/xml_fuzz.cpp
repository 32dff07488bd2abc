// libFuzzer harness: arbitrary bytes are loaded as a document and rendered. Only the
// documented errors may come out (a bad declaration attribute; a rendering too long); any
// crash, leak, hang or other exception is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "xml/vekXMLParser2.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tarvelo::TvekXMLParser2 document;
    try {
        document.loadFromText(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const tarvelo::EXMLParseError&) {
        return 0;  // the declaration's attribute text was malformed
    }
    try {
        const std::string text = document.xmlText();
        if (text.rfind("<?xml version='", 0) != 0) {
            __builtin_trap();
        }
    } catch (const tarvelo::EXMLError&) {
        // Too long to render (deeply nested input).
    }
    // Walk the tree through the public operations as callers do. namespaceURI looks through
    // all ancestors, so it is asked only near the top to keep deep inputs linear.
    const tarvelo::TvekXMLNode2* node = &document;
    for (int visited = 0; node != nullptr; ++visited) {
        node->findChildByName("a", false);
        if (visited < 64) {
            node->namespaceURI();
            node->attributes();
        }
        node->text();
        node = node->FirstChild() != nullptr ? node->FirstChild() : node->NextSibling();
    }
    document.findChildByName("zz", true);
    return 0;
}
