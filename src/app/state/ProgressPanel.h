#pragma once

#include <string>
#include <vector>

namespace ravik {

/// What the progress panel and the population chart's overlay show, for the view to draw.
struct PanelText
{
    std::string text;
    int x = 0, y = 0;
    int pixelSize = 15;
    enum class Font { Default, Arial, Courier } font = Font::Default;
};
struct ProgressPanelContent
{
    std::vector<PanelText> texts;
    int cancelLeft = 0, cancelTop = 0, cancelRight = 0, cancelBottom = 0; // the box "Avbryt"
    int barLeft = 0, barTop = 0, barRight = 0, barBottom = 0;             // the progress bar's outline
    int barFill = 0;                                                      // filled pixels from the left
};

} // namespace ravik
