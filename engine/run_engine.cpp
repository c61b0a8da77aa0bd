#include "engine/run_engine.h"

#include "engine/modules.h"
#include "engine/process_entry.h"

namespace {

void (*theGame)() = nullptr;

// Module initialisers run inside the process entry, so that an error they raise takes the
// uncaught-error path like one from the game.
void InitialiseThenPlay() {
  InitAllModules();
  if (theGame != nullptr) theGame();
}

}  // namespace

int RunEngine(int argc, char** argv, void (*game)()) {
  theGame = game;
  return RunProcess(argc, argv, InitialiseThenPlay);
}
