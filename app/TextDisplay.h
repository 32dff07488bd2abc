// Bytes of a document or a unit made readable for the text views.
#pragma once

#include <QString>
#include <string_view>

namespace tarvelo {

// UTF-8 when declaredUtf8 or the bytes are valid UTF-8, Latin-1 otherwise.
QString DecodeForDisplay(std::string_view bytes, bool declaredUtf8);

// True when the text starts with an XML declaration whose encoding is UTF-8.
bool DeclaresUtf8(std::string_view xmlText);

}  // namespace tarvelo
