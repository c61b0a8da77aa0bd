#pragma once

// How long this process has run, in milliseconds, as the system's own record of its start tells.
double ProcessAgeMillis();
