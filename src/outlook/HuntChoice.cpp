#include "outlook/HuntChoice.h"

#include "app/RuleHandlers.h"
#include "app/SeasonDriver.h"
#include "app/TargetHandlers.h"
#include "app/Workspace.h"

namespace ravik {

void ApplyHuntChoice(Workspace& ws, const HuntChoice& choice)
{
    ws.controls.set(ControlId::chk_kvotering, choice.kvotering ? 1 : 0);
    for (const HuntChoice::Rule& rule : choice.rules) {
        if (ws.rules.RulesGrid[1][static_cast<std::size_t>(rule.row)] == "Nej")
            StringGrid3SelectCell(ws, 1, rule.row);
        StringGrid3SelectCell(ws, 2, rule.row);
        RegelformFromChange(ws, rule.low);
        RegelformToChange(ws, rule.high);
        RegelformSave(ws);
    }
}

std::optional<std::string> PressNextSeason(Workspace& ws, const HuntChoice& choice)
{
    auto overrideTargets = [&choice](Workspace& w) {
        if (!choice.quotaPerKha && !choice.calfSharePct && !choice.bullShare)
            return;
        if (choice.quotaPerKha)
            w.targets.QuotaPerKha = *choice.quotaPerKha;
        if (choice.calfSharePct)
            w.model.CalfShareTarget = *choice.calfSharePct;
        if (choice.bullShare)
            w.targets.BullShareTarget = *choice.bullShare;
        Adjusttarget(w);
    };
    ws.lastFailure.clear();
    SpeedButton1Click(ws, overrideTargets);
    if (ws.lastFailure.empty())
        return std::nullopt;
    return ws.lastFailure;
}

} // namespace ravik
