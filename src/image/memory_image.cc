#include "image/memory_image.h"

#include <cerrno>
#include <cstring>
#include <exception>

#include "image/database_header.h"
#include "image/spectrum_formats.h"
#include "image/stop.h"

MemoryImage image;

namespace {

struct Window {
  long fileOffset;
  uint16_t baseAddress;
  uint16_t length;
};

// Indexed by Machine.
const Window kWindows[] = {
    {0x1C1B, 0x5C00, 0xA400},  // Spectrum: 27-byte header, then RAM from 0x4000
    {0x1C00, 0x1B00, 0xA500},  // Cpc
    {0x0874, 0x0800, 0xA500},  // C64
};

// Both compared with their terminating byte: the CPC signature ends with a
// zero, the VICE one with 0x1A.
const char kCpcSignature[] = "MV - SNA";                 // 9 bytes with the NUL
const char kViceSignature[] = "VICE Snapshot File\x1A";  // 19 bytes

// Closes the snapshot when loading stops the run, since one process may
// run many times; a load that succeeds leaves it open for the driver.
struct CloseIfStopped {
  FILE* file;
  ~CloseIfStopped() {
    if (std::uncaught_exceptions() > 0)
      fclose(file);
  }
};

void reportReadFailure(const char* path, FILE* file) {
  if (ferror(file))
    reportSystemError(path, errno);
  else
    reportShortRead(path);
}

}  // namespace

FILE* loadSnapshot(const char* path) {
  FILE* file = fopen(path, "rb");
  if (!file) {
    reportSystemError(path, errno);
    stopRun(1);
  }
  CloseIfStopped closer{file};
  if (loadSpectrumFormat(path, file))
    return file;

  // A short header is reported but not fatal: the window read below fails
  // on such a file anyway.
  uint8_t head[20] = {};
  if (fread(head, 1, sizeof head, file) < sizeof head)
    reportReadFailure(path, file);
  clearerr(file);

  image.machine = Machine::Spectrum;
  if (memcmp(head, kCpcSignature, 9) == 0) {
    fprintf(stderr, "CPC snapshot signature found.\n");
    image.machine = Machine::Cpc;
    dbVersion = 10;
  }
  if (memcmp(head, kViceSignature, 19) == 0) {
    fprintf(stderr, "C64 snapshot signature found.\n");
    image.machine = Machine::C64;
    dbVersion = 5;
  }
  const Window& window = kWindows[static_cast<int>(image.machine)];
  image.baseAddress = window.baseAddress;
  image.length = window.length;

  if (fseek(file, window.fileOffset, SEEK_SET) != 0) {
    reportSystemError(path, errno);
    stopRun(1);
  }
  if (fread(image.bytes, 1, image.length, file) != image.length) {
    reportReadFailure(path, file);
    stopRun(1);
  }
  return file;
}

void invalidAddress(uint16_t address) {
  fprintf(stderr, "\nInvalid address %4.4x requested. ", address);
  if (image.machine == Machine::Spectrum)
    fprintf(stderr, "Try %s the -L option.\n",
            dbVersion >= 1 ? "omitting" : "including");
  else
    fprintf(stderr, "Probably not a Quilled game.\n");
  stopRun(1);
}
