/*
 * Opens streams that callers can seek in, by passing the URL to OpenUrlStream and buffering the
 * result in a bank where needed.
 */
#include "core/bank_stream.h"
#include "core/file_system.h"

TRef<TStream> OpenFileStream(const TRef<TObject>& url, int readable, int writeable) {
  TRef<TStream> stream = OpenUrlStream(url, readable, writeable);
  // A position of -1 marks a stream that cannot seek. Null is tested first, so a failed open
  // returns null without being asked for its position.
  if (!stream || stream->Position() != -1) return stream;
  return TBankStream::FromBank(TBank::LoadFrom(TRef<TObject>(stream)));
}

TRef<TStream> OpenFileStream(const TString& url, int readable, int writeable) {
  return OpenFileStream(BoxString(url), readable, writeable);
}

TRef<TStream> OpenFileForReading(const TRef<TObject>& url) {
  return OpenFileStream(url, 1, 0);
}

TRef<TStream> OpenFileForReading(const TString& url) {
  return OpenFileStream(url, 1, 0);
}

TRef<TStream> OpenFileForWriting(const TRef<TObject>& url) {
  return OpenFileStream(url, 0, 1);
}

TRef<TStream> OpenFileForWriting(const TString& url) {
  return OpenFileStream(url, 0, 1);
}

void CloseFileStream(const TRef<TStream>& stream) {
  stream->CloseIO();
}
