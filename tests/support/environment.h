#pragma once

#include <string>

// Sets or removes a variable of this process's environment, where both the C runtime's getenv
// and the system's own calls (which SDL uses on Windows) see it.
void SetEnvironment(const std::string& name, const std::string& value);
void UnsetEnvironment(const std::string& name);
