#include "platform/return_from_main.h"

int ReturnFromMain(int code) {
  return code;
}
