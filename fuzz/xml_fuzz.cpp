// libFuzzer harness: arbitrary bytes are loaded as a document and rendered. Only the
// documented errors may come out (a bad declaration attribute; a rendering too long); any
// crash, leak, hang or other exception is a finding. A document that lives across inputs
// (reusing the memory of its previous trees) must read every input as a fresh one does.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "xml/vekXMLParser2.h"

namespace {

struct Outcome {
    bool declarationError = false;
    std::string lastError;
    std::optional<std::string> text;  // none when too long to render
};

Outcome Read(tarvelo::TvekXMLParser2& document, std::string_view bytes, bool fromBytes) {
    Outcome outcome;
    try {
        if (fromBytes) {
            document.loadFromBytes(bytes);
        } else {
            document.loadFromText(std::string(bytes));
        }
    } catch (const tarvelo::EXMLParseError&) {
        outcome.declarationError = true;  // the declaration's attribute text was malformed
    }
    outcome.lastError = document.lastError();
    try {
        outcome.text = document.xmlText();
    } catch (const tarvelo::EXMLError&) {
        // too long to render (deeply nested input)
    }
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tarvelo::TvekXMLParser2 document;
    const Outcome fresh = Read(document, bytes, false);
    if (fresh.text && fresh.text->rfind("<?xml version='", 0) != 0) {
        __builtin_trap();
    }

    static tarvelo::TvekXMLParser2 reused;
    const std::string previousError = reused.lastError();
    const Outcome again = Read(reused, bytes, true);
    if (again.declarationError != fresh.declarationError || again.text != fresh.text ||
        (!fresh.declarationError && again.lastError != fresh.lastError) ||
        (fresh.declarationError && again.lastError != previousError)) {
        __builtin_trap();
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
