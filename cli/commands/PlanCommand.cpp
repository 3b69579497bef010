/*
 * Runs the harvest-plan search from the command line. Parsed arguments give the plan settings; the
 * start comes either from an area estimate or from the model's first start, and the workspace then
 * supplies the plan's base and first calendar year. RunPlan works on a copy of that start while
 * wall and processor time are measured. The result, with a one-sentence summary, goes out as JSON
 * or text.
 */
#include "commands/PlanCommand.h"

#include "app/state/Workspace.h"
#include "area/AreaFutures.h"
#include "commands/OutlookReport.h"
#include "commands/PlanArguments.h"
#include "commands/PlanReport.h"
#include "outlook/OutlookFields.h"
#include "outlook/PlanView.h"
#include "shared/CliSession.h"
#include "shared/ExitStatus.h"

#include <chrono>
#include <ctime>
#include <ostream>

namespace ravik::cli {

int runPlan(const std::vector<std::string>& args, const CliPlaces& places, std::ostream& out, std::ostream& err)
{
    // Nothing back means the arguments were rejected, so the exit is ExitUsage; a help request
    // ends with ExitOk and runs nothing.
    std::optional<PlanArgs> o = parsePlanArgs(args, out, err);
    if (!o)
        return ExitUsage;
    if (o->help)
        return ExitOk;
    PlanSettings& settings = o->settings;

    // The futures copy one start: the area's estimate, or the first start.
    CliSession session(settings.seed);
    // EstimateAreaForFutures returns an exit status only when it fails; an empty optional means
    // the session now holds the area's estimate.
    if (o->area) {
        if (const std::optional<int> failed = EstimateAreaForFutures(session, *o->area, places, o->likelihood,
                                                                     settings.threads, settings.densitySpread, err))
            return *failed;
    } else if (!session.start(err)) {
        return ExitFailure;
    }
    // The base and first year are read after the start exists, since both come from the workspace
    // the start produced.
    settings.base = PlanBaseFrom(session.ws);
    const int firstYear = OutlookFirstYear(session.ws);

    const auto wallStart = std::chrono::steady_clock::now();
    // std::clock counts the process's processor time, so with several threads cpu can exceed wall.
    const std::clock_t cpuStart = std::clock();
    const std::optional<PlanResult> result = RunPlan(CopyStart(session.ws), settings);
    const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (!result) {
        err << "Modellen blev inte klar.\n";
        return ExitFailure;
    }
    // The sentence names the plan's last season: with a first year of 2025 and 3 years it is 2025
    // + 3 - 1 = 2027.
    const std::string sentence = PlanSentence(*result, settings, firstYear + settings.years - 1);
    // With no plan reaching the level, the sentence also goes to err, so it is seen even when out
    // carries JSON.
    if (!result->largestAtLevel)
        err << sentence << "\n";
    if (o->json) {
        // Only an area run has an estimated start to describe; otherwise the empty string keeps
        // "start" out of the JSON.
        const std::string start =
            o->area ? outlookStartJson(session.ws, settings.densitySpread, o->likelihood) : std::string();
        out << planJson(*result, settings, sentence, firstYear, start, wall, cpu);
    } else {
        writePlanText(out, *result, sentence, firstYear, wall);
    }
    return ExitOk;
}

} // namespace ravik::cli
