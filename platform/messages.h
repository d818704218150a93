// The prefixes of status messages, spelled once for every layer: "Info:" or
// "Error:" and eight blanks. (A few messages use four blanks; they spell their
// prefix out.) No Qt.
#pragma once

#include <string>
#include <string_view>

namespace tulvarine::platform {

inline constexpr std::string_view kInfoPrefix = "Info:        ";
inline constexpr std::string_view kErrorPrefix = "Error:        ";

inline std::string InfoMessage(std::string_view text) { return std::string(kInfoPrefix).append(text); }
inline std::string ErrorMessage(std::string_view text) { return std::string(kErrorPrefix).append(text); }

}  // namespace tulvarine::platform
