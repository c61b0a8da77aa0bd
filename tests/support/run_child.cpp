/*
 * Runs a child to its end, killing it after 60000 ms, one minute.
 */
#include "tests/support/child_process.h"

ChildResult RunChild(const std::string& program, const std::vector<std::string>& args,
                     const std::string& workingDirectory) {
  TChildProcess child(program, args, workingDirectory);
  return child.Wait(60000);
}
