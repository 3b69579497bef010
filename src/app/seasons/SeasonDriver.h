#pragma once

#include <vector>

#include "hunt/HistoricalYear.h"
#include "hunt/Planering.h"
#include "storage/YearData.h"

namespace ravik {

class Workspace;

// The hunting-season driver of the page "Jaga": the next-season and back buttons, the hunt
// reset "Återställ", the start of hunting and the replay of an area's history.

/// Who pressed "Återställ": the button itself (or the timer after initialisation), or one of the
/// calibration adjusters, which keep the charts.
enum class ResetSender { Button, Spin_algbonitet, Spin_density };

/// Next-season button: the first press starts hunting and runs season 1; every further press
/// saves the state before the season in the season store and runs one season. With an area's
/// history loaded and "Historiska data" ticked one press replays every remaining historical year.
/// `overrideFirstTargets`, when given, may replace the first season's target set before the
/// season is sized (ravik-cli's target options). A failure's message is also kept in
/// Workspace::lastFailure.
void SpeedButton1Click(Workspace& ws, const std::function<void(Workspace&)>& overrideFirstTargets = {});

/// Back button: from season 2 on, restores the state before the latest season from the season
/// store and the targets grid from its backup.
void SpeedButton2Click(Workspace& ws);

/// "Återställ": ends hunting and returns to the freely running model. Asks first while a
/// scenario is loaded; "Avbryt" changes nothing.
void btn_rensaClick(Workspace& ws, ResetSender sender = ResetSender::Button);

/// Starts hunting and runs the first season. `overrideTargets`, when given, may replace the
/// target set taken from the last modelled year before the season is sized (ravik-cli).
void Initierajakt(Workspace& ws, const std::function<void(Workspace&)>& overrideTargets = {});

/// One season: SeasonIndex on by one, the season sized from the opportunities per animal, then
/// the season procedure.
SeasonOutcome Huntayear(Workspace& ws);

/// Empties the targets grid's season columns and the evaluation table and writes the table's
/// column titles.
void Rensatabell(Workspace& ws);

/// The replay-restart timer (400 ms): waits for the model run, then presses next season.
void Timer6Tick(Workspace& ws);

/// Disables the model's parameter controls while hunting, with the hint on their pages.
void Inaktiverakontroller(Workspace& ws);
/// Enables them again and takes the hints away.
void Aktiverakontroller(Workspace& ws);

/// The loaded area's year records as the season procedure takes them (index as AreaYears).
std::vector<HistoricalYear> HistoricalYears(const Workspace& ws);

/// The live state a year-data record (a season slot or a scenario) is written from and read
/// into.
YearDataState YearDataStateOf(Workspace& ws);

/// Connects the driver to the window (buttons, keys, the replay and reset timers, the check
/// boxes of the page "Jaga"). Called once by the Workspace.
void WireSeasonDriver(Workspace& ws);

} // namespace ravik
