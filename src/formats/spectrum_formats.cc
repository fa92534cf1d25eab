// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/spectrum_formats.h"

#include <optional>
#include <vector>

#include "formats/programs.h"
#include "formats/spectrum_identify.h"
#include "formats/spectrum_library.h"
#include "formats/spectrum_native.h"
#include "formats/spectrum_tape.h"
#include "formats/z80_check.h"

namespace dorvane::formats {

namespace {

void openLibraryFor(const Contents& contents) {
  std::string reason;
  if (!openSpectrumLibrary(reason))
    failLoading(contents.path, std::string("reading this file needs libspectrum (") +
                                   kSpectrumLibraryName + "): " + reason);
}

// The checks every format of the library gets before it is read (a tape's
// blocks are checked as they are counted, spectrum_tape.cc).
void checkReadable(const Contents& contents, const SpectrumFormat& format) {
  if (contents.tooLarge)
    failLoading(contents.path, std::string("too large for a ") + format.name + " (over " +
                                   std::to_string(kMaxInputSize >> 20) + " MiB)");
  // libspectrum 1.5.0 copies an .sp file's memory 16K too high and past
  // the end of its own buffer.  Its .zxs reader copies an uncompressed page
  // from its own stack, leaves a variable unset on which each chunk's
  // reading depends, and takes the length of a compressed one from bytes it
  // has not checked are there (exit 134 or 139 on a file of a few dozen
  // bytes): no check of ours could make either safe.
  if (format.id == LIBSPECTRUM_ID_SNAPSHOT_SP || format.id == LIBSPECTRUM_ID_SNAPSHOT_ZXS)
    failLoading(contents.path,
                std::string(format.name) +
                    "s cannot be read safely; convert it to .z80 or .sna first");
  if (format.id == LIBSPECTRUM_ID_SNAPSHOT_Z80) {
    const std::string problem = z80Problem(contents.data(), contents.size);
    if (!problem.empty())
      failLoading(contents.path,
                  std::string("cannot read the ") + format.name + ": " + problem);
  }
}

// The library's session lasts as long as the file: a tape's blocks stay
// the library's.  It reads the contents with the margin behind them.
class SpectrumFile : public RecognisedFile {
 public:
  explicit SpectrumFile(const Contents& contents)
      : contents_(withReadMargin(contents, withMargin_)) {}

  // Null when the contents hold none of the library's formats.
  const SpectrumFormat* identify() {
    format_ = identifyFormat(contents_);
    if (!format_)
      return nullptr;
    checkReadable(contents_, *format_);
    catalogue = {Machine::Spectrum, format_->name, singleProgram()};
    if (format_->tape) {
      session_.withTapeMargins();
      tape_.emplace(contents_, *format_);
      catalogue.programs = tape_->programs();
    }
    return format_;
  }

  void load(int number, LoadNotes& notes, LoadedImage& image) override {
    std::vector<uint8_t> memory(0x10000, 0);
    if (tape_)
      tape_->load(number, notes, memory.data());
    else
      readSpectrumSnapshot(contents_, *format_, memory.data());
    notes.push_back({LoadNote::Kind::Read, format_->name});
    if (tape_)
      fillWindow(Machine::Spectrum, memory.data(), image.memory);
    else
      fillSnapshotMemory(Machine::Spectrum, memory.data(), image);
  }

 private:
  Contents withMargin_;  // before contents_, which may refer to it
  const Contents& contents_;
  SpectrumLibrarySession session_;
  const SpectrumFormat* format_ = nullptr;
  std::optional<SpectrumTape> tape_;
};

// A file read without the library (spectrum_native.h): a 48K .z80's
// memory, or a tape whose blocks point into the contents.
class NativeSpectrumFile : public RecognisedFile {
 public:
  NativeSpectrumFile(const Contents& contents, const SpectrumFormat& format)
      : contents_(contents), format_(format) {}

  // False when the contents are not wholly what the native reader knows.
  bool read() {
    if (format_.tape) {
      std::vector<RawTapeBlock> blocks;
      if (!readNativeTape(contents_, format_.id == LIBSPECTRUM_ID_TAPE_TZX, blocks))
        return false;
      tape_.emplace(contents_, blocks);
      catalogue = {Machine::Spectrum, format_.name, tape_->programs()};
      return true;
    }
    memory_.assign(0x10000, 0);
    if (!readNativeZ80(contents_, memory_.data()))
      return false;
    catalogue = {Machine::Spectrum, format_.name, singleProgram()};
    return true;
  }

  void load(int number, LoadNotes& notes, LoadedImage& image) override {
    if (!tape_) {
      notes.push_back({LoadNote::Kind::Read, format_.name});
      fillSnapshotMemory(Machine::Spectrum, memory_.data(), image);
      return;
    }
    std::vector<uint8_t> memory(0x10000, 0);
    tape_->load(number, notes, memory.data());
    notes.push_back({LoadNote::Kind::Read, format_.name});
    fillWindow(Machine::Spectrum, memory.data(), image.memory);
  }

 private:
  const Contents& contents_;
  const SpectrumFormat& format_;
  std::vector<uint8_t> memory_;  // a snapshot's 64K
  std::optional<SpectrumTape> tape_;
};

}  // namespace

std::vector<std::string> spectrumFormatExtensions() {
  std::vector<std::string> extensions;
  for (const SpectrumFormat& format : spectrumFormats())
    extensions.push_back(format.extension);
  return extensions;
}

void failSpectrumRead(const std::string& path, const SpectrumFormat& format, int error) {
  failLoading(path, std::string("cannot read the ") + format.name + ": " +
                        libraryDetail(static_cast<libspectrum_error>(error)));
}

std::unique_ptr<RecognisedFile> recogniseSpectrumNatively(const Contents& contents) {
  const SpectrumFormat* format = nativeFormat(contents);
  if (!format)
    return nullptr;
  auto file = std::make_unique<NativeSpectrumFile>(contents, *format);
  if (!file->read())
    return nullptr;
  return file;
}

std::unique_ptr<RecognisedFile> recogniseSpectrumThroughLibrary(
    const Contents& contents) {
  openLibraryFor(contents);
  auto file = std::make_unique<SpectrumFile>(contents);
  if (!file->identify())
    return nullptr;
  return file;
}

std::unique_ptr<RecognisedFile> recogniseSpectrumFormat(Source& source, LoadNotes&) {
  const Contents& contents = *source.contents();
  if (std::unique_ptr<RecognisedFile> file = recogniseSpectrumNatively(contents))
    return file;
  return recogniseSpectrumThroughLibrary(contents);
}

}  // namespace dorvane::formats
