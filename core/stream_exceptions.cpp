/*
 * Gives each stream exception a fixed message that says nothing about which stream failed.
 */
#include "core/stream.h"

TString TStreamException::ToString() const {
  return Str("Stream error");
}

TString TStreamReadException::ToString() const {
  return Str("Error reading from stream");
}

TString TStreamWriteException::ToString() const {
  return Str("Error writing to stream");
}
