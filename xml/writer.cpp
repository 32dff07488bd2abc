// The writer: renders the document as indented text with CR LF line ends.
//
// Two passes over the tree with an explicit stack: the first adds up the exact length (and
// refuses a text longer than 2^31-1 bytes before allocating anything), the second fills one
// buffer of that length.
#include <cstring>
#include <limits>
#include <vector>

#include "xml/node_store.h"
#include "xml/vekXMLParser2.h"

namespace tarvelo::detail {

// Renders a TvekXMLParser2 through a sink in two passes: SizeSink measures, then CopySink writes.
// Both passes call the same renderAll, so they emit the same pieces in the same order.
class Writer {
public:
    explicit Writer(const TvekXMLParser2& document) : document_(document) {}

    // The declaration's version and encoding fall back to "1.0" and "ISO-8859-1" when empty. The
    // sizing pass runs first, so a text that is too long throws before the string is allocated.
    // CopySink then fills exactly sizer.size bytes.
    std::string render() const {
        const std::string version = nonEmptyOr(document_.declaration_.attribute("version"), "1.0");
        const std::string encoding =
            nonEmptyOr(document_.declaration_.attribute("encoding"), "ISO-8859-1");
        SizeSink sizer;
        renderAll(sizer, version, encoding);
        std::string text(sizer.size, '\0');
        CopySink copier{text.data()};
        renderAll(copier, version, encoding);
        return text;
    }

private:
    static constexpr std::uint64_t kMaxLength = std::numeric_limits<std::int32_t>::max();

    // Only counts bytes. Counting in 64 bits lets the total pass kMaxLength without wrapping, so
    // check can see it.
    struct SizeSink {
        std::uint64_t size = 0;
        void put(std::string_view piece) noexcept { size += piece.size(); }
        void blanks(std::size_t count) noexcept { size += count; }
        void check() const {
            if (size > kMaxLength) {
                throw EXMLError(
                    "The XML text is too long to render: it would pass 2147483647 bytes");
            }
        }
    };
    // Writes through a raw pointer with no bounds check. It relies on the buffer having the exact
    // length that SizeSink counted for the same pieces.
    struct CopySink {
        char* next;
        void put(std::string_view piece) noexcept {
            if (!piece.empty()) {  // an empty view may carry a null pointer
                std::memcpy(next, piece.data(), piece.size());
                next += piece.size();
            }
        }
        void blanks(std::size_t count) noexcept {
            std::memset(next, ' ', count);
            next += count;
        }
        void check() const noexcept {}
    };

    static std::string nonEmptyOr(std::string value, const char* fallback) {
        return value.empty() ? std::string(fallback) : value;
    }

    template <class Sink>
    void renderAll(Sink& sink, std::string_view version, std::string_view encoding) const {
        sink.put("<?xml version='");
        sink.put(version);
        sink.put("' encoding='");
        sink.put(encoding);
        sink.put("' ?>\r\n");
        // Each frame is an element whose start tag is written, with the next child to write.
        std::vector<std::pair<const TvekXMLNode2*, std::uint32_t>> stack;
        // A root with no children and no text is written whole as "<name/>", and no frame is
        // pushed. The loop then ends at once.
        if (openElement(sink, document_, 0)) {
            stack.emplace_back(&document_, 0);
        }
        while (!stack.empty()) {
            const TvekXMLNode2* node = stack.back().first;
            const std::uint32_t next = stack.back().second;
            const std::size_t depth = stack.size() - 1;
            // Every child of this node is done, so its end tag goes on a new line at the frame's
            // depth. For example, a frame at depth 1 writes CR LF, two spaces, then "</name>".
            if (next == node->childNodes_.count_) {
                sink.put("\r\n");
                sink.blanks(2 * depth);
                sink.put("</");
                sink.put(*node->name_);
                sink.put(">");
                stack.pop_back();
                continue;
            }
            // Advances the parent's counter before the child is pushed. Afterwards the
            // emplace_back may reallocate the vector, and stack.back() will refer to the child.
            ++stack.back().second;
            const TvekXMLNode2* child = node->childNodes_.items_[next];
            sink.put("\r\n");
            if (openElement(sink, *child, depth + 1)) {
                stack.emplace_back(child, 0);
            }
            // Checking after each child stops the sizing pass as soon as the limit is passed,
            // instead of walking the rest of a huge tree.
            sink.check();
        }
        sink.check();
    }

    // Writes an element without children whole, or the start of one with children (then
    // returns true: the children and the end tag follow).
    template <class Sink>
    bool openElement(Sink& sink, const TvekXMLNode2& node, std::size_t depth) const {
        sink.blanks(2 * depth);
        sink.put("<");
        sink.put(*node.name_);
        putAttributes(sink, node);
        const std::string_view text = node.textView();
        const bool hasChildren = node.childNodes_.count_ != 0;
        // A CDATA node always gets a start tag and a CDATA section, even with empty text, so it is
        // never self-closed.
        if (node.isCDATA_) {
            sink.put("><![CDATA[");
            sink.put(text);
            sink.put("]]>");
        } else if (hasChildren || !text.empty()) {
            sink.put(">");
            sink.put(text);
        }
        // The text stays open here; renderAll writes the children and the end tag.
        if (hasChildren) {
            return true;
        }
        if (text.empty() && !node.isCDATA_) {
            sink.put("/>");
        } else {
            sink.put("</");
            sink.put(*node.name_);
            sink.put(">");
        }
        return false;
    }

    // Adds the space, '=' and two quote characters. For example, name "id" and value "7" give "
    // id='7'", which is 2 + 1 + 4 = 7 bytes.
    static void putAttribute(SizeSink& sink, std::string_view name, std::string_view value) {
        sink.size += name.size() + value.size() + 4;  // the quotes do not change the length
    }
    static void putAttribute(CopySink& sink, std::string_view name, std::string_view value) {
        // A value that contains an apostrophe is wrapped in double quotes instead. Either choice
        // adds two bytes, which is why SizeSink can ignore it.
        const bool hasApostrophe = value.find('\'') != std::string_view::npos;
        sink.put(" ");
        sink.put(name);
        sink.put(hasApostrophe ? "=\"" : "='");
        sink.put(value);
        sink.put(hasApostrophe ? "\"" : "'");
    }

    template <class Sink>
    void putAttributes(Sink& sink, const TvekXMLNode2& node) const {
        // Attributes come either from the store, for a node that owns them, or as slices of the
        // document's source text located by offset and length.
        if (node.ownsAttributes_) {
            for (const TvekXMLAttribute2* attribute :
                 node.store_->ownedAttributes(&node).pointers) {
                putAttribute(sink, attribute->name, attribute->value);
            }
            return;
        }
        const std::string_view source = document_.sourceText_;
        for (std::uint32_t i = 0; i < node.attributeSliceCount(); ++i) {
            const AttributeSlice& slice = node.attributeSlices_[i];
            putAttribute(sink, source.substr(slice.nameOffset, slice.nameLength),
                         source.substr(slice.valueOffset, slice.valueLength));
        }
    }

    const TvekXMLParser2& document_;
};

}  // namespace tarvelo::detail

namespace tarvelo {

// Each call builds a fresh Writer, so nothing carries over between renders.
std::string TvekXMLParser2::xmlText() const {
    return detail::Writer(*this).render();
}

}  // namespace tarvelo
