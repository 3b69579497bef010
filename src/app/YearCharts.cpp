#include "app/YearCharts.h"

#include "app/Workspace.h"

namespace ravik {

// The year charts' contents arrive with the charts; until then the season driver's calls
// leave the charts as they are.
void PopGraph(Workspace&, int) {}

void Cleargraph(Workspace&) {}

} // namespace ravik
