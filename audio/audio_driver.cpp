/*
 * Keeps the list of audio drivers and the one in use, and sends channel requests to that one.
 * Drivers link themselves in when constructed, and the current one is chosen by name, or on first
 * use. CreateSilentAudioDriver has to run before that, because the silent driver is the fallback
 * when no other starts.
 */
#include "audio/audio_driver.h"

#include "audio/channel.h"
#include "audio/sound.h"

namespace {

constexpr size_t MAX_LISTED_DRIVERS = 100;

// Never destroyed: the audio shutdown runs as an exit handler, which may come after the
// destructors of statics made later than its registration.
TRef<TAudioDriver>& Head() {
  static auto* head = new TRef<TAudioDriver>();
  return *head;
}

TRef<TAudioDriver>& Silent() {
  static auto* silent = new TRef<TAudioDriver>();
  return *silent;
}

TRef<TAudioDriver>& Current() {
  static auto* current = new TRef<TAudioDriver>();
  return *current;
}

}  // namespace

// next_ takes the old head before the body replaces it; the other way round the driver would link
// to itself.
TAudioDriver::TAudioDriver() : next_(Head()) {
  Head() = TRef<TAudioDriver>(this);
}

TString TAudioDriver::DriverName() {
  return Str("Null");
}

int TAudioDriver::Start() {
  return 1;
}

int TAudioDriver::Stop() {
  return 0;
}

TRef<TSound> TAudioDriver::MakeSound(const TRef<TAudioSample>&, int32_t) {
  return MakeRef<TSound>();
}

TRef<TChannel> TAudioDriver::ReserveChannel() {
  return MakeRef<TChannel>();
}

TRef<TAudioDriver> FirstAudioDriver() {
  return Head();
}

void CreateSilentAudioDriver() {
  if (!Silent()) Silent() = MakeRef<TAudioDriver>();
}

std::vector<TString> ListAudioDrivers() {
  std::vector<TString> names;
  for (auto driver = Head(); driver && names.size() < MAX_LISTED_DRIVERS; driver = driver->Next())
    names.push_back(driver->DriverName());
  return names;
}

int HasAudioDriver(const TString& name) {
  const TString wanted = LowerAscii(name);
  for (auto driver = Head(); driver; driver = driver->Next())
    if (LowerAscii(driver->DriverName()) == wanted) return 1;
  return 0;
}

int SelectAudioDriver(const TString& name) {
  const TString wanted = LowerAscii(name);
  ShutdownAudioDriver();
  // The silent driver is made current before the search, so an unknown name or a failed start
  // leaves it in place.
  Current() = Silent();
  for (auto driver = Head(); driver; driver = driver->Next()) {
    if (LowerAscii(driver->DriverName()) != wanted) continue;
    // The newest driver with the name decides; an older one of the same name is not tried.
    if (driver->Start() == 0) return 0;
    Current() = driver;
    return 1;
  }
  return 0;
}

TRef<TAudioDriver> CurrentAudioDriver() {
  if (!Current()) {
    if (!SelectAudioDriver(Str("Sonvra"))) SelectAudioDriver(Str("Null"));
  }
  return Current();
}

void ShutdownAudioDriver() {
  if (!Current()) return;
  // The local reference keeps the driver alive through Stop, and clearing Current first makes a
  // nested shutdown return at once.
  TRef<TAudioDriver> stopping = Current();
  Current() = nullptr;
  stopping->Stop();
}

TRef<TChannel> ReserveChannel() {
  return CurrentAudioDriver()->ReserveChannel();
}
