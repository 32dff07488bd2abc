#include "util/mylib.h"

#include <chrono>
#include <filesystem>
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace tarvelo {

void SplitAt(std::string& text, char separator, std::string& head) {
    const std::size_t p = text.find(separator);
    if (p == std::string::npos) {
        head = std::move(text);
        text.clear();
        return;
    }
    head = text.substr(0, p);
    text.erase(0, p + 1);
}

void ReplaceAll(std::string& text, std::string_view pattern, std::string_view replacement) {
    if (pattern.empty() || replacement.find(pattern) != std::string_view::npos) {
        return;
    }
    // The pattern is not in the replacement, so no occurrence can start inside an inserted
    // replacement's interior... but one can straddle its end. Searching on from the start of
    // the inserted text finds the same first occurrence as a search from the very start,
    // since everything before it was already free of the pattern.
    std::size_t from = 0;
    while (true) {
        const std::size_t p = text.find(pattern, from);
        if (p == std::string::npos) {
            return;
        }
        text.replace(p, pattern.size(), replacement);
        from = p >= pattern.size() ? p - pattern.size() + 1 : 0;
    }
}

std::string ReplacedAll(std::string text, std::string_view pattern, std::string_view replacement) {
    ReplaceAll(text, pattern, replacement);
    return text;
}

std::string_view TrimControl(std::string_view text) noexcept {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) {
        ++begin;
    }
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) {
        --end;
    }
    return text.substr(begin, end - begin);
}

namespace {

std::locale UserLocale() {
    try {
        return std::locale("");
    } catch (const std::runtime_error&) {
        return std::locale::classic();
    }
}

}  // namespace

std::string FormatDateTimeC(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    std::ostringstream out;
    out.imbue(UserLocale());
    out << std::put_time(&local, "%x");
    if (local.tm_hour != 0 || local.tm_min != 0 || local.tm_sec != 0) {
        out << ' ' << std::put_time(&local, "%X");
    }
    return out.str();
}

std::time_t FileDateTime(const std::string& path) {
    std::error_code error;
    const auto fileTime = std::filesystem::last_write_time(path, error);
    if (error) {
        throw std::runtime_error("Cannot read the date of file \"" + path + "\": " +
                                 error.message());
    }
    const auto systemTime = std::chrono::file_clock::to_sys(fileTime);
    std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::seconds>(systemTime));
    seconds -= ((seconds % 2) + 2) % 2;  // two-second resolution, rounded down
    return seconds;
}

std::string FileDateC(const std::string& path) { return FormatDateTimeC(FileDateTime(path)); }

}  // namespace tarvelo
