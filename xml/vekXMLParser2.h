// The XML document library: an element tree with attributes and text, a reader that builds
// it from a file (loadFromFile) and a writer that renders it as indented text (xmlText).
//
// TvekXMLNode2 is one element; TvekXMLParser2 is the document and is itself the root element
// of the text it has read. Names, texts and values are byte strings kept exactly as they
// stand in the source: nothing is decoded or encoded, names compare exactly.
//
// No operation recurses per nesting level, so documents of any depth load, render, search and
// free without exhausting the stack.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tarvelo {

class TvekXMLParser2;

// Raised for the reader's syntax errors (message only, as the reader words it).
class EXMLParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised when a file cannot be opened or read, is too large for the reader's positions, or a
// rendering would pass the writer's length limit.
class EXMLError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
class NodeStore;
class Reader;
class Writer;
struct OwnedAttributes;
// One attribute as the reader found it: name and value as slices of the source text.
struct AttributeSlice {
    std::uint32_t nameOffset;
    std::uint32_t nameLength;
    std::uint32_t valueOffset;
    std::uint32_t valueLength;
};
}  // namespace detail

class TvekXMLAttribute2 {
public:
    std::string value;
    std::string name;
};

// An ordered list of nodes or attributes, read by count and 0-based index. The items belong
// to the node store of their document, which frees them when the tree is emptied or dropped.
template <class T>
class TvekXMLNodeList2 {
public:
    int Count() const noexcept { return static_cast<int>(count_); }
    T* operator[](int index) const {
        if (index < 0 || static_cast<std::uint32_t>(index) >= count_) {
            throw std::out_of_range("list index out of bounds (" + std::to_string(index) + ")");
        }
        return items_[index];
    }
    T* Items(int index) const { return (*this)[index]; }

private:
    friend class TvekXMLNode2;
    friend class TvekXMLParser2;
    friend class detail::NodeStore;
    friend class detail::Reader;
    friend class detail::Writer;
    friend struct detail::OwnedAttributes;
    T** items_ = nullptr;
    std::uint32_t count_ = 0;
    std::uint32_t capacity_ = 0;
};

class TvekXMLNode2 {
public:
    TvekXMLNode2();  // a detached element with a store of its own
    TvekXMLNode2(const TvekXMLNode2&) = delete;
    TvekXMLNode2& operator=(const TvekXMLNode2&) = delete;
    virtual ~TvekXMLNode2();  // frees the subtree without recursion

    const std::string& name() const noexcept { return *name_; }
    void setName(std::string name);  // also sets NameSpace
    // The prefix: the part of name before its first colon, empty without a colon.
    std::string_view NameSpace() const noexcept;

    const std::string& text() const;
    void setText(std::string text);  // also sets isCDATA
    bool isCDATA() const noexcept { return isCDATA_; }

    TvekXMLParser2* ownerDocument() const noexcept;
    TvekXMLNode2* ParentNode() const noexcept { return parentNode_; }
    const TvekXMLNodeList2<TvekXMLNode2>& childNodes() const noexcept { return childNodes_; }
    const TvekXMLNodeList2<TvekXMLAttribute2>& attributes() const;

    // Attributes. An index at or beyond the count reads as "" and writes nothing; a negative
    // index throws std::out_of_range. A missing name reads as "".
    int attributecount() const noexcept;
    std::string attributeName(int index) const;
    std::string attribute(int index) const;
    std::string attribute(std::string_view name) const;
    void setAttribute(int index, std::string value);
    void setAttribute(std::string_view name, std::string value);  // replaces or appends
    int indexOfAttribute(std::string_view name) const;

    // First descendant named name, depth first in document order; never this node itself.
    TvekXMLNode2* findChildByName(std::string_view name, bool recursive) const;
    // The node after this one in its parent's childNodes, in constant time.
    TvekXMLNode2* NextSibling() const noexcept;
    TvekXMLNode2* FirstChild() const noexcept;
    // Appends a new last child with the given name and returns it.
    TvekXMLNode2* addChildByName(std::string name);
    // The URI bound to this node's prefix by an xmlns declaration on the node or its nearest
    // ancestor; an unprefixed name resolves through the default "xmlns". "" when unbound.
    std::string namespaceURI() const;

protected:
    friend class TvekXMLParser2;
    friend class detail::NodeStore;
    friend class detail::Reader;
    friend class detail::Writer;

    // A node of store; emptyName is the string that an unnamed node points at.
    TvekXMLNode2(detail::NodeStore* store, const std::string* emptyName) noexcept
        : store_(store), name_(emptyName) {}
    void ClearNode();  // empties name, text, attributes and children (not the store)

    // Text and attribute slices refer to the source text of the store's document; text()
    // and attributes() turn them into owned strings on first use.
    std::string_view textView() const noexcept;
    std::string_view attributeNameView(std::uint32_t index) const noexcept;
    std::string_view attributeValueView(std::uint32_t index) const noexcept;
    int findAttribute(std::string_view name) const noexcept;
    void appendChild(TvekXMLNode2* child);
    detail::NodeStore& store() const noexcept { return *store_; }

    detail::NodeStore* store_;
    TvekXMLNode2* parentNode_ = nullptr;
    const std::string* name_;       // interned by the store
    std::uint32_t textOffset_ = 0;  // text slice of the source
    std::uint32_t textLength_ = 0;
    TvekXMLNodeList2<TvekXMLNode2> childNodes_;
    // The reader's attributes: an array in the store preceded by its count, so that the
    // count costs the node no room.
    const detail::AttributeSlice* attributeSlices_ = nullptr;
    std::uint32_t attributeSliceCount() const noexcept {
        if (attributeSlices_ == nullptr) {
            return 0;
        }
        std::uint32_t count;
        std::memcpy(&count, reinterpret_cast<const char*>(attributeSlices_) - sizeof count,
                    sizeof count);
        return count;
    }
    std::uint32_t indexInParent_ = 0;
    bool isCDATA_ = false;
    mutable bool ownsText_ = false;        // text lives in the store's owned texts
    mutable bool ownsAttributes_ = false;  // attributes live in the store's owned attribute lists
    bool ownsStore_ = false;               // a detached node: store_ belongs to this node
};

class TvekXMLParser2 : public TvekXMLNode2 {
public:
    TvekXMLParser2();
    ~TvekXMLParser2() override;

    // Reads the file whole and builds the tree. Syntax errors in the body end up in
    // lastError (the tree keeps what was read). Throws EXMLError when an existing file cannot
    // be read or is too large, and EXMLParseError for a bad attribute in the declaration.
    void loadFromFile(const std::string& fileName);
    // The same on bytes already in memory (used by tests, fuzzing and benchmarks).
    void loadFromText(std::string text);
    // The same on bytes the caller keeps: they are copied into the memory of the previous
    // source text where it is large enough.
    void loadFromBytes(std::string_view bytes);

    const std::string& lastError() const noexcept { return lastError_; }
    const std::string& sourceText() const noexcept { return sourceText_; }
    std::int32_t parsePosition() const noexcept { return parsePosition_; }
    const TvekXMLNode2& declaration() const noexcept { return declaration_; }

    // The document rendered as indented text with a declaration line, CR LF line ends.
    // Throws EXMLError when the text would pass 2^31-1 bytes.
    std::string xmlText() const;

    // The largest file the reader accepts: every 1-based position, and one past the end,
    // must fit the 32-bit parsePosition.
    static constexpr std::size_t kMaxSourceSize = 0x7FFFFFFE;

private:
    friend class detail::Reader;
    friend class detail::Writer;
    friend class detail::NodeStore;
    std::string parseDocument();

    std::unique_ptr<detail::NodeStore> documentStore_;
    std::string sourceText_;
    std::int32_t parsePosition_ = 0;
    std::string lastError_;
    TvekXMLNode2 declaration_;
};

}  // namespace tarvelo
