/*
 * Guards module initialisers and records their start order.
 */
#include "core/module_init.h"

namespace {
std::vector<std::string>& Order() {
  static std::vector<std::string> order;
  return order;
}
}  // namespace

bool BeginModuleInit(bool& done, const char* moduleName) {
  if (done) return false;
  // The flag is set before the body runs, so a repeated call during that body returns at once.
  done = true;
  Order().emplace_back(moduleName);
  return true;
}

const std::vector<std::string>& InitialisedModules() {
  return Order();
}
