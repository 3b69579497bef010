#pragma once

#include <cstddef>

#include "core/Host.h"
#include "hunt/HuntState.h"
#include "model/ModelState.h"
#include "storage/Paths.h"

namespace ravik {

/// "Data.vrd": a snapshot of the age-class arrays and mortality settings in the working folder,
/// ending in a fixed 20-byte signature. It is written for other tools and never read back.
constexpr std::size_t DataFileSize = 3356;
constexpr std::size_t DataFileSignatureOffset = 3336;

/// Writes "Data.vrd" into paths.Appdata, replacing any old file. Returns false without touching
/// the file when the female summer population sums to zero or less. When the file cannot be
/// written false is returned and the user is told, unless `failureReported` says it was done
/// before; it is set then, so the message comes once per session however often the file is
/// written. The session goes on, since nothing depends on the file.
bool WriteDataFile(const TPaths& paths, const ModelState& model, const HuntState& hunt, Host& host,
                   bool& failureReported);

} // namespace ravik
