#pragma once

// Once-only module initialisers of this layer. Each first runs the initialisers of the modules
// it depends on, then its own body; a second call does nothing.
void InitStreamsModule();     // streams
void InitDataModule();        // data objects and types
void InitBankModule();        // banks
void InitBankStreamModule();  // bank streams
void InitFileSystemModule();  // file system
void InitListModule();        // linked list
