#pragma once

#include <optional>
#include <string>

#include "core/Host.h"
#include "storage/Paths.h"

namespace ravik {

/// The platform folders folder setup starts from. Tests fill it with temporary folders; the
/// program takes it from the running process (currentFolderEnvironment).
struct FolderEnvironment
{
    std::string programFolder;                  // folder of the program file
    std::optional<std::string> documentsFolder; // the user's personal documents folder, if known
    std::optional<std::string> appDataFolder;   // the user's application-data folder, if known
};

/// The folders of this process on Linux: the folder of /proc/self/exe; documents as
/// `xdg-user-dir DOCUMENTS` names them (the line XDG_DOCUMENTS_DIR of "user-dirs.dirs" in
/// $XDG_CONFIG_HOME, else $HOME/.config), else $XDG_DOCUMENTS_DIR, else $HOME/Documents;
/// application data from $XDG_DATA_HOME, else $HOME/.local/share. A folder that cannot be
/// worked out (no $HOME) is left empty.
FolderEnvironment currentFolderEnvironment();

/// The documents folder a "user-dirs.dirs" file names (XDG_DOCUMENTS_DIR="$HOME/Dokument" or an
/// absolute path, in double quotes), with $HOME replaced by `home`; nothing when the file names
/// none or names the home folder itself (the desktop's way of saying "no such folder").
std::optional<std::string> UserDirsDocuments(const std::string& fileText, const std::string& home);

/// Fills `paths` at start, before anything is read or written (`Userdata` is always "ravik/" in
/// the application-data folder, made when first written to):
/// - probes the program folder by creating and deleting "tmp.vrd";
/// - when it is writable, every folder of the record is the program folder;
/// - otherwise output goes to the documents folder, created when missing, and the working files
///   to "ravik/" inside the application-data folder (the user's data folder, where the bundled
///   data server keeps its database too), which is created (with its parents) when missing; the
///   files an earlier version kept in "Ravik/" there move into it once.
/// Problems are reported through `host` and start-up goes on with the folders it has. A folder
/// the platform cannot give falls back to the program folder.
void SetupFolders(TPaths& paths, Host& host, const FolderEnvironment& environment);

} // namespace ravik
