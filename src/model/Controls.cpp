/*
 * Keeps each control's position and range in arrays indexed by ControlId, seeded from a static
 * table whose entries give name, kind, range and default position. Every position write goes
 * through change, which clamps into the current range, ignores an unchanged value and, when asked,
 * calls the control's handler after the new position is stored. set picks firing by kind, userSet
 * always fires, and setRange routes any needed clamp through set.
 */
#include "model/Controls.h"

#include <algorithm>

namespace ravik {

namespace {

using K = ControlKind;

// Order must follow ControlId.
constexpr std::array<ControlInfo, ControlCount> Table{{
    {"Trk_density", K::TrackBar, 1, 300, 80},
    {"trk_ungskog", K::TrackBar, 0, 1000, 50},
    {"trk_impediment", K::TrackBar, 0, 100, 0},
    {"Trk_ungskogskonstant", K::TrackBar, 1, 20, 5},
    {"Trk_barkraftovrig", K::TrackBar, 1, 1000, 220},
    {"trk_sexratio", K::TrackBar, 45, 55, 48},
    {"Trk_Slaktviktko", K::TrackBar, 100, 200, 165},
    {"trk_slaktvikttjur", K::TrackBar, 100, 250, 185},
    {"Trk_tjurandel", K::TrackBar, 15, 60, 40},
    {"Trk_Kalvskytte", K::TrackBar, 0, 99, 50},
    {"trk_kviga", K::TrackBar, 0, 100, 100},
    {"trk_taggar", K::TrackBar, 0, 100, 0},
    {"trk_harvest", K::TrackBar, 1, 60, 30},
    {"trk_reprod", K::TrackBar, 50, 100, 68},
    {"trk_tjurdodlighet", K::UpDown, 0, 10, 2},
    {"trk_kododlighet", K::UpDown, 0, 6, 2},
    {"Trk_kalvdodlighetsommar", K::UpDown, 0, 100, 3},
    {"Trk_Kalvdodlighetvinter", K::UpDown, 0, 100, 3},
    {"trk_korisk", K::UpDown, 0, 60, 50},
    {"Trk_vargmortalitet", K::UpDown, 100, 140, 120},
    {"Trk_bjornmortalitet", K::UpDown, 4, 10, 6},
    // The start-year list is empty until an area is loaded: no selection (-1).
    {"Combo_Startyear", K::List, -1, -1, -1},
    {"chk_kvotering", K::CheckBox, 0, 1, 1},
    {"chk_stats", K::CheckBox, 0, 1, 0},
    {"chk_biodata", K::CheckBox, 0, 1, 0},
    {"chk_save", K::CheckBox, 0, 1, 0},
    {"chk_fekunditet", K::CheckBox, 0, 1, 1},
    {"chk_simbonitet", K::CheckBox, 0, 1, 0},
    {"chk_trimming", K::CheckBox, 0, 1, 0},
    {"UD_Lutning", K::UpDown, -100, 100, 0},
}};

} // namespace

// Every control starts at its table default and range; the handlers stay empty until the Workspace
// sets them.
Controls::Controls()
{
    for (std::size_t i = 0; i < Table.size(); ++i) {
        m_pos[i] = Table[i].formDefault;
        m_min[i] = Table[i].min;
        m_max[i] = Table[i].max;
    }
}

const ControlInfo& Controls::info(ControlId id)
{
    return Table[index(id)];
}

std::optional<ControlId> Controls::find(std::string_view name)
{
    for (std::size_t i = 0; i < Table.size(); ++i)
        if (Table[i].name == name)
            return static_cast<ControlId>(i);
    return std::nullopt;
}

bool Controls::change(ControlId id, int position, bool fire)
{
    const std::size_t i = index(id);
    // Clamping comes before the compare, so a value beyond the range that clamps to the current
    // position fires nothing, e.g. 400 on Trk_density when it already sits at 300.
    position = std::clamp(position, m_min[i], m_max[i]);
    if (position == m_pos[i])
        return false;
    m_pos[i] = position;
    if (fire && m_handlers[i]) {
        // Copy: a handler may replace handlers.
        Handler h = m_handlers[i];
        h(position);
    }
    return true;
}

bool Controls::set(ControlId id, int position)
{
    const ControlKind kind = info(id).kind;
    // Code changes fire only for track bars and check boxes; an up-down or list set from code
    // stays silent.
    return change(id, position, kind == ControlKind::TrackBar || kind == ControlKind::CheckBox);
}

bool Controls::userSet(ControlId id, int position)
{
    return change(id, position, true);
}

void Controls::setRange(ControlId id, int min, int max)
{
    const std::size_t i = index(id);
    m_min[i] = min;
    // A max below min collapses to min, so the range always holds at least one value and
    // std::clamp gets min not above max.
    m_max[i] = std::max(min, max);
    const int clamped = std::clamp(m_pos[i], m_min[i], m_max[i]);
    // Going through set means a clamped track bar or check box fires its handler, while a clamped
    // list does not.
    if (clamped != m_pos[i])
        set(id, clamped);
}

} // namespace ravik
