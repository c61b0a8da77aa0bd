#include "app/game.h"
#include "app/process_entry.h"

int main(int argc, char** argv) {
  return RunProcess(argc, argv, RunGameModule);
}
