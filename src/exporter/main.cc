#include "exporter/exporter.h"

int main(int argc, char** argv) {
  return runExporter(argc, argv);
}
