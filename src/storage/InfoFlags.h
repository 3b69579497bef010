#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "storage/Paths.h"

namespace ravik {

/// One show flag per guidance message: 1 = show, 0 = "Visa inte igen" was ticked.
constexpr std::size_t InfoFlagCount = 51;
using InfoFlags = std::array<std::uint8_t, InfoFlagCount>;

/// The flags of a first start: messages 0 to 49 shown; flag 50 is 0 and used by no message.
InfoFlags defaultInfoFlags();

/// Reads "Info.vrx" of the working folder over the default flags. A missing file gives the
/// defaults; a file shorter than 51 bytes supplies the flags it has and the rest keep their
/// defaults.
InfoFlags LoadInfoFlags(const TPaths& paths);

/// Writes the 51 flags at the start of "Info.vrx" of the working folder, creating the file
/// when missing and keeping anything an existing file holds beyond them. True on success.
bool SaveInfoFlags(const TPaths& paths, const InfoFlags& flags);

} // namespace ravik
