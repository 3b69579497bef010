#pragma once

// A whole workspace after its first start, with the page "Jaga" at hand: the tests of the
// targets, rules, season and hunt-table handlers share it.
#include "support/TestWorkspace.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ravik::test {

struct JagaPage : TestWorkspace
{
    JagaPage() { firstStart(); }

    std::string& cell(int column, int row)
    {
        return ws.targets.TargetsGrid[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
    }
    std::vector<std::string> column(int c, int fromRow, int toRow)
    {
        std::vector<std::string> texts;
        for (int r = fromRow; r <= toRow; ++r)
            texts.push_back(cell(c, r));
        return texts;
    }
    const std::string& label(LabelId id) { return ws.view.label(id); }
    // Hunting is under way in season `season`: the target column is season + 1.
    void hunting(int season)
    {
        ws.model.HuntMode = true;
        ws.hunt.SeasonIndex = season;
        ws.view.widget(WidgetId::SpinButton1).enabled = true;
    }
    std::vector<std::string> messages()
    {
        std::vector<std::string> texts;
        for (const auto& m : host.messages())
            texts.push_back(m.text);
        return texts;
    }
};

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace ravik::test
