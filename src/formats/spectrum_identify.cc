// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/spectrum_identify.h"

#include <cstring>

#include "formats/machine.h"
#include "formats/spectrum_formats.h"
#include "formats/spectrum_library.h"

namespace dorvane::formats {

namespace {

// The 128K .sna sizes; libspectrum reads these, a 48K one keeps to the
// .SNA reader of the machines' own snapshots.
const size_t k128kSnaSizes[] = {131103, 147487};

const SpectrumFormat kFormats[] = {
    {LIBSPECTRUM_ID_SNAPSHOT_Z80, ".z80", false, false, "Z80 snapshot"},
    {LIBSPECTRUM_ID_SNAPSHOT_SZX, ".szx", true, false, "SZX snapshot"},
    {LIBSPECTRUM_ID_SNAPSHOT_SNP, ".snp", false, false, "SNP snapshot"},
    {LIBSPECTRUM_ID_SNAPSHOT_SP, ".sp", false, false, "SP snapshot"},
    {LIBSPECTRUM_ID_SNAPSHOT_ZXS, ".zxs", true, false, "ZXS snapshot"},
    {LIBSPECTRUM_ID_SNAPSHOT_SNA, ".sna", false, false, "SNA snapshot"},
    {LIBSPECTRUM_ID_TAPE_TAP, ".tap", false, true, "TAP tape"},
    {LIBSPECTRUM_ID_TAPE_TZX, ".tzx", true, true, "TZX tape"},
};

const SpectrumFormat* formatOf(libspectrum_id_t id) {
  for (const SpectrumFormat& format : kFormats)
    if (format.id == id)
      return &format;
  return nullptr;
}

bool is128kSna(size_t size) {
  for (size_t known : k128kSnaSizes)
    if (size == known)
      return true;
  return false;
}

// What libspectrum (1.5.0) takes a file for whatever its name: packed
// files, and the formats above that carry a signature.
struct Signature {
  size_t offset;
  const char* bytes;
  size_t length;
};

const Signature kNameBlindSignatures[] = {
    {0, "\x1F\x8B", 2}, {0, "BZh", 3},     {0, "PK\x03\x04", 4},
    {0, "ZXST", 4},     {0, "ZXTape!", 7}, {8, "SNAP", 4},
};

// A file that libspectrum would only hand back to the .SNA reader.
bool isPlain48kSna(const InputFile& file) {
  if (!hasSnaSize(file.bytes.size()) || !endsWith(file.path, ".sna"))
    return false;
  for (const Signature& signature : kNameBlindSignatures)
    if (memcmp(file.bytes.data() + signature.offset, signature.bytes,
               signature.length) == 0)
      return false;
  return true;
}

}  // namespace

std::span<const SpectrumFormat> spectrumFormats() {
  return kFormats;
}

bool leftToNativeReader(const InputFile& file) {
  // Pipes and devices cannot be read twice, and directories not at all:
  // those go to the .SNA reader untouched, with its diagnostics.
  return !file.regular || file.readError != 0 ||
         machineBySignature(file.bytes.data(), file.bytes.size()) != Machine::Spectrum ||
         isPlain48kSna(file);
}

const SpectrumFormat* identifyFormat(const Contents& contents) {
  // What a file unpacks to is told by its signature first, as a file is:
  // libspectrum would take a packed CPC snapshot named .sna for its own.
  if (machineBySignature(contents.data(), contents.size) != Machine::Spectrum)
    return nullptr;
  libspectrum_id_t id = LIBSPECTRUM_ID_UNKNOWN;
  if (lib.identify_file_raw(&id, contents.name.c_str(), contents.data(),
                            contents.size) != LIBSPECTRUM_ERROR_NONE)
    return nullptr;
  // It scores a .tap whose bytes 8 to 11 are 0xFF (a first block of such
  // data, with no header before it) as a Warajevo tape, which we do not
  // read: under that name it is taken for what it is called.
  if (id == LIBSPECTRUM_ID_TAPE_WARAJEVO && endsWith(contents.name, ".tap"))
    id = LIBSPECTRUM_ID_TAPE_TAP;
  // Anything else, a file packed once more among it, is no Spectrum file
  // we read.
  const SpectrumFormat* format = formatOf(id);
  if (!format)
    return nullptr;
  if (!format->signature && !endsWith(contents.name, format->extension))
    return nullptr;
  if (format->id == LIBSPECTRUM_ID_SNAPSHOT_SNA && !contents.packed() &&
      !is128kSna(contents.size))
    return nullptr;
  return format;
}

}  // namespace dorvane::formats
