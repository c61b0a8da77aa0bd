#pragma once

// Whether the test runs under Wine on Linux rather than on Windows itself: for the few checks
// where Wine is known to answer otherwise than Windows does.
bool UnderWine();
