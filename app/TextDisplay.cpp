/*
 * Chooses how stored bytes are decoded for the text views and tells whether an XML text declares
 * UTF-8.
 */
#include "app/TextDisplay.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <algorithm>
#include <cctype>
#include <string>

namespace tarvelo {

QString DecodeForDisplay(std::string_view bytes, bool declaredUtf8) {
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    // A declared UTF-8 text keeps its replacement characters for bad bytes instead of falling back
    // to Latin-1.
    if (declaredUtf8 || !utf8.hasError()) {
        return text;
    }
    return QString::fromLatin1(view);
}

bool DeclaresUtf8(std::string_view xmlText) {
    if (!xmlText.starts_with("<?xml")) {
        return false;
    }
    // Without "?>" the whole text is searched. Lower-casing lets "Encoding" and "UTF-8" match.
    std::string declaration(xmlText.substr(0, xmlText.find("?>")));
    std::transform(declaration.begin(), declaration.end(), declaration.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::size_t encoding = declaration.find("encoding");
    if (encoding == std::string::npos) {
        return false;
    }
    // The first quote after "encoding" opens the value, so encoding="UTF-8" and encoding='utf8'
    // both count.
    const std::size_t quote = declaration.find_first_of("\"'", encoding);
    return quote != std::string::npos && (declaration.compare(quote + 1, 5, "utf-8") == 0 ||
                                          declaration.compare(quote + 1, 4, "utf8") == 0);
}

}  // namespace tarvelo
