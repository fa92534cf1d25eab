#include "base/memory.h"

void refuseAddress(uint16_t address) {
  throw InvalidAddress{address};
}
