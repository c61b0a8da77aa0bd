/*
 * Passes RunGame to RunEngine and returns its result as exit code.
 */
#include "app/game.h"
#include "engine/run_engine.h"

int main(int argc, char** argv) {
  return RunEngine(argc, argv, RunGame);
}
