// tarvelo-cli xml FILE and tarvelo-cli tree FILE: the document as Tarvelo renders it, and
// its element tree.
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "cli/commands.h"
#include "xml/vekXMLParser2.h"

namespace tarvelo::cli {

namespace {

// One line per element, two blanks per level. The size is added up first: deep documents
// would need more indentation than memory can hold, and get a clear error instead.
std::string TreeText(const TvekXMLParser2& document) {
    // The cap is the largest signed 32-bit value, held as 64 bits so that adding one more line to
    // length can never wrap around before the test below.
    constexpr std::uint64_t kMaxLength = std::numeric_limits<std::int32_t>::max();
    std::uint64_t length = 0;
    // A preorder walk: each entry is a node with its depth, and the children are pushed last to
    // first so they pop in document order, e.g. children A, B are pushed B then A and A is written
    // first.
    std::vector<std::pair<const TvekXMLNode2*, int>> stack{{&document, 0}};
    while (!stack.empty()) {
        const auto [node, depth] = stack.back();
        stack.pop_back();
        // Each line costs 2 blanks per level, the name and a newline: the name "item" at depth 3
        // adds 6 + 4 + 1 = 11 bytes.
        length += 2 * static_cast<std::uint64_t>(depth) + node->name().size() + 1;
        // The test follows every addition, so an oversized tree throws here before the second walk
        // allocates anything.
        if (length > kMaxLength) {
            throw std::runtime_error("the tree is too long to write: it would pass " +
                                     std::to_string(kMaxLength) + " bytes");
        }
        const auto& children = node->childNodes();
        for (int i = children.Count() - 1; i >= 0; --i) {
            stack.emplace_back(children[i], depth + 1);
        }
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(length));
    // The first walk leaves the stack empty, so it is reused for a second walk in the same order,
    // and the text never grows past the reserved size.
    stack.emplace_back(&document, 0);
    while (!stack.empty()) {
        const auto [node, depth] = stack.back();
        stack.pop_back();
        text.append(static_cast<std::size_t>(2 * depth), ' ');
        text += node->name();
        text += '\n';
        const auto& children = node->childNodes();
        for (int i = children.Count() - 1; i >= 0; --i) {
            stack.emplace_back(children[i], depth + 1);
        }
    }
    return text;
}

}  // namespace

int RunXml(const Args& args, std::ostream& out, std::ostream& err) {
    auto document = std::make_unique<TvekXMLParser2>();
    if (const int code = LoadDocument("xml", "FILE", args, *document, err)) {
        return code;
    }
    // The rendered text is written even when the reader stopped at a syntax error; SyntaxResult
    // then turns that into exit code 4, after the output.
    std::string text;
    try {
        text = document->xmlText();
    } catch (const std::exception& e) {
        err << "tarvelo-cli: " << args.front() << ": " << e.what() << "\n";
        return 3;
    }
    // Writing with an explicit size sends the bytes unchanged, including any NUL inside the text.
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    return SyntaxResult(*document, err);
}

// Same sequence as RunXml: load, build the whole text (a too-deep tree gives 3), write it, then
// report any syntax error.
int RunTree(const Args& args, std::ostream& out, std::ostream& err) {
    auto document = std::make_unique<TvekXMLParser2>();
    if (const int code = LoadDocument("tree", "FILE", args, *document, err)) {
        return code;
    }
    std::string text;
    try {
        text = TreeText(*document);
    } catch (const std::exception& e) {
        err << "tarvelo-cli: " << args.front() << ": " << e.what() << "\n";
        return 3;
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    return SyntaxResult(*document, err);
}

}  // namespace tarvelo::cli
