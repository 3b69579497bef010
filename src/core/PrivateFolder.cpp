/*
 * Creates a uniquely named folder under the system temporary directory when constructed and
 * deletes it with all its contents when destroyed; on any failure the path stays empty.
 */
#include "core/PrivateFolder.h"

#include <cstdlib>
#include <filesystem>

namespace ravik {

PrivateFolder::PrivateFolder(const std::string& prefix)
{
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec)
        return;
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the six X characters in place, so pattern then names the created folder.
    if (mkdtemp(pattern.data()))
        m_path = pattern + "/";
}

PrivateFolder::~PrivateFolder()
{
    std::error_code ec;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ec);
}

} // namespace ravik
