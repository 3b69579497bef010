/*
 * Keeps the guidance-message show flags in Info.vrx: loading lays the file's leading bytes over
 * the defaults, and saving writes all flags at offset 0.
 */
#include "storage/InfoFlags.h"

#include <algorithm>
#include <vector>

#include "storage/BinaryFile.h"

namespace ravik {

namespace {
const char* const InfoFileName = "Info.vrx";
}

InfoFlags defaultInfoFlags()
{
    InfoFlags flags{};
    // Filling stops one short of the end, so flag 50 keeps the zero from value-initialisation.
    std::fill(flags.begin(), flags.end() - 1, std::uint8_t{1});
    return flags;
}

InfoFlags LoadInfoFlags(const TPaths& paths)
{
    InfoFlags flags = defaultInfoFlags();
    if (auto bytes = readFileBytes(paths.Appdata + InfoFileName)) {
        const std::size_t n = std::min(bytes->size(), flags.size());
        std::copy_n(bytes->begin(), n, flags.begin());
    }
    return flags;
}

bool SaveInfoFlags(const TPaths& paths, const InfoFlags& flags)
{
    return writeFileAt(paths.Appdata + InfoFileName, 0, std::vector<std::uint8_t>(flags.begin(), flags.end()));
}

} // namespace ravik
