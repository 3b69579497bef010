#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace ravik {

/// How a control reacts when its position is set.
enum class ControlKind {
    TrackBar, ///< its change handler fires whenever the position changes, by the user or by code
    UpDown,   ///< its handler fires only for a user's change
    List,     ///< a list selection: its handler fires only for a user's change
    CheckBox, ///< position 0 or 1; its click handler fires whenever the check state changes
};

/// Every control position the behaviour reads. Names are those of the method's controls.
enum class ControlId : int {
    Trk_density,
    trk_ungskog,
    trk_impediment,
    Trk_ungskogskonstant,
    Trk_barkraftovrig,
    trk_sexratio,
    Trk_Slaktviktko,
    trk_slaktvikttjur,
    Trk_tjurandel,
    Trk_Kalvskytte,
    trk_kviga,
    trk_taggar,
    trk_harvest,
    trk_reprod,
    trk_tjurdodlighet,
    trk_kododlighet,
    Trk_kalvdodlighetsommar,
    Trk_Kalvdodlighetvinter,
    trk_korisk,
    Trk_vargmortalitet,
    Trk_bjornmortalitet,
    Combo_Startyear,
    chk_kvotering, ///< "Kvotering": separate quotas for bulls and females
    chk_stats,     ///< "Historiska data": seasons take the area's real harvest
    chk_biodata,   ///< "Spara biodata": write the opportunity log of each season
    chk_save,      ///< "Spara statistik": write the statistics file after each season
    chk_fekunditet, ///< "Visa aktuell fekunditet": the fecundity chart shows the density-scaled values
    chk_simbonitet, ///< "Använd simulerad älgbonitet" (page "Område", shown with F11)
    chk_trimming,  ///< the start-year sweep (page "Område", shown with F11)
    UD_Lutning,    ///< extra yearly slope of the carrying capacity in a replay (hidden)
    Count
};

constexpr int ControlCount = static_cast<int>(ControlId::Count);

struct ControlInfo
{
    std::string_view name;
    ControlKind kind;
    int min;
    int max;
    int formDefault; ///< the position before the program's first initialisation
};

/// The positions of the controls, each clamped to its range, with the firing rules of the
/// toolkit the method assumes: a track bar's handler fires whenever its position actually
/// changes; an up-down's or a list's handler only for a user's change; setting a position to
/// the value it already has fires nothing. The handlers are wired by the Workspace; the Qt
/// widgets mirror these positions with their own signals blocked.
class Controls
{
public:
    using Handler = std::function<void(int newPosition)>;

    Controls();

    int operator[](ControlId id) const { return m_pos[index(id)]; }
    int position(ControlId id) const { return m_pos[index(id)]; }
    int min(ControlId id) const { return m_min[index(id)]; }
    int max(ControlId id) const { return m_max[index(id)]; }

    /// Code sets a position. Returns true when it changed.
    bool set(ControlId id, int position);
    /// The user moved a control. Returns true when it changed.
    bool userSet(ControlId id, int position);
    /// Changes a range (list lengths grow and shrink); the position is clamped into it, and a
    /// changed position fires as a code change would.
    void setRange(ControlId id, int min, int max);

    void setHandler(ControlId id, Handler handler) { m_handlers[index(id)] = std::move(handler); }
    /// Takes the positions and ranges of `other`, firing nothing and keeping this object's handlers.
    void copyPositionsFrom(const Controls& other)
    {
        m_pos = other.m_pos;
        m_min = other.m_min;
        m_max = other.m_max;
    }

    static const ControlInfo& info(ControlId id);
    static std::optional<ControlId> find(std::string_view name);

private:
    static std::size_t index(ControlId id) { return static_cast<std::size_t>(id); }
    bool change(ControlId id, int position, bool fire);

    std::array<int, ControlCount> m_pos{};
    std::array<int, ControlCount> m_min{};
    std::array<int, ControlCount> m_max{};
    std::array<Handler, ControlCount> m_handlers;
};

} // namespace ravik
