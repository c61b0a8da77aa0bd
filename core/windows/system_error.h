#pragma once

// The errno value that says the same as the calling thread's last Windows error, so that both
// systems report failures in the same terms.
int ErrnoOfLastError();
