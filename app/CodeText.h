// The bytes behind the code view: what the view shows decoded, and what Save writes back
// unchanged. Shared by every realisation of the code view so they all keep the same bytes.
#pragma once

#include <string>
#include <string_view>

namespace tarvelo {

class TCodeText {
public:
    const std::string& Bytes() const noexcept { return bytes_; }
    bool IsEmpty() const noexcept { return bytes_.empty(); }

    // Each returns whether the text has changed.
    bool Clear();
    bool AppendLine(std::string_view line);  // always a change: a new last line
    bool Load(std::string bytes);            // lone CR and lone LF become CR LF

    // Writes the bytes to path through a temporary file in the same folder, so an existing
    // file is either replaced whole or left untouched. Throws std::runtime_error.
    void SaveToFile(const std::string& path) const;

private:
    std::string bytes_;
};

// The text with every lone CR and every lone LF made into CR LF.
std::string WithCrLfLineEnds(std::string_view text);
// True when every CR and every LF of text belong to a CR LF pair.
bool HasCrLfLineEndsOnly(std::string_view text) noexcept;

// Writes bytes to path whole or not at all (temporary file, then rename).
void SaveFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace tarvelo
