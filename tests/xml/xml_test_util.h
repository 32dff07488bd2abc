// Small helpers shared by the XML library tests.
#pragma once

#include <memory>
#include <string>

#include "xml/vekXMLParser2.h"

namespace tarvelo::test {

inline std::unique_ptr<TvekXMLParser2> Load(const std::string& text) {
    auto document = std::make_unique<TvekXMLParser2>();
    document->loadFromText(text);
    return document;
}

// The lastError text for a message at a 1-based position of text: 50 bytes from 20 bytes
// before the position.
inline std::string ExpectedError(const std::string& text, const std::string& message,
                                 int position) {
    const std::size_t start = position < 21 ? 0 : static_cast<std::size_t>(position - 21);
    const std::string excerpt = start < text.size() ? text.substr(start, 50) : std::string();
    return message + " near " + excerpt + "\r\nError position=" + std::to_string(position);
}

}  // namespace tarvelo::test
