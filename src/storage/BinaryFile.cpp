#include "storage/BinaryFile.h"

#include <algorithm>
#include <filesystem>
#include <exception>
#include <fstream>
#include <iterator>
#include <system_error>

namespace ravik {

std::optional<std::vector<std::uint8_t>> readFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        return std::nullopt;
    // A folder opens as a stream whose first read throws: a file that cannot be read, not a
    // failure for the caller to catch.
    try {
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad())
            return std::nullopt;
        return bytes;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool replaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    // Write beside the file and rename over it, so a failure half-way never leaves a truncated
    // file where the old one was.
    const std::string temporary = path + ".tmp";
    std::error_code ec;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out.is_open())
            return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (out.fail()) {
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

bool replaceFileStart(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::error_code ec;
    std::vector<std::uint8_t> content;
    if (std::filesystem::exists(path, ec)) {
        auto old = readFileBytes(path);
        if (!old)
            return false;
        content = std::move(*old);
    }
    if (content.size() < bytes.size())
        content.resize(bytes.size());
    std::copy(bytes.begin(), bytes.end(), content.begin());
    return replaceFile(path, content);
}

bool writeFileAt(const std::string& path, std::uint64_t offset, const std::vector<std::uint8_t>& bytes)
{
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    // in|out opens an existing file without truncating it; a new file needs plain out.
    std::fstream file(path, exists ? std::ios::binary | std::ios::in | std::ios::out
                                   : std::ios::binary | std::ios::out);
    if (!file.is_open())
        return false;
    file.seekp(static_cast<std::streamoff>(offset));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    return !file.fail();
}

} // namespace ravik
