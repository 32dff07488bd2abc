// The frame of the unit generator: the order of the sections, the writer every byte passes
// through, the naming rules and the escaping of schema text.
#include "model/WriteUnit.h"

#include <stdexcept>

#include "model/uXSDobj.h"

namespace tarvelo {

// Drive letters count as separators too, so both "C:\s\a.xsd" and "C:a.xsd" give "a.xsd"; a path
// with none of the three characters is returned whole.
std::string_view FileNamePart(std::string_view path) noexcept {
    const std::size_t separator = path.find_last_of("\\:/");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::string_view SchemaBaseName(std::string_view path) noexcept {
    const std::string_view name = FileNamePart(path);
    // A name that is only an extension, such as ".xsd", gives an empty view.
    return name.substr(0, name.rfind('.'));  // npos keeps the whole name
}

std::string UnitFileName(std::string_view schemaFileName) {
    const std::string_view folder =
        schemaFileName.substr(0, schemaFileName.size() - FileNamePart(schemaFileName).size());
    std::string result(folder);
    result += 'u';
    result += SchemaBaseName(schemaFileName);
    result += ".pas";
    return result;
}

std::string PascalLiteralText(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        result += c;
        // Pascal writes an apostrophe inside a literal as two, so "it's" becomes "it''s".
        if (c == '\'') {
            result += '\'';
        }
    }
    return result;
}

std::string CommentText(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return result;
}

namespace unit {

namespace {
// The threshold is 65536 bytes. The buffer is handed on once it reaches this size, so it can
// exceed the threshold by the last appended text.
constexpr std::size_t kFlushSize = 1 << 16;
constexpr std::string_view kLineEnd = "\r\n";
}  // namespace

void UnitWriter::WritePiece(std::string_view text) {
    buffer_.append(text);
    FlushIfLarge();
}

void UnitWriter::WriteLine(std::string_view text) {
    buffer_.append(text);
    buffer_.append(kLineEnd);
    FlushIfLarge();
}

void UnitWriter::WriteLine(std::initializer_list<std::string_view> pieces) {
    for (const std::string_view piece : pieces) {
        buffer_.append(piece);
    }
    buffer_.append(kLineEnd);
    FlushIfLarge();
}

void UnitWriter::FlushIfLarge() {
    if (buffer_.size() >= kFlushSize) {
        Flush();
    }
}

void UnitWriter::Flush() {
    // The buffer is cleared even when the write fails, so after a caught exception no byte is
    // written twice. The stream state is checked only after the write.
    stream_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
    if (!stream_) {
        throw std::runtime_error("Cannot write the unit: the output stream failed");
    }
}

}  // namespace unit

void tClassDefs::WriteUnit(std::ostream& stream, std::time_t translationTime) {
    using namespace unit;
    UnitWriter w(stream);
    WriteHeader(w, *this, translationTime);
    // Classes are ordered before any per-class output. The interface loop runs to the end before
    // the implementation loop, because WriteClassPrivatePart turns ordinal-alias properties into
    // simple ones, and the constructors, the destructor and Save depend on that change.
    OrderClasses();
    // Skipping empty lists avoids a "type" or "const" header with nothing under it.
    if (OrdinalTypes().Count() > 0) {
        WriteOrdinalTypes(w, OrdinalTypes());
    }
    if (EnumConstants().Count() > 0) {
        WriteEnumConstants(w, EnumConstants());
    }
    for (int i = 0; i < Count(); ++i) {
        const tClassDef& c = ClassDef(i);
        WriteNameConstants(w, c);
        WriteClassPrivatePart(w, c, *this);
        WriteClassPublicPart(w, c);
    }
    WriteImplementationHead(w, *this);
    for (int i = 0; i < Count(); ++i) {
        const tClassDef& c = ClassDef(i);
        // Each class gets fresh markers. The default constructor sets listCreated and the loading
        // constructor reads it, so these two calls must stay in this order.
        ClassMarkers markers;
        WriteBanner(w, c);
        WriteDefaultConstructor(w, c, markers);
        WriteLoadingConstructor(w, c, markers);
        WriteDestructor(w, c);
        WriteSave(w, c);
    }
    WriteUnitEnd(w);
    // UnitWriter declares no destructor, so whatever remains below the flush threshold reaches the
    // stream only through this call.
    w.Flush();
}

}  // namespace tarvelo
