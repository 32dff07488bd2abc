// Storage behind one element tree: the nodes, their child arrays and attribute slices, the
// interned element names, and the few strings that callers set or ask for by reference.
//
// A document owns one store and reuses it for every load; a detached TvekXMLNode2 owns a
// store of its own. Nodes never free anything of their own: the store frees all of it in one
// flat pass, so trees of any depth are released without recursion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "xml/vekXMLParser2.h"

namespace tarvelo::detail {

// The empty string that unnamed nodes point at.
const std::string& emptyString() noexcept;

// Whether the size bytes at a and b are equal; short names are compared in place with
// overlapping word loads that stay inside both ranges.
inline bool equalBytes(const char* a, const char* b, std::size_t size) noexcept {
    if (size >= 8 && size <= 16) {
        std::uint64_t a0, b0, a1, b1;
        std::memcpy(&a0, a, 8);
        std::memcpy(&b0, b, 8);
        std::memcpy(&a1, a + size - 8, 8);
        std::memcpy(&b1, b + size - 8, 8);
        return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    }
    if (size >= 4 && size < 8) {
        std::uint32_t a0, b0, a1, b1;
        std::memcpy(&a0, a, 4);
        std::memcpy(&b0, b, 4);
        std::memcpy(&a1, a + size - 4, 4);
        std::memcpy(&b1, b + size - 4, 4);
        return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    }
    if (size < 4) {
        for (std::size_t i = 0; i < size; ++i) {
            if (a[i] != b[i]) {
                return false;
            }
        }
        return true;
    }
    return std::memcmp(a, b, size) == 0;
}

// Bump allocator for trivially destructible arrays (child pointers, attribute slices).
// clear() keeps the blocks that the last fill used, so reloading a document of similar size
// reuses memory that is already mapped instead of faulting in fresh pages.
class Arena {
public:
    template <class T>
    T* allocateArray(std::size_t count) {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        const std::size_t bytes = count * sizeof(T);
        // Fast path: the current block has room and the next byte is aligned for T.
        if (bytes != 0 && bytes <= left_ &&
            reinterpret_cast<std::uintptr_t>(next_) % alignof(T) == 0) {
            std::byte* result = next_;
            next_ += bytes;
            left_ -= bytes;
            return reinterpret_cast<T*>(result);
        }
        return static_cast<T*>(allocate(bytes, alignof(T)));
    }
    void clear() noexcept;

    // Blocks start small (small documents stay small) and double up to the largest size.
    static constexpr std::size_t kFirstBlockSize = 4096;
    static constexpr std::size_t kLargestBlockSize = 1 << 20;

private:
    struct Block {
        std::unique_ptr<std::byte[]> memory;
        std::size_t size;
    };
    void* allocate(std::size_t bytes, std::size_t alignment);

    std::vector<Block> blocks_;
    std::size_t current_ = 0;  // index of the block in use, when next_ is set
    std::byte* next_ = nullptr;
    std::size_t left_ = 0;
    std::vector<std::unique_ptr<std::byte[]>> large_;  // arrays too big for a block
};

// Interned element names: equal names share one std::string, so a node holds a pointer.
class NamePool {
public:
    NamePool();
    const std::string* intern(std::string_view name) {
        if (name.empty()) {
            return &emptyString();
        }
        CacheEntry& entry = cache_[cacheIndex(name)];
        const std::uint64_t prefix = prefixOf(name);
        if (entry.name == nullptr || entry.size != name.size() || entry.prefix != prefix ||
            (name.size() > 8 &&
             !equalBytes(entry.name->data() + 8, name.data() + 8, name.size() - 8))) {
            entry = CacheEntry{internSlow(name), name.size(), prefix};
        }
        return entry.name;
    }
    void clear();

private:
    struct Slot {
        std::uint64_t hash;
        const std::string* name;
    };
    void grow();
    const std::string* internSlow(std::string_view name);
    static std::size_t cacheIndex(std::string_view name) noexcept {
        const std::size_t mixed = name.size() * 0x9E3779B1u ^
                                  static_cast<unsigned char>(name.front()) * 0x85EBCA77u ^
                                  static_cast<unsigned char>(name.back()) * 0xC2B2AE3Du ^
                                  static_cast<unsigned char>(name[name.size() / 2]) * 0x27D4EB2Fu;
        return (mixed ^ (mixed >> 15)) % kCacheSize;
    }

    // The first (up to) eight bytes of a name, zero-padded.
    static std::uint64_t prefixOf(std::string_view name) noexcept {
        std::uint64_t prefix = 0;
        if (name.size() >= 8) {
            std::memcpy(&prefix, name.data(), 8);
        } else {
            for (std::size_t i = 0; i < name.size(); ++i) {
                prefix |= static_cast<std::uint64_t>(static_cast<unsigned char>(name[i]))
                          << (8 * i);
            }
        }
        return prefix;
    }

    // Documents use few distinct names: a direct-mapped cache answers most lookups from its
    // entry alone (size and first bytes), before any hashing.
    struct CacheEntry {
        const std::string* name;
        std::size_t size;
        std::uint64_t prefix;
    };
    static constexpr std::size_t kCacheSize = 256;
    CacheEntry cache_[kCacheSize] = {};
    std::deque<std::string> names_;
    std::vector<Slot> slots_;  // open addressing, power-of-two size, at most half full
};

// Attributes that a caller changed or asked for as objects: owned TvekXMLAttribute2 items.
struct OwnedAttributes {
    TvekXMLNodeList2<TvekXMLAttribute2> list;
    std::vector<std::unique_ptr<TvekXMLAttribute2>> items;
    std::vector<TvekXMLAttribute2*> pointers;

    void append(std::string name, std::string value);
};

class NodeStore {
public:
    explicit NodeStore(const std::string* source) noexcept : source_(source) {}
    NodeStore(const NodeStore&) = delete;
    NodeStore& operator=(const NodeStore&) = delete;
    ~NodeStore();

    // A new empty node that belongs to this store.
    TvekXMLNode2* newNode() {
        if (nodeBlocks_.empty() || nodesInBlock_ == nodeBlocks_[currentBlock_].capacity) {
            nextNodeBlock();
        }
        NodeSlot* slot = &nodeBlocks_[currentBlock_].slots[nodesInBlock_++];
        return new (slot->bytes) TvekXMLNode2(this, emptyName_);
    }
    // Destroys every node and everything else held; the store is then as new.
    void clear() noexcept;

    const char* source() const noexcept { return source_ ? source_->data() : nullptr; }
    Arena& arena() noexcept { return arena_; }
    NamePool& names() noexcept { return names_; }

    std::string& ownedText(const TvekXMLNode2* node) { return texts_[node]; }
    void dropOwnedText(const TvekXMLNode2* node) { texts_.erase(node); }
    OwnedAttributes& ownedAttributes(const TvekXMLNode2* node) { return attributes_[node]; }
    void dropOwnedAttributes(const TvekXMLNode2* node) { attributes_.erase(node); }

    // The document this store belongs to, and its declaration node (none for detached trees).
    TvekXMLParser2* document = nullptr;
    const TvekXMLNode2* declaration = nullptr;

private:
    // Node blocks grow like the arena's, from kFirstNodeBlock to kLargestNodeBlock nodes,
    // and are kept by clear() as far as the last fill used them.
    static constexpr std::size_t kFirstNodeBlock = 32;
    static constexpr std::size_t kLargestNodeBlock = 4096;
    struct alignas(TvekXMLNode2) NodeSlot {
        std::byte bytes[sizeof(TvekXMLNode2)];
    };
    struct NodeBlock {
        std::unique_ptr<NodeSlot[]> slots;
        std::size_t capacity;
    };

    void nextNodeBlock();

    const std::string* source_;
    const std::string* emptyName_ = &emptyString();
    std::vector<NodeBlock> nodeBlocks_;
    std::size_t currentBlock_ = 0;  // index of the block in use, when nodeBlocks_ is not empty
    std::size_t nodesInBlock_ = 0;  // nodes taken from the current block
    Arena arena_;
    NamePool names_;
    std::unordered_map<const TvekXMLNode2*, std::string> texts_;
    std::unordered_map<const TvekXMLNode2*, OwnedAttributes> attributes_;
};

}  // namespace tarvelo::detail
