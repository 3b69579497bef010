#pragma once

namespace ravik {

class Workspace;

/// The land-use pie: built-up land, other open land, young forest and other forest, each
/// marked with its share in per cent.
void PieGraph(Workspace& ws);

} // namespace ravik
