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
    // Walk the tree through the public operations as callers do.
    const tarvelo::TvekXMLNode2* node = &document;
    while (node != nullptr) {
        node->findChildByName("a", false);
        node->namespaceURI();
        node->text();
        node = node->FirstChild() != nullptr ? node->FirstChild() : node->NextSibling();
    }
    return 0;
}
