#pragma once

namespace ravik::test {

/// A loopback TCP port that nothing listened on a moment ago, for a server a test starts.
int FreeLoopbackPort();

} // namespace ravik::test
