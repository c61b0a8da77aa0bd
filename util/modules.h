#pragma once

// Once-only module initialisers of this layer. Each first runs the initialisers of the modules
// it depends on, then its own body; a second call does nothing.
void InitRandomModule();  // random numbers
