// Small string and date helpers shared by the schema reader, the class model and the
// generator.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace tarvelo {

// Splits text at the first separator: head gets what stands before it, text what follows.
// Without a separator head gets all of text and text becomes empty.
void SplitAt(std::string& text, char separator, std::string& head);

// Replaces every occurrence of pattern, searching from the start each time. Does nothing when
// pattern is empty or occurs in replacement (which would bring the pattern back).
void ReplaceAll(std::string& text, std::string_view pattern, std::string_view replacement);
std::string ReplacedAll(std::string text, std::string_view pattern, std::string_view replacement);

// Removes every byte of value 0..32 from both ends.
std::string_view TrimControl(std::string_view text) noexcept;

// The date-time format "c": the user's short date, then a blank and the long time unless the
// time is exactly 00:00:00, both from the user's locale (LC_TIME of the environment).
std::string FormatDateTimeC(std::time_t when);
// A file's last-write time, rounded down to two seconds (the resolution of the date the
// window shows). Throws std::runtime_error naming the path when the file has no date (missing).
std::time_t FileDateTime(const std::string& path);
// FileDateTime in the format "c", local time.
std::string FileDateC(const std::string& path);

}  // namespace tarvelo
