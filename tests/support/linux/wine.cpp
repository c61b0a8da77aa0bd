/*
 * Answers with a constant, as a Linux build does not run under Wine.
 */
#include "tests/support/wine.h"

bool UnderWine() {
  return false;
}
