#pragma once

#include "core/RandomSource.h"
#include "hunt/HuntRules.h"
#include "hunt/HuntState.h"
#include "hunt/SeasonPhases.h"
#include "hunt/SeasonQuota.h"
#include "model/ModelState.h"

#include <array>

namespace ravik {

class BiodataLog;

enum class Sex { Female = 1, Male = 2 };

/// The adult met at one opportunity.
struct AnimalMet
{
    Sex sex = Sex::Female;
    int age = 1;
};

/// `Selectadult`: draws the adult the hunters meet, each sex and age in proportion to the
/// animals of it still alive in the summer population (animals shot earlier in the season are
/// no longer met). When the drawn point lies beyond the animals counted in the ages 1 to 20,
/// which happens when less than one animal of the sex is left, the oldest age that still holds
/// some is met; a sex with no animal at all in those ages gives way to the other.
AnimalMet Selectadult(const ModelState& m, RandomSource& random);

/// The summer animals of one sex summed over the ages 1..a, for each a, in the order
/// `Selectadult` adds them.
struct AgeSums
{
    /// upTo[i]: the ages 1..i+1.
    alignas(16) std::array<double, 20> upTo{};
    /// Whether the sums never fall (no negative or undefined count among the ages).
    bool rising = true;
};

/// What `Selectadult` reads of the summer adults besides their ages: the females' share and
/// each sex's summed ages. The hunt keeps it while it runs and takes it again when an adult is
/// shot, instead of working it out anew at every opportunity.
struct AdultsAtHand
{
    double femaleShare = 0;
    AgeSums females, males;

    /// Takes them again after an adult of `sex` and `age` was shot.
    void shot(const ModelState& m, Sex sex, int age);
};
AdultsAtHand adultsAtHand(const ModelState& m);

/// `Selectadult` with what it reads of the adults at hand.
AnimalMet Selectadult(const ModelState& m, const AdultsAtHand& adults, RandomSource& random);

/// `Calvesatfoot`: draws how many calves (0, 1 or 2) follow a female of `age`, from the
/// season's calves-at-foot counts of that age.
int Calvesatfoot(const ModelState& m, const HuntState& h, RandomSource& random, int age);

/// Mean antler points of a bull of `age` years: they grow with age, peak at about nine and a
/// half points at eight and nine years and fall off in old bulls.
double meanAntlerPoints(int age);
/// The spread of the antler points of a bull of `age` years, which widens with age.
double antlerPointsDeviation(int age);
/// A standard normal deviate by the polar method, from pairs of uniform draws.
double normalDeviate(RandomSource& random);

/// A bull's drawn antler points and whether the antler rule protects him.
struct Antlers
{
    int points = 0;
    bool protectedByRule = false;
};

/// `Antlerpoints`: draws the antler points of a bull of `age` (normal around the age's mean,
/// rounded, never below 0) and tests them against the antler rule.
Antlers Antlerpoints(int age, const HuntRules& rules, RandomSource& random);
/// Makes the draws of `Antlerpoints` without counting the points.
void SkipAntlerpoints(RandomSource& random);

/// What the hunt of a season reads once at its start.
struct HuntConditions
{
    bool Kvotering = true;          // separate quotas for bulls and females
    bool weekRulesApply = true;     // the week rules are consulted this season
    bool antlerRuleIgnored = false; // a replayed historical season: bulls are shot whatever their antlers
};

/// The hunt of one season, opportunity by opportunity, on the summer population: the animal met,
/// its calves at foot, the quotas, rules and cow sparing decide each shot; the hunting clock
/// turns opportunities into days and weeks. Writes the season results and counters of `h` and
/// the harvest of `m`, removes the animals shot, and adds a line per opportunity to `log` when
/// given. Returns false when the population is too small to be hunted at all.
bool RunHunt(ModelState& m, HuntState& h, const HuntRules& rules, RandomSource& random, const SeasonQuota& quota,
             const HuntConditions& conditions, SeasonCarry& carry, BiodataLog* log);

} // namespace ravik
