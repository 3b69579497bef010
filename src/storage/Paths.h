#pragma once

#include <string>

namespace ravik {

/// The folders the program writes to, decided once at start by SetupFolders. Every folder
/// string ends with '/' (Currentomr and Currentscn may later become empty, meaning "the
/// platform's default folder" for the next file dialog).
struct TPaths
{
    std::string Exefile;    // folder of the program file
    std::string MyDocs;     // output folder: exports and statistics files
    std::string Appdata;    // working folder: "Info.vrx", "Data.vrd", "Annualstat.vrd"
    /// The user's own data folder, whatever the program folder allows: what one user enters
    /// (their surveys) is never shared through the program's folder. Empty when the platform
    /// gives no application-data folder; made when first written to.
    std::string Userdata;
    std::string Currentomr; // folder the area-file dialogs open in
    std::string Currentscn; // folder the scenario dialogs open in
    bool Writegrants = false; // the program folder accepts new files
};

} // namespace ravik
