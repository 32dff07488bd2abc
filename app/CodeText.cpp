/*
 * Keeps the code view's bytes in CR LF form and writes them to disk through a temporary file
 * beside the target. Load and AppendLine normalise line ends with WithCrLfLineEnds. Load first
 * checks HasCrLfLineEndsOnly so text that is already in CR LF form is not rebuilt. Each mutator
 * reports whether the bytes changed. SaveToFile hands the bytes to SaveFileAtomically, which
 * creates an exclusive temporary, writes and closes it, then renames it over the target, and
 * removes the temporary on any failure.
 */
#include "app/CodeText.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace tarvelo {

std::string WithCrLfLineEnds(std::string_view text) {
    std::string result;
    // Reserves about 3% extra for lone CRs or LFs, each of which gains one byte; more growth
    // simply reallocates.
    result.reserve(text.size() + text.size() / 32);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A CR always emits CR LF and swallows a directly following LF, so "a\r\nb" stays as it is
        // and "a\rb" becomes "a\r\nb"; a CR at the very end still gets its LF.
        if (c == '\r') {
            result += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else if (c == '\n') {
            result += "\r\n";
        } else {
            result += c;
        }
    }
    return result;
}

bool HasCrLfLineEndsOnly(std::string_view text) noexcept {
    const auto crs = std::count(text.begin(), text.end(), '\r');
    const auto lfs = std::count(text.begin(), text.end(), '\n');
    // Equal counts are needed but not enough: "\n\r" has one of each. So every LF must also sit
    // right after a CR. With equal counts and every LF paired, no CR is left lone.
    if (crs != lfs) {
        return false;
    }
    for (std::size_t lf = text.find('\n'); lf != std::string_view::npos;
         lf = text.find('\n', lf + 1)) {
        if (lf == 0 || text[lf - 1] != '\r') {
            return false;
        }
    }
    return true;
}

bool TCodeText::Clear() {
    const bool changed = !bytes_.empty();
    bytes_.clear();
    return changed;
}

bool TCodeText::AppendLine(std::string_view line) {
    // The text is a list of lines, each ended by CR LF; a text loaded without a final line
    // end gets one before the new line.
    if (!bytes_.empty() && !bytes_.ends_with("\r\n")) {
        bytes_ += "\r\n";
    }
    bytes_ += WithCrLfLineEnds(line);
    bytes_ += "\r\n";
    return true;
}

bool TCodeText::Load(std::string bytes) {
    // Normalising before the comparison means it is made in CR LF form, so loading the same file
    // twice reports no change.
    if (!HasCrLfLineEndsOnly(bytes)) {
        bytes = WithCrLfLineEnds(bytes);
    }
    if (bytes == bytes_) {
        return false;
    }
    bytes_ = std::move(bytes);
    return true;
}

void TCodeText::SaveToFile(const std::string& path) const {
    SaveFileAtomically(path, bytes_);
}

namespace {

[[noreturn]] void ThrowFileError(const std::string& path, int error) {
    throw std::runtime_error("Cannot create file \"" + path + "\". " + std::strerror(error));
}

// Creates a new, not yet existing file next to path and returns its name.
std::FILE* CreateTemporaryBeside(const std::string& path, std::string& tempName) {
    // Tries path.~0.tmp through path.~99.tmp. The "x" mode makes fopen fail when the name exists,
    // so an existing file is never reused.
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName = path + ".~" + std::to_string(attempt) + ".tmp";
        if (std::FILE* file = std::fopen(tempName.c_str(), "wbx")) {
            return file;
        }
        // Any failure other than a taken name ends the search at once; 100 taken names end it with
        // EEXIST.
        if (errno != EEXIST) {
            ThrowFileError(path, errno);
        }
    }
    ThrowFileError(path, EEXIST);
}

}  // namespace

void SaveFileAtomically(const std::string& path, std::string_view bytes) {
    std::string tempName;
    std::FILE* file = CreateTemporaryBeside(path, tempName);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Each errno is captured right after its call, before later calls can overwrite it; a write
    // failure is reported in preference to a close failure.
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    const int closeError = errno;
    std::error_code ignored;
    if (!written || !closed) {
        // The temporary is removed with errors ignored, so the thrown message names the first
        // failure.
        std::filesystem::remove(tempName, ignored);
        ThrowFileError(path, !written ? writeError : closeError);
    }
    std::error_code renameError;
    // The target is touched only by this rename, after the new bytes are complete on disk.
    std::filesystem::rename(tempName, path, renameError);
    if (renameError) {
        std::filesystem::remove(tempName, ignored);
        throw std::runtime_error("Cannot create file \"" + path + "\". " + renameError.message());
    }
}

}  // namespace tarvelo
