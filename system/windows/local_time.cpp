#include "system/local_time.h"

bool LocalTime(std::time_t moment, std::tm& local) {
  return localtime_s(&local, &moment) == 0;
}
