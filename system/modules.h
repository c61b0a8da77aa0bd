#pragma once

// Once-only module initialisers of this layer. Each first runs the initialisers of the modules
// it depends on, then its own body; a second call does nothing.
void InitHooksModule();        // hooks: the table of hook chains
void InitEventsModule();       // events: allocates EventHookId
void InitSystemModule();       // system: the current system driver
void InitPolledInputModule();  // polled input: key, mouse and character tables
