/*
 * Keeps an area's population surveys as a text file. The two path helpers choose where it lives:
 * beside an area file, or in the user's data folder. WriteSurveyFile turns surveys and notes into
 * lines and replaces the file. ReadSurveyFile strips the "#" note lines before handing the rest to
 * ParseSurveyAnswer. After an Unreadable result, SetAsideSurveyFile can move the file away so that
 * a later write keeps its contents.
 */
#include "storage/SurveyFile.h"

#include "storage/BinaryFile.h"

#include <filesystem>
#include <system_error>

namespace ravik {

std::string SurveySidecarPath(const std::string& areaFilePath)
{
    const std::filesystem::path p(areaFilePath);
    // For "Namn.omr" this gives "Namn.inv". A name without an extension, such as "Namn", gets the
    // suffix appended and also ends as "Namn.inv".
    if (!p.has_extension())
        return areaFilePath + ".inv";
    return std::filesystem::path(p).replace_extension(".inv").string();
}

std::string StoredSurveysPath(const TPaths& paths, int countyCode, int areaNumber)
{
    if (paths.Userdata.empty())
        return {};
    // Userdata is joined without a separator, so it must already end in one: "D/" with county 12
    // and area 3 gives "D/Inventeringar/12-3.inv".
    return paths.Userdata + "Inventeringar/" + std::to_string(countyCode) + "-" + std::to_string(areaNumber) + ".inv";
}

bool WriteSurveyFile(const std::string& path, const std::vector<PopulationSurvey>& surveys,
                     const std::vector<std::string>& notes)
{
    std::error_code ec;
    if (surveys.empty() && notes.empty()) {
        // Removing a file that is not there sets no error, so clearing an empty table over no file
        // still returns true.
        std::filesystem::remove(path, ec);
        return !ec;
    }
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder, ec);
    std::string text;
    for (const PopulationSurvey& s : surveys)
        text += SurveyAnswerLine(s) + "\n";
    for (const std::string& note : notes)
        text += "#" + note + "\n";
    return replaceFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

namespace {

// Takes the "#" lines out of `text` (each leaves an empty line, so the survey lines keep their
// numbers) and into `notes`.
void takeNotes(std::string& text, std::vector<std::string>& notes)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (text[start] == '#') {
            std::string note = text.substr(start + 1, end - start - 1);
            if (!note.empty() && note.back() == '\r')
                note.pop_back();
            notes.push_back(std::move(note));
            // The erase stops before the line break, so an empty line stays in place and the
            // survey lines keep their numbers. Setting end to start makes the next line begin just
            // past that break.
            text.erase(start, end - start);
            end = start;
        }
        start = end + 1;
    }
}

} // namespace

SurveyFileResult ReadSurveyFile(const std::string& path, std::vector<PopulationSurvey>& surveys, std::string& error,
                                std::vector<std::string>* notes)
{
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return SurveyFileResult::Missing;
    const std::optional<std::vector<std::uint8_t>> bytes = readFileBytes(path);
    if (!bytes) {
        error = "Inventeringsfilen " + path + " gick inte att läsa.";
        return SurveyFileResult::Unreadable;
    }
    std::string text(bytes->begin(), bytes->end());
    std::vector<std::string> found;
    // The notes are taken out before parsing, so the survey parser never sees a "#" line.
    takeNotes(text, found);
    std::string why;
    if (!ParseSurveyAnswer(text, surveys, why)) {
        // The reader names the first bad line in words meant for the data server's answer; the
        // line and its fault are kept, the file is named instead.
        const std::size_t at = why.find("(rad ");
        error = "Inventeringsfilen " + path + " gick inte att läsa" + (at != std::string::npos ? " " + why.substr(at) + "." : ".");
        return SurveyFileResult::Unreadable;
    }
    if (notes)
        *notes = std::move(found);
    return SurveyFileResult::Read;
}

std::string SetAsideSurveyFile(const std::string& path)
{
    std::error_code ec;
    for (int n = 1; n < 100; ++n) {
        // Tries "path.oläslig", then "path.oläslig2", and so on up to "path.oläslig99". If all 99
        // names are taken, or the rename fails, the result is empty.
        const std::string aside = path + ".oläslig" + (n > 1 ? std::to_string(n) : std::string());
        if (std::filesystem::exists(aside, ec))
            continue;
        std::filesystem::rename(path, aside, ec);
        return ec ? std::string() : aside;
    }
    return {};
}

} // namespace ravik
