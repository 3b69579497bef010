#pragma once

#include <string>

namespace ravik {

/// A private temporary folder (mkdtemp under the system's temporary directory) for work that
/// writes files side by side with other threads: a worker's season stores. Removed with all it
/// holds when the object ends. `path()` ends with a slash, or is empty when none could be made.
class PrivateFolder
{
public:
    explicit PrivateFolder(const std::string& prefix);
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace ravik
