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

class TvekXMLAttribute2 {
public:
    std::string value;
    std::string name;
};

// An owning, ordered list of nodes or attributes. Clearing destroys every item, first to last.
template <class T>
class TvekXMLNodeList2 {
public:
    int Count() const noexcept { return static_cast<int>(items_.size()); }
    T* operator[](int index) const { return items_.at(static_cast<std::size_t>(index)).get(); }
    T* Items(int index) const { return (*this)[index]; }

private:
    friend class TvekXMLNode2;
    friend class TvekXMLParser2;
    std::vector<std::unique_ptr<T>> items_;
};

class TvekXMLNode2 {
public:
    TvekXMLNode2() = default;
    TvekXMLNode2(const TvekXMLNode2&) = delete;
    TvekXMLNode2& operator=(const TvekXMLNode2&) = delete;
    virtual ~TvekXMLNode2();  // frees the subtree without recursion

    const std::string& name() const noexcept { return name_; }
    void setName(std::string name);  // also sets NameSpace
    // The prefix: the part of name before its first colon, empty without a colon.
    std::string_view NameSpace() const noexcept;

    const std::string& text() const noexcept { return text_; }
    void setText(std::string text);  // also sets isCDATA
    bool isCDATA() const noexcept { return isCDATA_; }

    TvekXMLParser2* ownerDocument() const noexcept { return ownerDocument_; }
    TvekXMLNode2* ParentNode() const noexcept { return parentNode_; }
    const TvekXMLNodeList2<TvekXMLNode2>& childNodes() const noexcept { return childNodes_; }
    const TvekXMLNodeList2<TvekXMLAttribute2>& attributes() const noexcept { return attributes_; }

    // Attributes. An index at or beyond the count reads as "" and writes nothing; a negative
    // index throws std::out_of_range. A missing name reads as "".
    int attributecount() const noexcept { return attributes_.Count(); }
    std::string attributeName(int index) const;
    std::string attribute(int index) const;
    std::string attribute(std::string_view name) const;
    void setAttribute(int index, std::string value);
    void setAttribute(std::string_view name, std::string value);  // replaces or appends
    int indexOfAttribute(std::string_view name) const;

    // First descendant named name, depth first in document order; never this node itself.
    TvekXMLNode2* findChildByName(std::string_view name, bool recursive) const;
    // The node after this one in its parent's childNodes, in constant time.
    TvekXMLNode2* NextSibling() const;
    TvekXMLNode2* FirstChild() const;
    // Appends a new last child with the given name and returns it.
    TvekXMLNode2* addChildByName(std::string name);
    // The URI bound to this node's prefix by an xmlns declaration on the node or its nearest
    // ancestor; an unprefixed name resolves through the default "xmlns". "" when unbound.
    std::string namespaceURI() const;

protected:
    friend class TvekXMLParser2;
    void ClearNode();  // empties name, text, attributes and children

    std::string name_;
    std::size_t prefixLength_ = 0;  // NameSpace is name_[0, prefixLength_)
    std::string text_;
    bool isCDATA_ = false;
    TvekXMLParser2* ownerDocument_ = nullptr;
    TvekXMLNode2* parentNode_ = nullptr;
    std::size_t indexInParent_ = 0;
    TvekXMLNodeList2<TvekXMLNode2> childNodes_;
    TvekXMLNodeList2<TvekXMLAttribute2> attributes_;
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

    const std::string& lastError() const noexcept { return lastError_; }
    const std::string& sourceText() const noexcept { return sourceText_; }
    std::int32_t parsePosition() const noexcept { return parsePosition_; }
    const TvekXMLNode2& declaration() const noexcept { return declaration_; }

    // The document rendered as indented text with a declaration line, CR LF line ends.
    // Throws EXMLError when the text would pass 2^31-1 bytes.
    std::string xmlText() const;

private:
    std::string parseDocument();

    std::string sourceText_;
    std::int32_t parsePosition_ = 0;
    std::string lastError_;
    TvekXMLNode2 declaration_;
};

}  // namespace tarvelo
