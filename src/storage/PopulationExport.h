#pragma once

#include <string>

#include "model/ModelState.h"

namespace ravik {

/// The population export ("Spara demografisk data"): the age structure of the simulated
/// population with the losses and the harvest by age, one line per age 0 to 19 (age 20 is not
/// written), ten values each followed by ";", under a fixed header. Windows-1252, CR LF.
inline constexpr const char* PopulationExportHeader =
    "Hondjur sommar;Tjur sommar;Döda honjur sommar;Döda tjurar sommar;Honjur fällda;Tjur fällda;"
    "Hondjur efter jakt;Tjur efter jakt;Döda Honjur vinter;Döda tjurar vinter";
inline constexpr int PopulationExportAges = 20;

/// The file's text (UTF-8, CR LF line ends); values in the export format with `separator`.
std::string PopulationExportText(const ModelState& model, char separator);

/// `savetofile`: writes the export to `path` in Windows-1252, replacing any file of that name
/// only once the whole new file is written. Returns false when it could not be written.
bool savetofile(const std::string& path, const ModelState& model, char separator);

} // namespace ravik
