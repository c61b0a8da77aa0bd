#include "../process_age.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

// From the process's start time and the machine's uptime, both read at 10 ms resolution.
double ProcessAgeMillis() {
  std::ifstream statFile("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
  // Fields after the command name, which is in parentheses and may hold spaces.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  for (int i = 3; i < 22; ++i) fields >> field;
  unsigned long long startTicks = 0;
  fields >> startTicks;
  double uptimeSeconds = 0;
  std::ifstream("/proc/uptime") >> uptimeSeconds;
  return (uptimeSeconds - static_cast<double>(startTicks) / sysconf(_SC_CLK_TCK)) * 1000.0;
}
