#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ravik {

/// Whole-file and positioned access to the program's binary files. None of these throw; they
/// report failure through their result.

/// The bytes of a file, or nothing when it does not exist or cannot be read.
std::optional<std::vector<std::uint8_t>> readFileBytes(const std::string& path);

/// Creates the file, replacing any old one, and writes `bytes` as its whole content. The old
/// file stays as it was when the new one cannot be written.
bool replaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

/// Writes `bytes` over the start of the file, keeping an existing file's length and the bytes
/// after them, or creates the file. Like replaceFile, the old file stays as it was when the
/// new content cannot be written whole.
bool replaceFileStart(const std::string& path, const std::vector<std::uint8_t>& bytes);

/// Writes `bytes` at `offset` of the file without truncating it, creating the file when it does
/// not exist. Bytes outside the written range are kept.
bool writeFileAt(const std::string& path, std::uint64_t offset, const std::vector<std::uint8_t>& bytes);

} // namespace ravik
