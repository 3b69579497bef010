/*
 * Cuts a path after its last '/', so "a/b/c.omr" gives "a/b/".
 */
#include "app/files/FolderOf.h"

namespace ravik {

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace ravik
