#include "platform/return_from_main.h"

#include <cstdlib>

int ReturnFromMain(int code) {
  std::exit(code);
}
