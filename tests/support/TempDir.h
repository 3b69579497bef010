#pragma once

#include <filesystem>
#include <string>

namespace ravik::test {

/// A fresh temporary folder, removed with everything in it when the object goes.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    /// The folder as the program's folder strings are kept: ending in '/'.
    std::string folder() const { return m_path.string() + "/"; }

private:
    std::filesystem::path m_path;
};

} // namespace ravik::test
