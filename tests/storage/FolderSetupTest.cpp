/*
 * Tests SetupFolders, which chooses the program, documents and working folders from a
 * FolderEnvironment and fills TPaths. It also tests the helpers that build that environment from
 * HOME, the XDG variables and the desktop's user-dirs file. The fixture gives each folder its own
 * subfolder of a temporary folder. The tests then swap in paths that are missing, read-only,
 * unreadable or backed by a plain file, call SetupFolders once, and check the paths, the folders
 * on disk and the host's messages. Tests that take away permissions have them restored in the
 * destructor, and tests that rely on a denied permission are skipped when the user can still
 * write.
 */
#include "storage/FolderSetup.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "support/TempDir.h"

namespace ravik {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Compared word for word with the host's message; SetupFolders shows it when the environment has
// no documents folder.
const char* const NoUserFolder = "Ravik kan inte hitta användarmapp som behövs för att skriva datafiler till disk.";
// SetupFolders appends the error number of the failed create to this text.
const char* const CannotCreate = "Kunde inte skapa mappen Ravik under \"..\\Application data\": ";

struct FolderSetupTest : ::testing::Test
{
    // All three folders exist when a test starts, so by default the program folder accepts files
    // and nothing has to be created.
    FolderSetupTest()
    {
        env.programFolder = sub("program");
        env.documentsFolder = sub("documents");
        env.appDataFolder = sub("appdata");
    }
    // Only "program" and "appdata" have their permissions taken away by tests. The error_code
    // overload keeps a folder that a test never created from throwing in the destructor.
    ~FolderSetupTest()
    {
        // Open up what a test closed, so that the temporary folder can be removed.
        std::error_code ec;
        for (const char* name : {"program", "appdata"})
            fs::permissions(root.path() / name, fs::perms::owner_all, fs::perm_options::add, ec);
    }

    /// A folder path inside the temporary folder, ending with '/'; created unless told not to.
    std::string sub(const std::string& name, bool create = true) const
    {
        if (create)
            fs::create_directories(root.path() / name);
        // The trailing '/' matters because both SetupFolders and the expectations append names
        // directly, as in appDataFolder + "ravik/".
        return (root.path() / name).string() + "/";
    }

    // Collecting just the texts lets a test compare the whole list at once, which checks the
    // number of messages too.
    std::vector<std::string> messageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& m : host.messages())
            texts.push_back(m.text);
        return texts;
    }

    TempDir root;
    FolderEnvironment env;
    TPaths paths;
    ScriptedHost host;
};

// A program folder that accepts new files holds everything, and nothing is created elsewhere.
TEST_F(FolderSetupTest, WritableProgramFolderIsUsedForEverything)
{
    // A stale tmp.vrd in the program folder, which this test expects to be gone after setup.
    std::ofstream(env.programFolder + "tmp.vrd") << "left over";

    SetupFolders(paths, host, env);

    EXPECT_TRUE(paths.Writegrants);
    for (const std::string* folder : {&paths.Exefile, &paths.MyDocs, &paths.Appdata, &paths.Currentomr,
                                      &paths.Currentscn})
        EXPECT_EQ(*folder, env.programFolder);
    EXPECT_FALSE(fs::exists(env.programFolder + "tmp.vrd"));
    // Even when the program folder holds everything else, Userdata still points at "ravik/" in the
    // application-data folder.
    EXPECT_EQ(paths.Userdata, *env.appDataFolder + "ravik/") << "what a user enters stays the user's";
    // Nothing was created in the application-data folder, not even "ravik/".
    EXPECT_TRUE(fs::is_empty(*env.appDataFolder));
    EXPECT_TRUE(host.messages().empty());
}

// These checks are shared by the tests in which the program folder is left out; they also require
// the working folder to exist on disk.
void expectUserFolders(const TPaths& paths, const FolderEnvironment& env)
{
    EXPECT_FALSE(paths.Writegrants);
    EXPECT_EQ(paths.MyDocs, *env.documentsFolder);
    EXPECT_EQ(paths.Currentomr, *env.documentsFolder);
    EXPECT_EQ(paths.Currentscn, *env.documentsFolder);
    EXPECT_EQ(paths.Appdata, *env.appDataFolder + "ravik/");
    EXPECT_EQ(paths.Userdata, paths.Appdata);
    EXPECT_TRUE(fs::is_directory(paths.Appdata));
}

// A program folder that takes no files sends output to the documents folder and the working
// files to "ravik/" in the application-data folder, created with any missing parents.
TEST_F(FolderSetupTest, UnwritableProgramFolderUsesTheUserFolders)
{
    // The path is not created, and a program folder that does not exist counts as one that takes
    // no files.
    env.programFolder = sub("no-such-program-folder", false);
    // Several parents are missing, so "home/.local/share/ravik/" can only appear if every missing
    // level is created.
    env.appDataFolder = sub("home/.local/share", false);

    SetupFolders(paths, host, env);

    // Exefile keeps the program folder even though the output goes elsewhere.
    EXPECT_EQ(paths.Exefile, env.programFolder);
    expectUserFolders(paths, env);
    EXPECT_TRUE(host.messages().empty());
}

TEST_F(FolderSetupTest, AMissingDocumentsFolderIsCreated)
{
    env.programFolder = sub("no-such-program-folder", false);
    // The documents folder is named but missing, so it is created; compare with a documents folder
    // that is absent from the environment, which is reported instead.
    env.documentsFolder = sub("home/Dokument", false);

    SetupFolders(paths, host, env);

    EXPECT_EQ(paths.MyDocs, *env.documentsFolder);
    EXPECT_TRUE(fs::is_directory(*env.documentsFolder));
    EXPECT_TRUE(host.messages().empty());
}

// Later lines override earlier ones, leading spaces are allowed, "$HOME" is replaced by the home
// path and the result has no trailing '/'. A value that is just "$HOME/", a relative path, a
// commented-out line, a missing closing quote or empty text gives no folder. For example,
// "$HOME/Dokument" with the home path given here becomes that path plus "/Dokument".
TEST(UserDirsDocumentsTest, ReadsTheDocumentsLineAsTheDesktopDoes)
{
    const std::string home = "/home/anna";
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Skrivbord\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokument\"\n",
         "/home/anna/Dokument"},
        {"  XDG_DOCUMENTS_DIR=\"/data/papper\"", "/data/papper"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/A\"\nXDG_DOCUMENTS_DIR=\"$HOME/B\"\n", "/home/anna/B"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", std::nullopt},      // the home folder: none of its own
        {"XDG_DOCUMENTS_DIR=\"relative/path\"\n", std::nullopt}, // neither $HOME nor absolute
        {"#XDG_DOCUMENTS_DIR=\"$HOME/Dokument\"\n", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Dokument\n", std::nullopt},  // no closing quote
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(UserDirsDocuments(text, home), expected) << text;
}

TEST_F(FolderSetupTest, ReadOnlyProgramFolderUsesTheUserFolders)
{
    // The owner may read and enter the folder but not add files to it; the fixture's destructor
    // gives the rights back.
    fs::permissions(env.programFolder, fs::perms::owner_read | fs::perms::owner_exec);
    const std::string canary = env.programFolder + "canary";
    // If a file can still be created, the user is not bound by the permissions, and the fallback
    // cannot be tested.
    if (std::ofstream(canary).is_open()) {
        fs::remove(canary);
        GTEST_SKIP() << "this user can write into a read-only folder (root)";
    }

    SetupFolders(paths, host, env);

    expectUserFolders(paths, env);
    EXPECT_TRUE(host.messages().empty());
}

// Without a documents folder even a writable program folder is given up.
TEST_F(FolderSetupTest, MissingDocumentsFolderIsReported)
{
    // The environment now has no documents folder at all.
    env.documentsFolder.reset();

    SetupFolders(paths, host, env);

    EXPECT_EQ(messageTexts(), std::vector<std::string>{NoUserFolder});
    // The program folder is writable, but with no documents folder it is still not used for the
    // working files.
    EXPECT_FALSE(paths.Writegrants);
    EXPECT_EQ(paths.Appdata, *env.appDataFolder + "ravik/");
    EXPECT_TRUE(fs::is_directory(paths.Appdata));
    // MyDocs falls back to the program folder, and no tmp.vrd is left there.
    EXPECT_EQ(paths.MyDocs, env.programFolder);
    EXPECT_FALSE(fs::exists(env.programFolder + "tmp.vrd"));
}

// The working folder cannot be created: the error number is reported and start-up goes on.
TEST_F(FolderSetupTest, WorkingFolderThatCannotBeCreatedIsReported)
{
    env.programFolder = sub("no-such-program-folder", false);
    // The application-data "folder" is a plain file, so creating "ravik/" under it fails with
    // ENOTDIR, and that number ends the message.
    const std::string file = root.folder() + "a-file";
    std::ofstream(file) << "x";
    env.appDataFolder = file + "/";

    SetupFolders(paths, host, env);

    EXPECT_EQ(messageTexts(), std::vector<std::string>{CannotCreate + std::to_string(ENOTDIR)});
    EXPECT_EQ(paths.MyDocs, *env.documentsFolder);
    // Appdata is still set to the intended path, although it could not be created, and start-up
    // continues.
    EXPECT_EQ(paths.Appdata, file + "/ravik/");
}

TEST_F(FolderSetupTest, WorkingFolderThatCannotBeLookedAtIsReported)
{
    env.programFolder = sub("no-such-program-folder", false);
    // With no permissions, the folder's contents cannot be looked up.
    fs::permissions(*env.appDataFolder, fs::perms::none);
    std::error_code ec;
    // The check returns true, or returns false without an error, only when the user can still look
    // into the folder, so the test is skipped in those cases.
    if (fs::exists(*env.appDataFolder + "ravik/", ec) || !ec)
        GTEST_SKIP() << "this user can look into a closed folder (root)";

    SetupFolders(paths, host, env);

    // This message includes the full path of the working folder that could not be created.
    EXPECT_EQ(messageTexts(),
              std::vector<std::string>{"Det saknas skrivrättigheter för skapa mappen " + *env.appDataFolder + "ravik/"});
}

// The working files of an earlier version, in "Ravik/", move once into the user's data folder
// "ravik/", which the bundled data server may have made already; a file both hold stays as it
// is in both, so nothing is overwritten and the earlier folder stays only for what could not move.
TEST_F(FolderSetupTest, EarlierWorkingFolderMovesIntoTheUsersDataFolder)
{
    using Files = std::map<std::string, std::string>; // relative path -> content
    // Each case describes the two folders before and after setup as maps from relative path to
    // content.
    struct Case
    {
        const char* name;
        Files earlier;
        Files current; // empty: "ravik/" does not exist yet
        Files expectedCurrent;
        Files expectedEarlier; // empty: "Ravik/" is gone
    };
    const Files kept = {{"Info.vrx", "info"}, {"Inventeringar/14-5.inv", "2020;5,1;0,2;flyg"}};
    // In the third case, "Inventeringar/14-5.inv" is in both folders: "ravik/" keeps "new",
    // "Ravik/" keeps "old" and therefore stays, and "1-1.inv" moves across.
    const Case cases[] = {
        {"only the earlier folder", kept, {}, kept, {}},
        {"the server's folder beside it",
         kept,
         {{"dataserver.sqlite", "db"}},
         {{"dataserver.sqlite", "db"}, {"Info.vrx", "info"}, {"Inventeringar/14-5.inv", "2020;5,1;0,2;flyg"}},
         {}},
        {"a survey file in both",
         {{"Inventeringar/14-5.inv", "old"}, {"Inventeringar/1-1.inv", "other"}},
         {{"Inventeringar/14-5.inv", "new"}},
         {{"Inventeringar/14-5.inv", "new"}, {"Inventeringar/1-1.inv", "other"}},
         {{"Inventeringar/14-5.inv", "old"}}},
        {"no earlier folder", {}, {{"dataserver.sqlite", "db"}}, {{"dataserver.sqlite", "db"}}, {}},
    };
    // Creates each file's parent folders first, so nested names such as "Inventeringar/..." can be
    // written.
    auto write = [](const fs::path& folder, const Files& files) {
        for (const auto& [name, content] : files) {
            fs::create_directories((folder / name).parent_path());
            std::ofstream(folder / name) << content;
        }
    };
    // Uses the error_code form, so a folder that does not exist reads as an empty map, which is
    // how the cases say "gone". Keys are paths relative to the folder, matching the cases.
    auto read = [](const fs::path& folder) {
        Files files;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file()) {
                std::ifstream in(it->path());
                files[fs::relative(it->path(), folder).string()] =
                    std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
        return files;
    };
    // The program folder is missing in every case, so the working files go to the application-data
    // folder.
    env.programFolder = sub("no-such-program-folder", false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own application-data folder, so files left over from one case cannot
        // affect the next.
        env.appDataFolder = sub(std::string("share-") + c.name);
        // "Ravik" and "ravik" differ only in case, so these are two separate folders only on a
        // file system that tells case apart.
        const fs::path earlier = *env.appDataFolder + "Ravik";
        const fs::path current = *env.appDataFolder + "ravik";
        // An empty map means the folder is not created at all.
        if (!c.earlier.empty())
            write(earlier, c.earlier);
        if (!c.current.empty())
            write(current, c.current);

        SetupFolders(paths, host, env);

        EXPECT_EQ(paths.Appdata, current.string() + "/");
        EXPECT_EQ(read(current), c.expectedCurrent);
        // The earlier folder exists afterwards only when something in it could not move.
        EXPECT_EQ(fs::exists(earlier), !c.expectedEarlier.empty());
        EXPECT_EQ(read(earlier), c.expectedEarlier);
    }
    // Checked once after all the cases: no case may produce a message.
    EXPECT_TRUE(host.messages().empty());
}

// An earlier folder that cannot be moved stays the working folder: its files stay in reach.
TEST_F(FolderSetupTest, EarlierWorkingFolderThatCannotMoveStaysInUse)
{
    env.programFolder = sub("no-such-program-folder", false);
    // "Ravik/" exists, and the read-only parent then blocks both moving it and creating "ravik/".
    fs::create_directories(*env.appDataFolder + "Ravik");
    fs::permissions(*env.appDataFolder, fs::perms::owner_read | fs::perms::owner_exec);
    if (std::ofstream(*env.appDataFolder + "canary").is_open()) {
        fs::remove(*env.appDataFolder + "canary");
        GTEST_SKIP() << "this user can write into a read-only folder (root)";
    }

    SetupFolders(paths, host, env);

    // The earlier folder stays the working folder, without a message, so its files can still be
    // reached.
    EXPECT_EQ(paths.Appdata, *env.appDataFolder + "Ravik/");
    EXPECT_TRUE(host.messages().empty());
}

/// Sets or clears an environment variable for the lifetime of the object.
class ScopedVariable
{
public:
    // Copies the old value into a string before changing it, because setenv may invalidate the
    // pointer getenv returned.
    ScopedVariable(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        // A null value removes the variable instead of setting it.
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // Puts back the earlier value, or removes the variable if there was none before.
    ~ScopedVariable() { m_old ? setenv(m_name, m_old->c_str(), 1) : unsetenv(m_name); }

private:
    // Stores the caller's pointer, not a copy; the tests pass string literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

// HOME gives the defaults "Documents/" and ".local/share/"; the XDG variables take precedence when
// set. A '/' is added to each result unless it already ends with one. Without HOME there is no
// application-data folder, and a documents folder only comes from XDG_DOCUMENTS_DIR.
TEST(CurrentFolderEnvironmentTest, FollowsTheDesktopConventions)
{
    struct Case
    {
        const char* home;
        const char* documents;
        const char* data;
        std::optional<std::string> expectedDocuments;
        std::optional<std::string> expectedData;
    };
    const Case cases[] = {
        {"/home/anna", nullptr, nullptr, "/home/anna/Documents/", "/home/anna/.local/share/"},
        {"/home/anna/", "/data/Dokument", "/data/share/", "/data/Dokument/", "/data/share/"},
        {nullptr, nullptr, nullptr, std::nullopt, std::nullopt},
        {nullptr, "/data/Dokument", nullptr, "/data/Dokument/", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.home ? c.home : "no HOME");
        ScopedVariable home("HOME", c.home);
        ScopedVariable documents("XDG_DOCUMENTS_DIR", c.documents);
        ScopedVariable data("XDG_DATA_HOME", c.data);
        // Unset, so any user-dirs file is looked for under the test's HOME and not in the tester's
        // own configuration folder.
        ScopedVariable config("XDG_CONFIG_HOME", nullptr);

        const FolderEnvironment env = currentFolderEnvironment();
        EXPECT_EQ(env.documentsFolder, c.expectedDocuments);
        EXPECT_EQ(env.appDataFolder, c.expectedData);
        // The program folder is the folder that holds the running test program, with a trailing
        // '/'.
        ASSERT_FALSE(env.programFolder.empty());
        EXPECT_EQ(env.programFolder.back(), '/');
        EXPECT_TRUE(fs::exists(fs::path(env.programFolder) / "ravik_tests_storage"));
    }
}

// A documents line in user-dirs.dirs in XDG_CONFIG_HOME takes precedence over the
// XDG_DOCUMENTS_DIR variable.
TEST(CurrentFolderEnvironmentTest, TheDesktopsDocumentsFolderComesFirst)
{
    TempDir config;
    {
        // The stream is closed at the end of this block, so the file is complete on disk before it
        // is read.
        std::ofstream out(config.folder() + "user-dirs.dirs");
        out << "XDG_DOCUMENTS_DIR=\"$HOME/Dokument\"\n";
    }
    ScopedVariable home("HOME", "/home/anna");
    ScopedVariable documents("XDG_DOCUMENTS_DIR", "/data/annat");
    ScopedVariable configHome("XDG_CONFIG_HOME", config.path().c_str());
    EXPECT_EQ(currentFolderEnvironment().documentsFolder, "/home/anna/Dokument/");
}

} // namespace
} // namespace ravik
