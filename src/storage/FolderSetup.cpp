#include "storage/FolderSetup.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace ravik {

namespace fs = std::filesystem;

namespace {

const std::string Caption = "Ravik";
const std::string ProbeFileName = "tmp.vrd";
// The user's data folder inside the application-data folder: the bundled data server and
// ravik-cli keep their database and log there too. Earlier versions kept the window's working
// files in a folder of their own, "Ravik/".
const std::string WorkingFolderName = "ravik/";
const std::string EarlierWorkingFolderName = "Ravik/";

std::string withSeparator(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

std::optional<std::string> environmentVariable(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::string(value);
}

/// Creates an empty probe file, replacing any old one; true when that worked.
bool probeWritable(const std::string& folder)
{
    std::ofstream probe(folder + ProbeFileName, std::ios::binary | std::ios::trunc);
    if (!probe.is_open())
        return false;
    probe.close();
    return !probe.fail();
}

/// Makes sure the working folder exists, reporting a failure; start-up goes on either way.
void ensureWorkingFolder(const std::string& folder, Host& host)
{
    std::error_code ec;
    fs::file_status status = fs::status(folder, ec);
    if (ec && status.type() != fs::file_type::not_found) {
        // The folder cannot even be looked at, so it cannot be made either.
        host.showMessage("Det saknas skrivrättigheter för skapa mappen " + folder, Caption);
        return;
    }
    if (fs::is_directory(status))
        return;
    ec.clear();
    fs::create_directories(folder, ec);
    if (ec)
        host.showMessage("Kunde inte skapa mappen Ravik under \"..\\Application data\": " + std::to_string(ec.value()),
                         Caption);
}

/// Moves every entry of `from` that `to` lacks into `to`, descending into folders both hold, and
/// removes `from` once it is empty. An entry both hold as files stays where it is: nothing is
/// overwritten. True when `from` is gone afterwards.
bool mergeFolderInto(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(from, ec)) {
        const fs::path target = to / entry.path().filename();
        std::error_code statusError;
        const fs::file_status there = fs::symlink_status(target, statusError);
        if (there.type() == fs::file_type::not_found) {
            std::error_code moveError;
            fs::rename(entry.path(), target, moveError);
        } else if (fs::is_directory(there) && entry.is_directory(statusError) && !entry.is_symlink(statusError)) {
            mergeFolderInto(entry.path(), target);
        }
    }
    if (ec)
        return false;
    std::error_code removeError;
    return fs::remove(from, removeError) && !removeError;
}

/// The working folder in the application-data folder. What an earlier version kept in its own
/// folder moves into it once; when that folder cannot be moved and the new one does not exist
/// yet, the earlier folder stays the working folder, so that its files are never out of reach.
std::string workingFolder(const std::string& appData)
{
    const fs::path current = appData + WorkingFolderName;
    const fs::path earlier = appData + EarlierWorkingFolderName;
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(earlier, ec)) || fs::equivalent(earlier, current, ec))
        return current.string();
    if (!fs::exists(fs::symlink_status(current, ec))) {
        fs::rename(earlier, current, ec);
        return ec ? earlier.string() : current.string();
    }
    if (fs::is_directory(current, ec))
        mergeFolderInto(earlier, current);
    return current.string();
}

} // namespace

std::optional<std::string> UserDirsDocuments(const std::string& fileText, const std::string& home)
{
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    std::optional<std::string> found;
    std::size_t start = 0;
    while (start <= fileText.size()) {
        std::size_t end = fileText.find('\n', start);
        if (end == std::string::npos)
            end = fileText.size();
        std::string line = fileText.substr(start, end - start);
        start = end + 1;
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line.compare(first, key.size(), key) != 0)
            continue;
        const std::size_t open = first + key.size();
        const std::size_t close = line.find('"', open);
        if (close == std::string::npos)
            continue;
        std::string value = line.substr(open, close - open);
        if (value.rfind("$HOME", 0) == 0)
            value = home + value.substr(5);
        else if (value.empty() || value.front() != '/')
            continue;
        // The last line of the key wins, as when the shell reads the file.
        found = value;
    }
    if (found && withSeparator(*found) == withSeparator(home))
        return std::nullopt;
    return found;
}

FolderEnvironment currentFolderEnvironment()
{
    FolderEnvironment env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        env.programFolder = withSeparator(exe.parent_path().string());
    else
        env.programFolder = withSeparator(fs::current_path(ec).string());

    std::optional<std::string> home = environmentVariable("HOME");
    std::optional<std::string> configFolder = environmentVariable("XDG_CONFIG_HOME");
    if (!configFolder && home)
        configFolder = withSeparator(*home) + ".config";
    std::optional<std::string> named;
    if (configFolder && home) {
        std::ifstream in(withSeparator(*configFolder) + "user-dirs.dirs");
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        named = UserDirsDocuments(text, *home);
    }
    if (named)
        env.documentsFolder = withSeparator(*named);
    else if (auto docs = environmentVariable("XDG_DOCUMENTS_DIR"))
        env.documentsFolder = withSeparator(*docs);
    else if (home)
        env.documentsFolder = withSeparator(*home) + "Documents/";
    if (auto data = environmentVariable("XDG_DATA_HOME"))
        env.appDataFolder = withSeparator(*data);
    else if (home)
        env.appDataFolder = withSeparator(*home) + ".local/share/";
    return env;
}

void SetupFolders(TPaths& paths, Host& host, const FolderEnvironment& environment)
{
    // 1-2. The program folder, and whether it accepts a new file.
    paths.Exefile = withSeparator(environment.programFolder);
    paths.Writegrants = probeWritable(paths.Exefile);

    // 3. Remove the probe again.
    if (paths.Writegrants) {
        std::error_code ec;
        fs::remove(paths.Exefile + ProbeFileName, ec);
        if (ec)
            host.showMessage("Ett fel uppstod då Ravik försökta ta bort den temporära filen tmp.vrd", Caption);
    }

    // 4. The user's documents folder. When the platform cannot give it, the program folder is
    //    given up as well and the working files go to the application-data folder.
    if (environment.documentsFolder && !environment.documentsFolder->empty()) {
        paths.MyDocs = withSeparator(*environment.documentsFolder);
    } else {
        host.showMessage("Ravik kan inte hitta användarmapp som behövs för att skriva datafiler till disk.", Caption);
        paths.MyDocs = paths.Exefile;
        paths.Writegrants = false;
    }
    paths.Currentomr = paths.MyDocs;
    paths.Currentscn = paths.MyDocs;

    // The user's own folder, which a writable program folder does not replace.
    if (environment.appDataFolder && !environment.appDataFolder->empty())
        paths.Userdata = withSeparator(workingFolder(withSeparator(*environment.appDataFolder)));

    // 5. A writable program folder holds everything else.
    if (paths.Writegrants) {
        paths.Appdata = paths.Exefile;
        paths.MyDocs = paths.Exefile;
        paths.Currentomr = paths.Exefile;
        paths.Currentscn = paths.Exefile;
        return;
    }

    // The documents folder receives the exports; a desktop without one gets it made.
    {
        std::error_code ec;
        fs::create_directories(paths.MyDocs, ec);
    }

    // 6. Otherwise the working files go to the user's data folder "ravik/" in the
    //    application-data folder.
    if (!environment.appDataFolder || environment.appDataFolder->empty()) {
        host.showMessage("Kunde inte skapa mappen Ravik under \"..\\Application data\": " + std::to_string(ENOENT),
                         Caption);
        paths.Appdata = paths.Exefile;
        return;
    }
    paths.Appdata = withSeparator(workingFolder(withSeparator(*environment.appDataFolder)));
    ensureWorkingFolder(paths.Appdata, host);
}

} // namespace ravik
