// The reader's steps: declaration, tags, attributes and element text.
#include "xml/reader.h"

#include <algorithm>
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
    const std::size_t count = pending_.size() - start;
    TvekXMLNodeList2<TvekXMLNode2>& list = node->childNodes_;
    list.items_ = store_.arena().allocateArray<TvekXMLNode2*>(count);
    if (count != 0) {
        std::memcpy(list.items_, pending_.data() + start, count * sizeof(TvekXMLNode2*));
    }
    list.count_ = static_cast<std::uint32_t>(count);
    list.capacity_ = list.count_;
    pending_.resize(start);
    levelStarts_.pop_back();
}

void Reader::closeOpenLevels() {
    while (!levelStarts_.empty() && current_ != nullptr) {
        closeLevel(current_);
        current_ = current_->parentNode_;
    }
}

void Reader::parseElements() {
    current_ = nullptr;
    do {
        std::string_view inner = nextTag();
        pos_ = tagEnd_ + 1;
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
        if (!attributeText.empty()) {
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
    const std::size_t next = find('<', from);
    if (next == npos) {
        failLost("Missing <");
    }
    return next;
}

std::string_view Reader::nextTag() {
    pos_ = skipToNextMarkup(pos_);
    for (;;) {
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
    const std::size_t end = tagEnd(pos_);
    if (end == npos) {
        fail("Missing >");
    }
    tagEnd_ = end;
    return source_.substr(pos_ + 1, end - pos_ - 1);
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
    std::size_t end = find('>', start + 1);
    std::size_t i = start + 1;
    while (end != npos) {
        // An "=" before the ">" may open a quoted value that holds the ">".
        const void* equalsHit = std::memchr(data + i, '=', end - i);
        if (equalsHit == nullptr) {
            return end;
        }
        std::size_t quote =
            static_cast<std::size_t>(static_cast<const char*>(equalsHit) - data) + 1;
        while (quote < end && isSpace(data[quote])) {
            ++quote;
        }
        if (quote >= end || (data[quote] != '"' && data[quote] != '\'')) {
            i = quote;
            continue;
        }
        bool& missing = quoteMissing_[data[quote] == '"' ? 0 : 1];
        const std::size_t close = missing ? npos : find(data[quote], quote + 1);
        if (close == npos) {
            missing = true;  // no such quote later either: later tags skip the search
            return find('>', start);
        }
        i = close + 1;
        if (close > end) {
            end = find('>', i);
        }
    }
    return npos;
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

void Reader::commitAttributes(TvekXMLNode2& node) {
    AttributeSlice* slices = store_.arena().allocateArray<AttributeSlice>(slices_.size());
    if (!slices_.empty()) {
        std::memcpy(slices, slices_.data(), slices_.size() * sizeof(AttributeSlice));
    }
    node.attributeSlices_ = slices;
    node.attributeSliceCount_ = static_cast<std::uint32_t>(slices_.size());
    slices_.clear();
    sliceIndex_.clear();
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
    const std::size_t next = find('<', pos_);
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
    } else {
        text = trim(source_.substr(pos_, next - pos_));
        pos_ = next;
    }
    node.textOffset_ = offsetOf(text);
    node.textLength_ = static_cast<std::uint32_t>(text.size());
    node.isCDATA_ = text.find_first_of("<>") != npos;
}

}  // namespace tarvelo::detail

namespace tarvelo {

std::string TvekXMLParser2::parseDocument() {
    return detail::Reader(*this).parseDocument();
}

}  // namespace tarvelo
