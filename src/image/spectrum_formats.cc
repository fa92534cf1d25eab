#include "image/spectrum_formats.h"

#include <vector>

#include "base/stop.h"
#include "image/spectrum_identify.h"
#include "image/spectrum_library.h"
#include "image/unpack.h"

void failSpectrumRead(const std::string& path, const SpectrumFormat& format,
                      int error) {
  stopRun(1, path + ": cannot read the " + format.name + ": " +
                 libraryDetail(static_cast<libspectrum_error>(error)) + "\n");
}

bool loadSpectrumFormat(const InputFile& file, FILE* notes,
                        LoadedImage& loaded) {
  if (leftToNativeReader(file))
    return false;
  std::string problem;
  if (!openSpectrumLibrary(problem))
    stopRun(1, file.path + ": reading this file needs libspectrum (" +
                   kSpectrumLibraryName + "): " + problem + "\n");
  SpectrumLibrarySession session;
  SpectrumInput input = inputOf(file);
  bool tooLarge = file.tooLarge;
  if (isBzip2(input)) {
    SpectrumInput unpacked;
    if (!unpackBzip2(input.data(), input.size, kInputMargin, unpacked.bytes,
                     unpacked.size, problem)) {
      if (mayBeSna(input))
        return false;
      stopRun(1, file.path + ": cannot unpack the file: " + problem + "\n");
    }
    unpacked.name = unpackedName(file.path);
    unpacked.packed = true;
    input = std::move(unpacked);
    tooLarge = false;
  }
  const SpectrumFormat* format = identifyFormat(file.path, input);
  if (!format)
    return false;
  if (tooLarge)
    stopRun(1, file.path + ": too large for a " + format->name + " (over " +
                   std::to_string(kMaxInputSize >> 20) + " MiB)\n");
  if (format->id == LIBSPECTRUM_ID_SNAPSHOT_SP)
    // libspectrum 1.5.0 copies an .sp file's memory 16K too high and past
    // the end of its own buffer.
    stopRun(1, file.path + ": SP snapshots cannot be read safely; convert it "
                           "to .z80 or .sna first\n");
  std::vector<uint8_t> memory(0x10000, 0);
  if (format->tape)
    readSpectrumTape(file.path, input, *format, notes, memory.data());
  else
    readSpectrumSnapshot(file.path, input, *format, memory.data());
  loaded = imageFromMemory(Machine::Spectrum, memory.data(), format->name);
  fprintf(notes, "%s read.\n", format->name);
  return true;
}
