/*
 * Writes a fixed prefix, the number in decimal and a newline into the caller's array, without a
 * terminating null.
 */
#include "platform/signal_line.h"

size_t FormatSignalLine(int signal, char (&line)[kSignalLineSize]) {
  static const char kPrefix[] = "signal!:";
  size_t n = 0;
  for (const char* p = kPrefix; *p != '\0'; ++p) line[n++] = *p;
  char digits[12];
  size_t d = 0;
  unsigned value = static_cast<unsigned>(signal);
  // Digits come out lowest first, 15 as '5' then '1'; testing afterwards gives 0 its one digit.
  do {
    digits[d++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (d > 0) line[n++] = digits[--d];
  line[n++] = '\n';
  return n;
}
