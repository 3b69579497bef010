/*
 * Keeps the view's list of recent area files and the four menu entries in step. RememberAreaFile
 * and ForgetAreaFile each build a new list and pass it to SetRecentAreaFiles. That function drops
 * empty names and repeats, keeps at most RecentAreaFileCount paths, and then rewrites every
 * entry's caption and visibility.
 */
#include "app/files/RecentAreaFiles.h"

#include "app/state/Workspace.h"

#include <algorithm>
#include <filesystem>

namespace ravik {

namespace {

// "1 Ydre.omr": the number and the file's name, an ampersand doubled so that the menu shows it.
std::string entryCaption(std::size_t index, const std::string& path)
{
    std::string caption = std::to_string(index + 1);
    caption += ' ';
    for (const char c : std::filesystem::path(path).filename().string()) {
        if (c == '&')
            caption += '&';
        caption += c;
    }
    return caption;
}

void showEntries(MainWindowState& v)
{
    for (std::size_t i = 0; i < RecentAreaFileCount; ++i) {
        MenuItemState& m = v.menuItem(RecentAreaFileEntries[i]);
        // Entries past the list's end are hidden and get an empty caption.
        m.visible = i < v.recentAreaFiles.size();
        m.caption = m.visible ? entryCaption(i, v.recentAreaFiles[i]) : std::string();
    }
}

} // namespace

void RememberAreaFile(Workspace& ws, const std::string& path)
{
    // The new path goes first, and its older copy is later dropped as a repeat: with A,B,C,D,
    // remembering C gives C,A,B,D.
    std::vector<std::string> list{path};
    for (const std::string& p : ws.view.recentAreaFiles)
        list.push_back(p);
    SetRecentAreaFiles(ws, list);
}

void ForgetAreaFile(Workspace& ws, const std::string& path)
{
    std::vector<std::string> list = ws.view.recentAreaFiles;
    list.erase(std::remove(list.begin(), list.end(), path), list.end());
    SetRecentAreaFiles(ws, list);
}

void SetRecentAreaFiles(Workspace& ws, const std::vector<std::string>& paths)
{
    std::vector<std::string>& list = ws.view.recentAreaFiles;
    list.clear();
    for (const std::string& p : paths)
        if (!p.empty() && std::find(list.begin(), list.end(), p) == list.end() && list.size() < RecentAreaFileCount)
            list.push_back(p);
    showEntries(ws.view);
}

} // namespace ravik
