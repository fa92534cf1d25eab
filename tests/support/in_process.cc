#include "support/in_process.h"

#include <cstdlib>
#include <cstring>

#include "driver/driver.h"
#include "driver/options.h"
#include "game/game.h"
#include "image/database_header.h"
#include "image/memory_image.h"
#include "text/output_stream.h"
#include "text/render.h"

namespace {

struct Window {
  uint16_t base, length;
};

Window windowOf(Machine machine) {
  switch (machine) {
    case Machine::Cpc: return {0x1B00, 0xA500};
    case Machine::C64: return {0x0800, 0xA500};
    case Machine::Spectrum: break;
  }
  return {0x5C00, 0xA400};
}

}  // namespace

void loadFixture(Fixture& fixture, char mode) {
  resetRunState();
  options.programName = "dorvane";
  options.inputPath = "fixture";
  options.mode = mode;

  const std::vector<uint8_t>& memory = fixture.memory();
  const Window window = windowOf(fixture.machine());
  image.machine = fixture.machine();
  image.baseAddress = window.base;
  image.length = window.length;
  memset(image.bytes, 0, sizeof image.bytes);
  memcpy(image.bytes, memory.data() + window.base, window.length);
  switch (fixture.machine()) {
    case Machine::Spectrum: dbVersion = fixture.later() ? 10 : 0; break;
    case Machine::Cpc: dbVersion = 10; break;
    case Machine::C64: dbVersion = 5; break;
  }
  locateDatabase("fixture", "dorvane");
  readDatabaseHeader();
}

OutputCapture::OutputCapture() : saved_(out) {
  stream_ = open_memstream(&buffer_, &size_);
  out = stream_;
}

OutputCapture::~OutputCapture() {
  out = saved_;
  fclose(stream_);
  free(buffer_);
}

std::string OutputCapture::text() {
  fflush(stream_);
  return std::string(buffer_, size_);
}
