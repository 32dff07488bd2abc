// TvekXMLNode2: names, texts, attributes and the walks over children.
#include <algorithm>
#include <cstring>
#include <utility>

#include "xml/node_store.h"
#include "xml/vekXMLParser2.h"

namespace tarvelo {

namespace {
// A single shared empty list lets attributes() return a reference for a node without attributes,
// without creating an entry in the store.
const TvekXMLNodeList2<TvekXMLAttribute2>& emptyAttributeList() noexcept {
    static const TvekXMLNodeList2<TvekXMLAttribute2> empty;
    return empty;
}

// Only negative indexes throw, for example "list index out of bounds (-1)"; the callers treat an
// index at or past the count as a miss and return an empty string or do nothing.
void checkIndex(int index) {
    if (index < 0) {
        throw std::out_of_range("list index out of bounds (" + std::to_string(index) + ")");
    }
}
}  // namespace

// A detached node: its store has no source text, so its texts and attributes can only come from
// the setters, which keep them as owned strings.
TvekXMLNode2::TvekXMLNode2()
    : store_(std::make_unique<detail::NodeStore>(nullptr).release()),
      name_(&detail::emptyString()),
      ownsStore_(true) {}

TvekXMLNode2::~TvekXMLNode2() {
    // Nodes of a store are released by the store in one flat pass; only a detached node
    // that created its own store frees it (and with it its whole subtree).
    if (ownsStore_) {
        // The temporary unique_ptr deletes the store at the end of this block, which releases
        // every node the store created.
        std::unique_ptr<detail::NodeStore> owned(store_);
    }
}

void TvekXMLNode2::setName(std::string name) {
    // Equal names intern to one shared string, so nodes compare and store names by pointer.
    name_ = store_->names().intern(name);
}

std::string_view TvekXMLNode2::NameSpace() const noexcept {
    const std::string_view name = *name_;
    // The prefix is everything before the first colon: "soap:Body" gives "soap", "Body" gives an
    // empty view, and ":x" gives an empty view too.
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
}

std::string_view TvekXMLNode2::textView() const noexcept {
    // An owned text takes precedence over the offset and length into the source.
    if (ownsText_) {
        return store_->ownedText(this);
    }
    if (textLength_ == 0) {
        return {};
    }
    return std::string_view(store_->source() + textOffset_, textLength_);
}

// A reference is needed here, so the source slice is copied once into the store's owned text and
// ownsText_ is set. Later calls return that copy without copying again.
const std::string& TvekXMLNode2::text() const {
    if (ownsText_) {
        return store_->ownedText(this);
    }
    if (textLength_ == 0) {
        return detail::emptyString();
    }
    std::string& owned = store_->ownedText(this);
    owned.assign(store_->source() + textOffset_, textLength_);
    ownsText_ = true;
    return owned;
}

void TvekXMLNode2::setText(std::string text) {
    // A value holding "<" or ">" is flagged as CDATA; plain text never contains either.
    isCDATA_ = text.find_first_of("<>") != std::string::npos;
    // The source slice is reset first, so an empty text leaves the node with no text at all rather
    // than falling back to the parsed one.
    textOffset_ = 0;
    textLength_ = 0;
    if (text.empty()) {
        if (ownsText_) {
            store_->dropOwnedText(this);
            ownsText_ = false;
        }
        return;
    }
    store_->ownedText(this) = std::move(text);
    ownsText_ = true;
}

TvekXMLParser2* TvekXMLNode2::ownerDocument() const noexcept {
    TvekXMLParser2* document = store_->document;
    // The document node and the declaration share the store, but neither has an owner document; a
    // detached store has no document.
    if (document == nullptr || this == static_cast<const TvekXMLNode2*>(document) ||
        this == store_->declaration) {
        return nullptr;
    }
    return document;
}

// ---- attributes ----

int TvekXMLNode2::attributecount() const noexcept {
    return ownsAttributes_ ? store_->ownedAttributes(this).list.Count()
                           : static_cast<int>(attributeSliceCount());
}

std::string_view TvekXMLNode2::attributeNameView(std::uint32_t index) const noexcept {
    if (ownsAttributes_) {
        // The index is not range-checked here; callers pass an index below attributecount().
        return store_->ownedAttributes(this).pointers[index]->name;
    }
    const detail::AttributeSlice& slice = attributeSlices_[index];
    return std::string_view(store_->source() + slice.nameOffset, slice.nameLength);
}

std::string_view TvekXMLNode2::attributeValueView(std::uint32_t index) const noexcept {
    if (ownsAttributes_) {
        return store_->ownedAttributes(this).pointers[index]->value;
    }
    const detail::AttributeSlice& slice = attributeSlices_[index];
    return std::string_view(store_->source() + slice.valueOffset, slice.valueLength);
}

int TvekXMLNode2::findAttribute(std::string_view name) const noexcept {
    if (ownsAttributes_) {
        const std::vector<TvekXMLAttribute2*>& items = store_->ownedAttributes(this).pointers;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i]->name == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    const char* source = store_->source();
    for (std::uint32_t i = 0; i < attributeSliceCount(); ++i) {
        const detail::AttributeSlice& slice = attributeSlices_[i];
        if (std::string_view(source + slice.nameOffset, slice.nameLength) == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The first call copies every parsed slice into owned name/value strings and switches the node to
// the owned list for good; later reads and finds use that list.
const TvekXMLNodeList2<TvekXMLAttribute2>& TvekXMLNode2::attributes() const {
    if (!ownsAttributes_) {
        if (attributeSliceCount() == 0) {
            return emptyAttributeList();
        }
        // The caller wants attribute objects: turn the slices into owned attributes.
        detail::OwnedAttributes& owned = store_->ownedAttributes(this);
        for (std::uint32_t i = 0; i < attributeSliceCount(); ++i) {
            owned.append(std::string(attributeNameView(i)), std::string(attributeValueView(i)));
        }
        ownsAttributes_ = true;
    }
    return store_->ownedAttributes(this).list;
}

std::string TvekXMLNode2::attributeName(int index) const {
    checkIndex(index);
    return index < attributecount()
               ? std::string(attributeNameView(static_cast<std::uint32_t>(index)))
               : std::string();
}

std::string TvekXMLNode2::attribute(int index) const {
    checkIndex(index);
    return index < attributecount()
               ? std::string(attributeValueView(static_cast<std::uint32_t>(index)))
               : std::string();
}

std::string TvekXMLNode2::attribute(std::string_view name) const {
    const int index = findAttribute(name);
    return index < 0 ? std::string()
                     : std::string(attributeValueView(static_cast<std::uint32_t>(index)));
}

void TvekXMLNode2::setAttribute(int index, std::string value) {
    checkIndex(index);
    if (index >= attributecount()) {
        return;
    }
    // Converts to owned attributes so the change survives; a slice into the source could not hold
    // a new value.
    attributes();  // owned from here on
    store_->ownedAttributes(this).pointers[static_cast<std::size_t>(index)]->value =
        std::move(value);
}

void TvekXMLNode2::setAttribute(std::string_view name, std::string value) {
    attributes();
    detail::OwnedAttributes& owned = store_->ownedAttributes(this);
    // attributes() leaves the flag unset when the node had no attributes at all, so it is set here
    // for the first appended attribute to count.
    ownsAttributes_ = true;
    const int index = findAttribute(name);
    if (index >= 0) {
        owned.pointers[static_cast<std::size_t>(index)]->value = std::move(value);
    } else {
        // A new name is appended after the existing attributes; an existing name keeps its
        // position and only its value changes.
        owned.append(std::string(name), std::move(value));
    }
}

int TvekXMLNode2::indexOfAttribute(std::string_view name) const {
    return findAttribute(name);
}

// ---- children ----

void TvekXMLNode2::appendChild(TvekXMLNode2* child) {
    TvekXMLNodeList2<TvekXMLNode2>& list = childNodes_;
    // The capacity doubles from a minimum of 4 (0→4→8→16). The old array is left in the arena,
    // which only frees memory when the store is cleared.
    if (list.count_ == list.capacity_) {
        const std::uint32_t capacity = std::max<std::uint32_t>(4, list.capacity_ * 2);
        TvekXMLNode2** items = store_->arena().allocateArray<TvekXMLNode2*>(capacity);
        if (list.count_ != 0) {
            std::memcpy(items, list.items_, list.count_ * sizeof(TvekXMLNode2*));
        }
        list.items_ = items;
        list.capacity_ = capacity;
    }
    child->parentNode_ = this;
    // NextSibling relies on this index, so a child must only be attached through this path, or
    // through the reader, which sets it the same way.
    child->indexInParent_ = list.count_;
    list.items_[list.count_++] = child;
}

TvekXMLNode2* TvekXMLNode2::addChildByName(std::string name) {
    TvekXMLNode2* child = store_->newNode();
    child->setName(std::move(name));
    appendChild(child);
    return child;
}

TvekXMLNode2* TvekXMLNode2::FirstChild() const noexcept {
    return childNodes_.count_ == 0 ? nullptr : childNodes_.items_[0];
}

TvekXMLNode2* TvekXMLNode2::NextSibling() const noexcept {
    if (parentNode_ == nullptr) {
        return nullptr;
    }
    const TvekXMLNodeList2<TvekXMLNode2>& siblings = parentNode_->childNodes_;
    return indexInParent_ + 1 < siblings.count_ ? siblings.items_[indexInParent_ + 1] : nullptr;
}

TvekXMLNode2* TvekXMLNode2::findChildByName(std::string_view name, bool recursive) const {
    if (!recursive) {
        for (std::uint32_t i = 0; i < childNodes_.count_; ++i) {
            // Names are compared by content, because a name set through another store is a
            // different interned string.
            if (*childNodes_.items_[i]->name_ == name) {
                return childNodes_.items_[i];
            }
        }
        return nullptr;
    }
    // Depth first in document order with an explicit stack of (node, next child index).
    std::vector<std::pair<const TvekXMLNode2*, std::uint32_t>> stack{{this, 0}};
    while (!stack.empty()) {
        const TvekXMLNode2* node = stack.back().first;
        const std::uint32_t next = stack.back().second;
        if (next == node->childNodes_.count_) {
            stack.pop_back();
            continue;
        }
        ++stack.back().second;
        TvekXMLNode2* child = node->childNodes_.items_[next];
        if (*child->name_ == name) {
            return child;
        }
        if (child->childNodes_.count_ != 0) {
            stack.emplace_back(child, 0);
        }
    }
    return nullptr;
}

std::string TvekXMLNode2::namespaceURI() const {
    const std::string_view prefix = NameSpace();
    // For "a:b" the key is "xmlns:a"; for an unprefixed name it is "xmlns". The search starts at
    // this node and walks up through the parents, and the nearest declaration wins.
    const std::string key = prefix.empty() ? std::string("xmlns") : "xmlns:" + std::string(prefix);
    for (const TvekXMLNode2* node = this; node != nullptr; node = node->parentNode_) {
        const int index = node->findAttribute(key);
        if (index >= 0) {
            return std::string(node->attributeValueView(static_cast<std::uint32_t>(index)));
        }
    }
    return std::string();
}

void TvekXMLNode2::ClearNode() {
    // The node is reset to empty without freeing anything. Owned text or attribute entries stay in
    // the store's maps, but with the flags cleared they are no longer read.
    name_ = &detail::emptyString();
    textOffset_ = 0;
    textLength_ = 0;
    isCDATA_ = false;
    ownsText_ = false;
    childNodes_ = TvekXMLNodeList2<TvekXMLNode2>();
    attributeSlices_ = nullptr;
    ownsAttributes_ = false;
}

}  // namespace tarvelo
