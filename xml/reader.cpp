// The reader's steps: declaration, tags, attributes and element text.
#include "xml/reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace tarvelo::detail {

namespace {
constexpr std::size_t kLinearAttributeLimit = 16;

bool isControlOrBlank(char c) noexcept {
    return static_cast<unsigned char>(c) <= 32;
}

// White space that may follow a name or stand around "=": blank, tab, CR, LF.
bool isSpace(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Byte classes for the one-pass start-tag reader.
enum : std::uint8_t {
    kEndsElementName = 1,    // blank, tab, CR, LF, ">", "/", "=", quotes
    kEndsAttributeName = 2,  // "=", ">", "/", quotes
    kNul = 4,                // the string's terminating NUL (or a NUL inside the text)
};

constexpr std::array<std::uint8_t, 256> kByteClass = [] {
    std::array<std::uint8_t, 256> classes{};
    for (const unsigned char c : {' ', '\t', '\r', '\n'}) {
        classes[c] |= kEndsElementName;
    }
    for (const unsigned char c : {'>', '/', '=', '"', '\''}) {
        classes[c] |= kEndsElementName | kEndsAttributeName;
    }
    classes[0] |= kNul;
    return classes;
}();

bool hasClass(char c, std::uint8_t byteClass) noexcept {
    return (kByteClass[static_cast<unsigned char>(c)] & byteClass) != 0;
}

// Index of the first ">" or "=" in data[from, size), or size. Eight bytes at a time where
// the byte order allows: tags are scanned whole, and most of their bytes are names.
std::size_t findTagMark(const char* data, std::size_t from, std::size_t size) noexcept {
    std::size_t i = from;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t ones = 0x0101010101010101ull;
        constexpr std::uint64_t highs = 0x8080808080808080ull;
        while (i + 8 <= size) {
            std::uint64_t word;
            std::memcpy(&word, data + i, 8);
            const std::uint64_t greater = word ^ (ones * '>');
            const std::uint64_t equals = word ^ (ones * '=');
            // A zero byte in either marks a match; the lowest flagged byte is exact.
            const std::uint64_t found =
                ((greater - ones) & ~greater & highs) | ((equals - ones) & ~equals & highs);
            if (found != 0) {
                return i + static_cast<std::size_t>(std::countr_zero(found)) / 8;
            }
            i += 8;
        }
    }
    while (i < size && data[i] != '>' && data[i] != '=') {
        ++i;
    }
    return i;
}

// Index of the first byte of the class in data[from, size), or size. data[size] is NUL (the
// source is a std::string), so the inner loop needs no bounds test.
std::size_t findClass(const char* data, std::size_t from, std::size_t size,
                      std::uint8_t byteClass) noexcept {
    std::size_t i = from;
    for (;;) {
        while (!hasClass(data[i], byteClass | kNul)) {
            ++i;
        }
        if (i >= size || data[i] != '\0') {
            return i;
        }
        ++i;  // a NUL inside the text
    }
}

std::string_view trim(std::string_view text) noexcept {
    while (!text.empty() && isControlOrBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isControlOrBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}
}  // namespace

Reader::Reader(TvekXMLParser2& document)
    : document_(document), store_(*document.store_), source_(document.sourceText_) {}

Reader::~Reader() = default;

// ---- helpers ----

std::size_t Reader::find(char c, std::size_t from) const noexcept {
    if (from >= source_.size()) {
        return npos;
    }
    const void* hit = std::memchr(source_.data() + from, c, source_.size() - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - source_.data()) : npos;
}

// The same as find(c, from) for a byte that is usually close: a few words are tested in
// place before memchr is called.
std::size_t Reader::findNear(char c, std::size_t from) const noexcept {
    const char* const data = source_.data();
    const std::size_t size = source_.size();
    std::size_t i = from;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t ones = 0x0101010101010101ull;
        constexpr std::uint64_t highs = 0x8080808080808080ull;
        const std::uint64_t pattern = ones * static_cast<unsigned char>(c);
        for (int words = 0; words < 3 && i + 8 <= size; ++words, i += 8) {
            std::uint64_t word;
            std::memcpy(&word, data + i, 8);
            word ^= pattern;
            const std::uint64_t found = (word - ones) & ~word & highs;
            if (found != 0) {
                return i + static_cast<std::size_t>(std::countr_zero(found)) / 8;
            }
        }
    }
    return find(c, i);
}

std::size_t Reader::find(std::string_view pattern, std::size_t from) const noexcept {
    return source_.find(pattern, from);
}

bool Reader::startsWith(std::size_t at, std::string_view pattern) const noexcept {
    return at <= source_.size() && source_.size() - at >= pattern.size() &&
           std::memcmp(source_.data() + at, pattern.data(), pattern.size()) == 0;
}

std::uint32_t Reader::offsetOf(std::string_view slice) const noexcept {
    return static_cast<std::uint32_t>(slice.data() - source_.data());
}

std::int32_t Reader::position() const noexcept {
    return lost_ ? 0 : static_cast<std::int32_t>(pos_ + 1);
}

void Reader::fail(const std::string& message) const {
    throw EXMLParseError(message);
}

void Reader::failLost(const char* message) {
    lost_ = true;
    fail(message);
}

std::string Reader::errorMessage(const std::string& message) const {
    // 50 bytes of the source from 20 bytes before the position (1-based), as they stand.
    const std::int32_t position = this->position();
    const std::size_t start = position < 21 ? 0 : static_cast<std::size_t>(position - 21);
    const std::string_view excerpt =
        start < source_.size() ? source_.substr(start, 50) : std::string_view();
    std::string result = message;
    result += " near ";
    result += excerpt;
    result += "\r\nError position=";
    result += std::to_string(position);
    return result;
}

// ---- the document ----

std::string Reader::parseDocument() {
    struct PositionWriter {  // parsePosition follows the reader on every way out
        const Reader& reader;
        ~PositionWriter() { reader.document_.parsePosition_ = reader.position(); }
    } positionWriter{*this};

    store_.clear();
    document_.ClearNode();
    document_.declaration_.ClearNode();
    pos_ = 0;

    const std::size_t first = find('<', 0);
    // The declaration: "<?xml" as the first markup, then white space or "?>".
    if (first != npos && startsWith(first, "<?xml") &&
        (startsWith(first + 5, "?>") ||
         (first + 5 < source_.size() && isSpace(source_[first + 5])))) {
        const std::size_t end = find("?>", first);
        if (end == npos) {
            return "Missing ?> in xml declaration.";
        }
        pos_ = end + 2;
        const std::size_t begin = first + 6;
        const std::string_view text =
            begin < end ? trim(source_.substr(begin, end - begin)) : std::string_view();
        if (!text.empty()) {
            parseAttributes(document_.declaration_, text);  // errors reach the caller
        }
    }
    try {
        parseElements();
    } catch (const std::exception& error) {
        closeOpenLevels();
        return errorMessage(error.what());
    }
    return std::string();
}

// ---- elements ----

TvekXMLNode2* Reader::newChild(TvekXMLNode2* parent) {
    TvekXMLNode2* child = store_.newNode();
    child->parentNode_ = parent;
    child->indexInParent_ = static_cast<std::uint32_t>(pending_.size() - levelStarts_.back());
    pending_.push_back(child);
    return child;
}

void Reader::openLevel() {
    levelStarts_.push_back(pending_.size());
}

void Reader::closeLevel(TvekXMLNode2* node) {
    // The children are known now: give the node an array of exactly their number.
    const std::size_t start = levelStarts_.back();
    levelStarts_.pop_back();
    const std::size_t count = pending_.size() - start;
    if (count == 0) {
        return;  // a leaf keeps its empty list
    }
    TvekXMLNodeList2<TvekXMLNode2>& list = node->childNodes_;
    list.items_ = store_.arena().allocateArray<TvekXMLNode2*>(count);
    std::memcpy(list.items_, pending_.data() + start, count * sizeof(TvekXMLNode2*));
    list.count_ = static_cast<std::uint32_t>(count);
    list.capacity_ = list.count_;
    pending_.resize(start);
}

void Reader::closeOpenLevels() {
    while (!levelStarts_.empty() && current_ != nullptr) {
        closeLevel(current_);
        current_ = current_->parentNode_;
    }
}

void Reader::parseElements() {
    current_ = nullptr;
    const char* const data = source_.data();
    const std::size_t size = source_.size();
    do {
        // Usually the text step left pos_ on the "<" of a tag; after an end tag the next "<"
        // is near. Comments and the like are skipped by skipToTag.
        if (pos_ < size && data[pos_] != '<') {
            const std::size_t next = findNear('<', pos_);
            if (next == npos) {
                failLost("Missing <");
            }
            pos_ = next;
        }
        if (pos_ + 1 >= size || data[pos_] != '<' || data[pos_ + 1] == '!' ||
            data[pos_ + 1] == '?') {
            skipToTag();
        }
        if (pos_ + 1 >= size) {
            // "<" as the last byte: the general steps report it
        } else if (data[pos_ + 1] == '/') {
            // An end tag without "=" ends at its first ">" (the general scan gives the same).
            std::size_t end = pos_ + 2;
            while (end < size && data[end] != '>' && data[end] != '=') {
                ++end;
            }
            if (end < size && data[end] == '>') {
                pos_ = end + 1;
                if (current_ == nullptr) {
                    fail("End tag without a start tag");
                }
                closeLevel(current_);
                current_ = current_->parentNode_;
                continue;
            }
        } else if (readPlainStartTag()) {
            pos_ = plainEnd_ + 1;
            TvekXMLNode2* node = current_ == nullptr ? &document_ : newChild(current_);
            node->name_ = store_.names().intern(
                source_.substr(plainNameBegin_, plainNameEnd_ - plainNameBegin_));
            if (!slices_.empty()) {
                commitAttributes(*node);
            }
            if (!plainEmpty_) {
                parseText(*node);
                openLevel();
                current_ = node;
            }
            continue;
        }
        const std::size_t end = tagEnd(pos_);
        if (end == npos) {
            fail("Missing >");
        }
        std::string_view inner = source_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end + 1;
        if (!inner.empty() && inner.front() == '/') {
            // Any end tag closes the innermost open element; its name is not compared.
            if (current_ == nullptr) {
                fail("End tag without a start tag");
            }
            closeLevel(current_);
            current_ = current_->parentNode_;
            continue;
        }
        bool emptyElement = false;
        if (!inner.empty() && inner.back() == '/') {
            emptyElement = true;
            inner = trim(inner.substr(0, inner.size() - 1));
        }
        // The name ends at the first blank, tab, CR or LF; the attributes follow.
        std::size_t split = 0;
        while (split < inner.size() && !isSpace(inner[split])) {
            ++split;
        }
        const std::string_view name = inner.substr(0, split);
        const std::string_view attributeText =
            split < inner.size() ? trim(inner.substr(split + 1)) : std::string_view();

        TvekXMLNode2* node = current_ == nullptr ? &document_ : newChild(current_);
        node->name_ = store_.names().intern(name);
        if (!attributeText.empty() && !parseScannedAttributes(*node, attributeText)) {
            parseAttributes(*node, attributeText);
        }
        if (!emptyElement) {
            parseText(*node);
            openLevel();
            current_ = node;
        }
    } while (current_ != nullptr);
}

// Moves pos_ to the first "<" at or after from, or fails with "Missing <".
std::size_t Reader::skipToNextMarkup(std::size_t from) {
    const std::size_t next = findNear('<', from);
    if (next == npos) {
        failLost("Missing <");
    }
    return next;
}

// Moves pos_ to the "<" of the next tag, past comments, processing instructions, a document
// type declaration and CDATA sections.
void Reader::skipToTag() {
    if (pos_ >= source_.size() || source_[pos_] != '<') {
        pos_ = skipToNextMarkup(pos_);
    }
    // Comments, processing instructions, DOCTYPE and CDATA all start with "<!" or "<?".
    while (pos_ + 1 < source_.size() && (source_[pos_ + 1] == '!' || source_[pos_ + 1] == '?')) {
        if (startsWith(pos_, "<!--")) {
            const std::size_t end = find("->", pos_);
            if (end == npos) {
                fail("Missing ->");
            }
            pos_ = end + 1;
        } else if (startsWith(pos_, "<?")) {
            // A processing instruction (any but the leading declaration): skipped.
            const std::size_t end = find("?>", pos_ + 2);
            if (end == npos) {
                fail("Missing ?>");
            }
            pos_ = end + 1;
        } else if (startsWith(pos_, "<!DOCTYPE")) {
            const std::size_t end = doctypeEnd(pos_);
            if (end == npos) {
                fail("Missing >");
            }
            pos_ = end;
        } else if (startsWith(pos_, "<![CDATA[")) {
            // A CDATA section after a child element: not part of any text, skipped.
            const std::size_t end = find("]]>", pos_ + 9);
            if (end == npos) {
                pos_ += 9;
                fail("Expected ]]> when parsing CDATA section");
            }
            pos_ = end + 2;
        } else {
            break;
        }
        pos_ = skipToNextMarkup(pos_);
    }
}

// Reads the start tag at pos_ in one pass when it has the plain form: a name, then
// name="value" pairs (at most kLinearAttributeLimit - 1), then ">" or "/>". Leaves the
// attributes in slices_ and returns true; for anything else returns false having changed
// nothing but slices_, and the general steps read the tag (with the same result for plain
// tags, and with their messages for malformed ones).
bool Reader::readPlainStartTag() {
    const char* const data = source_.data();
    const std::size_t size = source_.size();
    std::size_t i = pos_ + 1;
    if (i >= size || isControlOrBlank(data[i])) {
        return false;  // "< name": the general steps decide what the name is
    }
    i = findClass(data, i, size, kEndsElementName);
    if (i >= size || data[i] == '=' || data[i] == '"' || data[i] == '\'') {
        return false;
    }
    plainNameBegin_ = pos_ + 1;
    plainNameEnd_ = i;
    slices_.clear();
    for (;;) {
        while (i < size && isControlOrBlank(data[i])) {
            ++i;
        }
        if (i >= size) {
            return false;
        }
        if (data[i] == '>') {
            plainEnd_ = i;
            plainEmpty_ = false;
            return true;
        }
        if (data[i] == '/') {
            if (i + 1 >= size || data[i + 1] != '>') {
                return false;
            }
            plainEnd_ = i + 1;
            plainEmpty_ = true;
            // The general steps trim an empty-element tag's inner text, so control bytes at the
            // end of the name are dropped when no attribute follows.
            while (slices_.empty() && plainNameEnd_ > plainNameBegin_ &&
                   isControlOrBlank(data[plainNameEnd_ - 1])) {
                --plainNameEnd_;
            }
            return true;
        }
        const std::size_t nameBegin = i;
        i = findClass(data, i, size, kEndsAttributeName);
        if (i >= size || data[i] != '=') {
            return false;
        }
        std::size_t nameEnd = i;
        while (nameEnd > nameBegin && isControlOrBlank(data[nameEnd - 1])) {
            --nameEnd;
        }
        ++i;
        while (i < size && isSpace(data[i])) {
            ++i;
        }
        if (i >= size || (data[i] != '"' && data[i] != '\'')) {
            return false;
        }
        const char quote = data[i];
        if (quoteMissing_[quote == '"' ? 0 : 1]) {
            return false;
        }
        const std::size_t close = findNear(quote, i + 1);
        if (close == npos || slices_.size() + 1 >= kLinearAttributeLimit) {
            return false;
        }
        const auto nameLength = static_cast<std::uint32_t>(nameEnd - nameBegin);
        const auto valueOffset = static_cast<std::uint32_t>(i + 1);
        const auto valueLength = static_cast<std::uint32_t>(close - i - 1);
        std::size_t k = 0;
        while (k < slices_.size() &&
               (slices_[k].nameLength != nameLength ||
                !equalBytes(data + slices_[k].nameOffset, data + nameBegin, nameLength))) {
            ++k;
        }
        if (k == slices_.size()) {
            slices_.push_back(AttributeSlice{static_cast<std::uint32_t>(nameBegin), nameLength,
                                             valueOffset, valueLength});
        } else {
            slices_[k].valueOffset = valueOffset;  // a repeated name: later value, first place
            slices_[k].valueLength = valueLength;
        }
        i = close + 1;
    }
}

// The ">" that ends a document type declaration, past quoted strings and the internal
// subset in brackets (with its comments and processing instructions).
std::size_t Reader::doctypeEnd(std::size_t start) const {
    bool inSubset = false;
    std::size_t i = start + 9;
    while (i < source_.size()) {
        const char c = source_[i];
        if (c == '"' || c == '\'') {
            const std::size_t close = find(c, i + 1);
            if (close == npos) {
                return npos;
            }
            i = close + 1;
            continue;
        }
        if (inSubset) {
            if (startsWith(i, "<!--")) {
                const std::size_t close = find("-->", i + 4);
                if (close == npos) {
                    return npos;
                }
                i = close + 3;
                continue;
            }
            if (startsWith(i, "<?")) {
                const std::size_t close = find("?>", i + 2);
                if (close == npos) {
                    return npos;
                }
                i = close + 2;
                continue;
            }
            if (c == ']') {
                inSubset = false;
            }
        } else if (c == '[') {
            inSubset = true;
        } else if (c == '>') {
            return i;
        }
        ++i;
    }
    return npos;
}

// The ">" that ends the tag starting at start. A ">" inside a quoted attribute value (a
// quote after "=" and optional white space) does not count. When a value's quote is never
// closed, the first ">" counts, and the attribute step reports the missing quote.
std::size_t Reader::tagEnd(std::size_t start) {
    const char* const data = source_.data();
    const std::size_t size = source_.size();
    scanned_.clear();
    scannedClean_ = true;
    std::size_t i = start + 1;
    for (;;) {
        i = findTagMark(data, i, size);
        if (i >= size) {
            return npos;
        }
        if (data[i] == '>') {
            return i;
        }
        std::size_t quote = i + 1;
        while (quote < size && isSpace(data[quote])) {
            ++quote;
        }
        if (quote < size && (data[quote] == '"' || data[quote] == '\'')) {
            bool& missing = quoteMissing_[data[quote] == '"' ? 0 : 1];
            const std::size_t close = missing ? npos : findNear(data[quote], quote + 1);
            if (close == npos) {
                missing = true;  // no such quote later either: later tags skip the search
                scannedClean_ = false;
                return find('>', start);
            }
            scanned_.push_back(QuotedValue{i, quote, close});
            i = close + 1;
        } else {
            scannedClean_ = false;
            i = quote;
        }
    }
}

// ---- attributes ----

void Reader::addAttribute(std::string_view name, std::string_view value) {
    // A name given twice keeps the later value at the place of the first.
    std::size_t index = npos;
    if (slices_.size() < kLinearAttributeLimit) {
        for (std::size_t i = 0; i < slices_.size(); ++i) {
            if (source_.substr(slices_[i].nameOffset, slices_[i].nameLength) == name) {
                index = i;
                break;
            }
        }
    } else {
        if (sliceIndex_.empty()) {
            for (std::size_t i = 0; i < slices_.size(); ++i) {
                sliceIndex_.emplace(source_.substr(slices_[i].nameOffset, slices_[i].nameLength),
                                    i);
            }
        }
        const auto found = sliceIndex_.find(name);
        if (found != sliceIndex_.end()) {
            index = found->second;
        } else {
            sliceIndex_.emplace(name, slices_.size());
        }
    }
    const AttributeSlice slice{offsetOf(name), static_cast<std::uint32_t>(name.size()),
                               offsetOf(value), static_cast<std::uint32_t>(value.size())};
    if (index == npos) {
        slices_.push_back(slice);
    } else {
        slices_[index].valueOffset = slice.valueOffset;
        slices_[index].valueLength = slice.valueLength;
    }
}

// Room for capacity slices after a 32-bit count (set by setAttributeCount). The arena's
// blocks are byte arrays, which give the trivial slices their lifetime when written.
AttributeSlice* Reader::newAttributeArray(std::size_t capacity) {
    static_assert(alignof(AttributeSlice) <= alignof(std::uint32_t) &&
                  sizeof(AttributeSlice) % sizeof(std::uint32_t) == 0);
    std::uint32_t* words = store_.arena().allocateArray<std::uint32_t>(
        1 + capacity * (sizeof(AttributeSlice) / sizeof(std::uint32_t)));
    // Left unfilled: the callers write every slice below the count before anything reads it.
    return reinterpret_cast<AttributeSlice*>(words + 1);
}

void Reader::setAttributeCount(AttributeSlice* slices, std::uint32_t count) {
    std::memcpy(reinterpret_cast<char*>(slices) - sizeof count, &count, sizeof count);
}

void Reader::commitAttributes(TvekXMLNode2& node) {
    if (!slices_.empty()) {
        AttributeSlice* slices = newAttributeArray(slices_.size());
        std::memcpy(slices, slices_.data(), slices_.size() * sizeof(AttributeSlice));
        setAttributeCount(slices, static_cast<std::uint32_t>(slices_.size()));
        node.attributeSlices_ = slices;
    }
    slices_.clear();
    sliceIndex_.clear();
}

// The attribute step for a tag whose every "=" opened a quoted value: the values are known
// from tagEnd, so the text is not searched again. Gives the same attributes and errors as
// parseAttributes; returns false (having done nothing) when it does not apply.
bool Reader::parseScannedAttributes(TvekXMLNode2& node, std::string_view text) {
    const std::size_t begin = offsetOf(text);
    const std::size_t end = begin + text.size();
    if (!scannedClean_ || (!scanned_.empty() && scanned_.front().equals < begin) ||
        scanned_.size() >= kLinearAttributeLimit) {
        return false;  // an "=" in the name, a value the general step must judge, or many
    }
    // Few attributes: the slices go straight into the node's array, repeated names found by
    // a plain scan.
    const char* const data = source_.data();
    AttributeSlice* slices = newAttributeArray(scanned_.size());
    std::uint32_t count = 0;
    std::size_t i = begin;
    for (const QuotedValue& value : scanned_) {
        std::size_t nameBegin = i;
        std::size_t nameEnd = value.equals;
        while (nameBegin < nameEnd && isControlOrBlank(data[nameBegin])) {
            ++nameBegin;
        }
        while (nameEnd > nameBegin && isControlOrBlank(data[nameEnd - 1])) {
            --nameEnd;
        }
        const auto nameLength = static_cast<std::uint32_t>(nameEnd - nameBegin);
        const auto valueOffset = static_cast<std::uint32_t>(value.open + 1);
        const auto valueLength = static_cast<std::uint32_t>(value.close - value.open - 1);
        std::uint32_t k = 0;
        while (k < count &&
               (slices[k].nameLength != nameLength ||
                std::memcmp(data + slices[k].nameOffset, data + nameBegin, nameLength) != 0)) {
            ++k;
        }
        if (k == count) {
            slices[count++] = AttributeSlice{static_cast<std::uint32_t>(nameBegin), nameLength,
                                             valueOffset, valueLength};
        } else {
            slices[k].valueOffset = valueOffset;  // a repeated name: later value, first place
            slices[k].valueLength = valueLength;
        }
        i = value.close + 1;
    }
    setAttributeCount(slices, count);
    node.attributeSlices_ = count == 0 ? nullptr : slices;
    if (i < end) {
        fail("missing = when parsing attributes");  // text after the last value, without "="
    }
    return true;
}

void Reader::parseAttributes(TvekXMLNode2& node, std::string_view text) {
    slices_.clear();
    sliceIndex_.clear();
    try {
        std::size_t i = 0;
        while (i < text.size()) {
            const std::size_t equals = text.find('=', i);
            if (equals == npos) {
                fail("missing = when parsing attributes");
            }
            std::size_t open = equals + 1;
            while (open < text.size() && isSpace(text[open])) {
                ++open;
            }
            if (open >= text.size() || (text[open] != '"' && text[open] != '\'')) {
                fail("missing value delimiter when parsing attributes");
            }
            const char quote = text[open];
            const std::size_t close = text.find(quote, open + 1);
            if (close == npos) {
                fail(std::string("Expected closing ") + quote + " when parsing attributes");
            }
            addAttribute(trim(text.substr(i, equals - i)), text.substr(open + 1, close - open - 1));
            i = close + 1;
        }
    } catch (...) {
        commitAttributes(node);  // the attributes before the bad one stay
        throw;
    }
    commitAttributes(node);
}

// ---- text ----

void Reader::parseText(TvekXMLNode2& node) {
    const std::size_t next = findNear('<', pos_);
    if (next == npos) {
        fail("Expected < when parsing text");
    }
    std::string_view text;
    if (startsWith(next, "<![CDATA[")) {
        pos_ = next + 9;
        const std::size_t end = find("]]>", pos_);
        if (end == npos) {
            fail("Expected ]]> when parsing CDATA section");
        }
        text = trim(source_.substr(pos_, end - pos_));
        pos_ = end + 3;
        node.isCDATA_ = text.find_first_of("<>") != npos;
    } else {
        // Plain text ends at the first "<", so only a ">" can make it CDATA.
        text = trim(source_.substr(pos_, next - pos_));
        pos_ = next;
        node.isCDATA_ =
            !text.empty() && findNear('>', offsetOf(text)) < offsetOf(text) + text.size();
    }
    node.textOffset_ = offsetOf(text);
    node.textLength_ = static_cast<std::uint32_t>(text.size());
}

}  // namespace tarvelo::detail

namespace tarvelo {

std::string TvekXMLParser2::parseDocument() {
    return detail::Reader(*this).parseDocument();
}

}  // namespace tarvelo
