// TvekXMLParser2: creation, and loading a file or a text into the tree.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "xml/node_store.h"
#include "xml/vekXMLParser2.h"

namespace tarvelo {

namespace {
// Deleter for unique_ptr, so the file is closed on every throw path out of readFileText.
struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

[[noreturn]] void throwReadError(const std::string& fileName, const std::string& reason) {
    throw EXMLError("Cannot read file \"" + fileName + "\": " + reason);
}

[[noreturn]] void throwTooLarge(std::size_t size) {
    throw EXMLError("The text is too large to read: " + std::to_string(size) + " bytes, at most " +
                    std::to_string(TvekXMLParser2::kMaxSourceSize) + " bytes are supported");
}

// The whole file as bytes; the empty string when no file of that name exists.
std::string readFileText(const std::string& fileName) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(fileName, error);
    // A missing file is checked first, so it reads as empty text instead of raising.
    if (status.type() == std::filesystem::file_type::not_found) {
        return std::string();
    }
    if (error) {
        throwReadError(fileName, error.message());
    }
    if (status.type() == std::filesystem::file_type::directory) {
        throwReadError(fileName, "it is a directory");
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fileName.c_str(), "rb"));
    if (!file) {
        throwReadError(fileName, std::strerror(errno));
    }
    std::string text;
    // When file_size fails, the size counts as unknown and the file is read only by the chunk loop
    // below.
    const std::uintmax_t expected = std::filesystem::file_size(fileName, error);
    if (!error && expected > TvekXMLParser2::kMaxSourceSize) {
        throwTooLarge(static_cast<std::size_t>(expected));
    }
    if (!error) {
        text.resize(static_cast<std::size_t>(expected));
        // Shrinks the text to the bytes fread returned, for a file shorter than its reported size.
        text.resize(std::fread(text.data(), 1, text.size(), file.get()));
    }
    // Read on until the end, for files whose size was unknown or has grown.
    char chunk[65536];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        text.append(chunk, got);
        // The limit is checked after each chunk, so a growing file can pass kMaxSourceSize by at
        // most one chunk before the throw.
        if (text.size() > TvekXMLParser2::kMaxSourceSize) {
            throwTooLarge(text.size());
        }
        // A short read means end of file or a read error; ferror below tells the two apart.
        if (got < sizeof chunk) {
            break;
        }
    }
    if (std::ferror(file.get())) {
        throwReadError(fileName, std::strerror(errno));
    }
    return text;
}
}  // namespace

// The base node gets no store, and store_ is set in the body once documentStore_ exists; the
// store's document and declaration pointers are set there too.
TvekXMLParser2::TvekXMLParser2()
    : TvekXMLNode2(nullptr, &detail::emptyString()),
      documentStore_(std::make_unique<detail::NodeStore>(&sourceText_)),
      declaration_(documentStore_.get(), &detail::emptyString()) {
    store_ = documentStore_.get();
    store_->document = this;
    store_->declaration = &declaration_;
}

TvekXMLParser2::~TvekXMLParser2() = default;

void TvekXMLParser2::loadFromFile(const std::string& fileName) {
    loadFromText(readFileText(fileName));
}

void TvekXMLParser2::loadFromText(std::string text) {
    // The size is checked before the move, so an oversized text leaves sourceText_, the tree and
    // lastError_ unchanged.
    if (text.size() > kMaxSourceSize) {
        throwTooLarge(text.size());
    }
    sourceText_ = std::move(text);
    // If parseDocument throws, this assignment never happens, so lastError_ keeps the earlier
    // message.
    lastError_ = parseDocument();
}

void TvekXMLParser2::loadFromBytes(std::string_view bytes) {
    // Same size rule as loadFromText: a too-large input is refused before anything is copied or
    // parsed.
    if (bytes.size() > kMaxSourceSize) {
        throwTooLarge(bytes.size());
    }
    sourceText_.assign(bytes.data(), bytes.size());  // safe also for a view of sourceText_
    lastError_ = parseDocument();
}

}  // namespace tarvelo
