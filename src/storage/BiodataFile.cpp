/*
 * Converts the UTF-8 log text to Windows-1252 bytes and hands them to replaceFile, which swaps in
 * the whole file.
 */
#include "storage/BiodataFile.h"

#include "core/Win1252.h"
#include "storage/BinaryFile.h"

namespace ravik {

bool writeBiodataFile(const std::string& path, const std::string& text)
{
    const std::string bytes = utf8ToWin1252(text);
    return replaceFile(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

} // namespace ravik
