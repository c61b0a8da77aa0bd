#pragma once

// Once-only module initialisers of this layer. Each first runs the initialisers of the modules
// it depends on, then its own body; a second call does nothing.
void InitAudioSampleFormatsModule();  // audio sample formats
void InitAudioSamplesModule();        // audio samples
void InitAudioModule();               // audio
void InitAudioOutputProbe();          // audio output probe
void InitSonvraDriverModule();        // Sonvra audio driver
void InitOggLoaderModule();           // Ogg loader
void InitSndFileLoaderModule();       // WAV, AIFF and FLAC loader
