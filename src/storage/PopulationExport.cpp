/*
 * Formats the model's per-age summer, harvest and winter figures as semicolon-terminated lines
 * under the header, and saves them as Windows-1252 through replaceFile.
 */
#include "storage/PopulationExport.h"

#include "core/NumberFormat.h"
#include "core/Win1252.h"
#include "storage/BinaryFile.h"

namespace ravik {

std::string PopulationExportText(const ModelState& m, char separator)
{
    std::string text = PopulationExportHeader;
    text += "\r\n";
    for (int a = 0; a < PopulationExportAges; ++a) {
        // Survivors are found by subtracting each season's deaths from its count: for example, 10
        // summer females with 2 summer deaths give 8 in the first column.
        const double values[] = {
            m.SummerFemales[a] - m.SummerDeathsFemales[a],
            m.SummerMales[a] - m.SummerDeathsMales[a],
            m.SummerDeathsFemales[a],
            m.SummerDeathsMales[a],
            m.HarvestFemalesByAge[a],
            m.HarvestMalesByAge[a],
            m.WinterFemales[a] - m.WinterDeathsFemales[a],
            m.WinterMales[a] - m.WinterDeathsMales[a],
            m.WinterDeathsFemales[a],
            m.WinterDeathsMales[a],
        };
        for (double v : values) {
            text += ExportNumber(v, separator);
            // Every value, the last included, is followed by ';', so each line ends ";\r\n".
            text += ';';
        }
        text += "\r\n";
    }
    return text;
}

bool savetofile(const std::string& path, const ModelState& model, char separator)
{
    const std::string bytes = utf8ToWin1252(PopulationExportText(model, separator));
    return replaceFile(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

} // namespace ravik
