#pragma once

namespace ravik {
struct Workspace;
}

namespace ravik::ui {

class PageWidgets;

/// Brings the pages' widgets in line with the session's state: the labels, the buttons' and
/// other widgets' visibility and enabled state, the controls' positions (with their own signals
/// blocked, so only a person's change reaches the core), the grids and the charts.
void RenderPageWidgets(const PageWidgets& widgets, const ravik::Workspace& ws);

} // namespace ravik::ui
