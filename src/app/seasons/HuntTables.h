#pragma once

namespace ravik {

class Workspace;

/// Brings the window state's copies of the hunt's tables up to date: the targets grid, the goals
/// table with its goals not met, the rules table and the rule dialog. The hunt keeps the tables
/// (its handlers and files work on them); the pages show only the window state. The window calls
/// it before every render.
void ShowHuntTables(Workspace& ws);

} // namespace ravik
