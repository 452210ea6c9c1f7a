#include "world/Values.h"
#include <cstdio>

int main() {
  std::printf("tarvas3\n");
  return 0;
}
