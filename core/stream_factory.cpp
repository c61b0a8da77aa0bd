/*
 * Opens a url as a stream by trying three routes in turn. A url that is itself a stream gets a
 * wrapper, a string without "::" is opened as a file, and the rest is offered to a linked list of
 * factories. Factories join that list from their constructor, so one must exist before a url that
 * needs it is opened.
 */
#include "core/stream.h"
#include "core/tc_stream.h"

namespace {
// Registrations last for the life of the process; the list is never destroyed, so nothing
// registered is torn down while other modules' state is already gone at exit.
TRef<TStreamFactory>& Head() {
  static auto* head = new TRef<TStreamFactory>();
  return *head;
}
}  // namespace

TStreamFactory::TStreamFactory() : next_(Head()) {
  // The newest factory becomes the head, so it is asked before those registered earlier.
  Head() = TRef<TStreamFactory>(this);
}

TRef<TStreamFactory> FirstStreamFactory() {
  return Head();
}

TRef<TStream> OpenUrlStream(const TRef<TObject>& url, int readable, int writeable) {
  // Closing the returned wrapper only drops its reference, so the caller's stream stays open.
  if (auto stream = url.As<TStream>()) return TStreamStream::FromStream(stream);
  TString s = UnboxString(url);
  TString protocol;
  TString path;
  if (!s.empty()) {
    size_t sep = s.find(u"::");
    if (sep == TString::npos) return TCStream::OpenPath(s, readable, writeable);
    protocol = LowerAscii(std::u16string_view(s).substr(0, sep));
    // The first "::" splits: "ZIP::a::b" gives protocol "zip" and path "a::b".
    path = s.substr(sep + 2);
  }
  // An empty string arrives here with protocol and path both empty, and the first factory to
  // return a stream wins.
  for (auto factory = Head(); factory; factory = factory->Next()) {
    if (auto stream = factory->TryOpen(url, protocol, path, readable, writeable)) return stream;
  }
  return nullptr;
}

TRef<TStream> OpenUrlStream(const TString& url, int readable, int writeable) {
  return OpenUrlStream(BoxString(url), readable, writeable);
}

TRef<TStream> OpenForReading(const TRef<TObject>& url) {
  return OpenUrlStream(url, 1, 0);
}

TRef<TStream> OpenForReading(const TString& url) {
  return OpenUrlStream(url, 1, 0);
}

TRef<TStream> OpenForWriting(const TRef<TObject>& url) {
  return OpenUrlStream(url, 0, 1);
}

TRef<TStream> OpenForWriting(const TString& url) {
  return OpenUrlStream(url, 0, 1);
}
