#pragma once

namespace ravik {

class Workspace;

// Taking up the hunting seasons from a year-data record that was saved elsewhere (a scenario):
// the record holds no season count, so the season is read off its targets grid, and the
// session's season, charts and hunt mode are brought in line with it before the next season.

/// The season at which the targets grid now in the state was saved: 0 before hunting started
/// (the next season's column holds only its year), otherwise the season of its last column with
/// results. A grid whose seasons have moved left (past season 6) counts the rest from the years
/// of its columns, as the year charts place the seasons.
int RecordedSeason(const Workspace& ws);

/// Makes `season` the current season of the session, as if the seasons up to it had just been
/// run, and refreshes the indicators: the year charts lose the points of later seasons and draw
/// the record's state as that season's; at season 0 hunting ends, so that the next season starts
/// it anew from the record; from season 1 on hunting goes on (or is taken up, with the hunt's
/// controls) on the record's targets grid, whose columns stay where the record left them.
void ResumeSeasonsAt(Workspace& ws, int season);

} // namespace ravik
