// The node store: arena, name pool and the flat release of a whole tree.
#include "xml/node_store.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace tarvelo::detail {

namespace {

std::uint64_t hashName(std::string_view name) noexcept {
    // Eight bytes at a time: element names are short and this runs once per element.
    std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ name.size();
    const char* data = name.data();
    std::size_t left = name.size();
    while (left > 0) {
        std::uint64_t word = 0;
        const std::size_t take = left < 8 ? left : 8;
        std::memcpy(&word, data, take);
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
        hash ^= hash >> 32;
        data += take;
        left -= take;
    }
    return hash;
}
}  // namespace

const std::string& emptyString() noexcept {
    static const std::string empty;
    return empty;
}

// ---- Arena ----

void* Arena::allocate(std::size_t bytes, std::size_t alignment) {
    if (bytes == 0) {
        return nullptr;
    }
    if (bytes + alignment > kLargestBlockSize / 4) {
        // A large array gets memory of its own; the current block keeps its free space.
        large_.push_back(std::make_unique_for_overwrite<std::byte[]>(bytes + alignment));
        std::byte* memory = large_.back().get();
        return memory +
               (alignment - reinterpret_cast<std::uintptr_t>(memory) % alignment) % alignment;
    }
    std::size_t padding =
        (alignment - reinterpret_cast<std::uintptr_t>(next_) % alignment) % alignment;
    while (next_ == nullptr || padding + bytes > left_) {
        const std::size_t index = next_ == nullptr ? 0 : current_ + 1;
        if (index == blocks_.size()) {
            std::size_t size = blocks_.empty()
                                   ? kFirstBlockSize
                                   : std::min(blocks_.back().size * 2, kLargestBlockSize);
            while (size < bytes + alignment) {
                size *= 2;
            }
            blocks_.push_back(Block{std::make_unique_for_overwrite<std::byte[]>(size), size});
        }
        current_ = index;
        next_ = blocks_[index].memory.get();
        left_ = blocks_[index].size;
        padding = (alignment - reinterpret_cast<std::uintptr_t>(next_) % alignment) % alignment;
    }
    std::byte* result = next_ + padding;
    next_ = result + bytes;
    left_ -= padding + bytes;
    return result;
}

void Arena::clear() noexcept {
    // Keep the blocks the last fill used; free the ones it did not reach.
    blocks_.resize(next_ == nullptr ? 0 : current_ + 1);
    large_.clear();
    current_ = 0;
    next_ = nullptr;
    left_ = 0;
}

// ---- NamePool ----

NamePool::NamePool() {
    clear();
}

void NamePool::clear() {
    std::fill(std::begin(cache_), std::end(cache_), CacheEntry{nullptr, 0, 0});
    names_.clear();
    slots_.assign(64, Slot{0, nullptr});
}

const std::string* NamePool::internSlow(std::string_view name) {
    const std::uint64_t hash = hashName(name);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.name == nullptr) {
            names_.emplace_back(name);
            slot = Slot{hash, &names_.back()};
            const std::string* result = slot.name;
            if (names_.size() * 2 > slots_.size()) {
                grow();
            }
            return result;
        }
        if (slot.hash == hash && *slot.name == name) {
            return slot.name;
        }
    }
}

void NamePool::grow() {
    std::vector<Slot> old(slots_.size() * 2, Slot{0, nullptr});
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.name != nullptr) {
            std::size_t i = slot.hash & mask;
            while (slots_[i].name != nullptr) {
                i = (i + 1) & mask;
            }
            slots_[i] = slot;
        }
    }
}

// ---- OwnedAttributes ----

void OwnedAttributes::append(std::string name, std::string value) {
    auto item = std::make_unique<TvekXMLAttribute2>();
    item->name = std::move(name);
    item->value = std::move(value);
    pointers.push_back(item.get());
    items.push_back(std::move(item));
    list.items_ = pointers.data();
    list.count_ = static_cast<std::uint32_t>(pointers.size());
    list.capacity_ = list.count_;
}

// ---- NodeStore ----

NodeStore::~NodeStore() {
    clear();
}

void NodeStore::nextNodeBlock() {
    const std::size_t index = nodeBlocks_.empty() ? 0 : currentBlock_ + 1;
    if (index == nodeBlocks_.size()) {
        const std::size_t capacity =
            nodeBlocks_.empty() ? kFirstNodeBlock
                                : std::min(nodeBlocks_.back().capacity * 2, kLargestNodeBlock);
        nodeBlocks_.push_back(
            NodeBlock{std::make_unique_for_overwrite<NodeSlot[]>(capacity), capacity});
    }
    currentBlock_ = index;
    nodesInBlock_ = 0;
}

void NodeStore::clear() noexcept {
    // The nodes of a store hold nothing of their own (their strings, arrays and attributes
    // live here, and only a detached node owns a store), so their storage is reused or
    // released without running their destructors one by one. Blocks the last fill used are
    // kept for the next one.
    const bool used = !nodeBlocks_.empty() && (currentBlock_ > 0 || nodesInBlock_ > 0);
    nodeBlocks_.resize(used ? currentBlock_ + 1 : 0);
    currentBlock_ = 0;
    nodesInBlock_ = 0;
    arena_.clear();
    texts_.clear();
    attributes_.clear();
    names_.clear();
}

}  // namespace tarvelo::detail
