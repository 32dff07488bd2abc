// The reader: a forward scanner over the document's source text that builds the element
// tree. Texts, names and values stay slices of the source; names are interned.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "xml/node_store.h"
#include "xml/vekXMLParser2.h"

namespace tarvelo::detail {

class Reader {
public:
    explicit Reader(TvekXMLParser2& document);
    ~Reader();

    // Empties the document, reads the declaration and the elements, and returns the message
    // for lastError (empty on success). A bad declaration attribute is thrown as
    // EXMLParseError.
    std::string parseDocument();

private:
    static constexpr std::size_t npos = std::string_view::npos;

    void parseElements();
    void skipToTag();
    bool readPlainStartTag();
    void parseAttributes(TvekXMLNode2& node, std::string_view text);
    bool parseScannedAttributes(TvekXMLNode2& node, std::string_view text);
    void parseText(TvekXMLNode2& node);

    std::size_t skipToNextMarkup(std::size_t from);
    std::size_t doctypeEnd(std::size_t start) const;
    std::size_t tagEnd(std::size_t start);
    void addAttribute(std::string_view name, std::string_view value);
    void commitAttributes(TvekXMLNode2& node);
    AttributeSlice* newAttributeArray(std::size_t capacity);
    static void setAttributeCount(AttributeSlice* slices, std::uint32_t count);

    TvekXMLNode2* newChild(TvekXMLNode2* parent);
    void openLevel();
    void closeLevel(TvekXMLNode2* node);
    void closeOpenLevels();

    std::size_t find(char c, std::size_t from) const noexcept;
    std::size_t findNear(char c, std::size_t from) const noexcept;
    std::size_t find(std::string_view pattern, std::size_t from) const noexcept;
    bool startsWith(std::size_t at, std::string_view pattern) const noexcept;
    std::uint32_t offsetOf(std::string_view slice) const noexcept;
    [[noreturn]] void fail(const std::string& message) const;
    [[noreturn]] void failLost(const char* message);
    std::string errorMessage(const std::string& message) const;
    std::int32_t position() const noexcept;

    TvekXMLParser2& document_;
    NodeStore& store_;
    std::string_view source_;
    std::size_t pos_ = 0;                    // 0-based; parsePosition is pos_ + 1
    bool lost_ = false;                      // parsePosition is 0 (no "<" found)
    bool quoteMissing_[2] = {false, false};  // no more '"' / '\'' after the scan point

    // What tagEnd saw of the last tag: the "=", opening and closing quote of every quoted
    // value, and whether every "=" opened one (then the attribute step can use them).
    struct QuotedValue {
        std::size_t equals;
        std::size_t open;
        std::size_t close;
    };
    std::vector<QuotedValue> scanned_;

    // What readPlainStartTag found: the name, the tag's ">", and whether it was "/>".
    std::size_t plainNameBegin_ = 0;
    std::size_t plainNameEnd_ = 0;
    std::size_t plainEnd_ = 0;
    bool plainEmpty_ = false;
    bool scannedClean_ = false;

    TvekXMLNode2* current_ = nullptr;
    std::vector<TvekXMLNode2*> pending_;  // children of the open elements, innermost last
    std::vector<std::size_t> levelStarts_;
    std::vector<AttributeSlice> slices_;
    std::unordered_map<std::string_view, std::size_t> sliceIndex_;  // for tags with many
};

}  // namespace tarvelo::detail
