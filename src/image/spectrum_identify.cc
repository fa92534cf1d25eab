/*
 * Decides which libspectrum format a file holds, if any, by checking the library's answer against
 * the file's name and size. leftToNativeReader works without the library and picks out files that
 * belong to the .SNA reader. The others become a SpectrumInput, which identifyFormat examines
 * through `lib`, so the library must be open by then. A gzip or zip file is identified twice,
 * first as a container and then by its content. A null result means that the file is no format
 * read here, while one that cannot be unpacked normally stops the run.
 */
#include "image/spectrum_identify.h"

#include <cstring>

#include "base/stop.h"
#include "image/machine.h"
#include "image/spectrum_library.h"

namespace {

// The 128K .sna sizes; libspectrum reads these, a 48K one keeps to the
// .SNA reader of the machines' own snapshots.
const size_t k48kSnaSize = 49179;
// The larger size holds one more 16K bank: 147487 - 131103 = 16384.
const size_t k128kSnaSizes[] = {131103, 147487};

// The columns are id, extension, signature, tape and name. Extensions must be in lower case,
// because endsWith folds only the file's name.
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

// The length test comes first, so a file shorter than the signature is never compared.
bool hasSignatureOf(const InputFile& file, Machine machine) {
  const MachineTraits& traits = traitsOf(machine);
  return file.bytes.size() >= traits.signatureLength &&
         memcmp(file.bytes.data(), traits.snapshotSignature,
                traits.signatureLength) == 0;
}

// Ignores ASCII case in `name` only: "GAME.Z80" matches ".z80", but a suffix given in capitals
// would match nothing.
bool endsWith(const std::string& name, const char* suffix) {
  size_t n = strlen(suffix);
  if (name.size() < n)
    return false;
  for (size_t i = 0; i < n; ++i) {
    char c = name[name.size() - n + i];
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i])
      return false;
  }
  return true;
}

// The result points into the static table, so it stays valid for the whole run. Null covers both
// an unknown id and formats not read here.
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
  // The exact size also keeps the loop below in bounds: the furthest comparison, "SNAP" at offset
  // 8, ends at byte 12 of 49179.
  if (file.bytes.size() != k48kSnaSize || !endsWith(file.path, ".sna"))
    return false;
  for (const Signature& signature : kNameBlindSignatures)
    if (memcmp(file.bytes.data() + signature.offset, signature.bytes,
               signature.length) == 0)
      return false;
  return true;
}

// Names the container rather than its content, so a gzip file comes back as gzip. A library error
// counts as an unknown format.
libspectrum_id_t rawFormat(const SpectrumInput& input) {
  libspectrum_id_t id = LIBSPECTRUM_ID_UNKNOWN;
  if (lib.identify_file_raw(&id, input.name.c_str(), input.data(),
                            input.size) != LIBSPECTRUM_ERROR_NONE)
    return LIBSPECTRUM_ID_UNKNOWN;
  return id;
}

[[noreturn]] void failUnpack(const std::string& path, const std::string& problem) {
  stopRun(1, path + ": cannot unpack the file: " + problem + "\n");
}

}  // namespace

bool leftToNativeReader(const InputFile& file) {
  // Pipes and devices cannot be read twice, and directories not at all:
  // those go to the .SNA reader untouched, with its diagnostics.
  return !file.regular || file.readError != 0 ||
         hasSignatureOf(file, Machine::Cpc) ||
         hasSignatureOf(file, Machine::C64) || isPlain48kSna(file);
}

SpectrumInput inputOf(const InputFile& file) {
  SpectrumInput input;
  // Reserving the margin too lets the later resize add the zeros without moving the bytes again.
  input.bytes.reserve(file.bytes.size() + kInputMargin);
  input.bytes.assign(file.bytes.begin(), file.bytes.end());
  input.size = file.bytes.size();
  input.bytes.resize(input.size + kInputMargin, 0);
  input.name = file.path;
  return input;
}

bool isBzip2(const SpectrumInput& input) {
  return rawFormat(input) == LIBSPECTRUM_ID_COMPRESSED_BZ2;
}

bool mayBeSna(const SpectrumInput& input) {
  return input.size == k48kSnaSize;
}

std::string unpackedName(const std::string& path) {
  for (const char* suffix : {".gz", ".bz2"})
    if (endsWith(path, suffix))
      return path.substr(0, path.size() - strlen(suffix));
  return path;
}

const SpectrumFormat* identifyFormat(const std::string& path,
                                     SpectrumInput& input) {
  libspectrum_id_t id = rawFormat(input);
  libspectrum_class_t rawClass = LIBSPECTRUM_CLASS_UNKNOWN;
  lib.identify_class(&rawClass, id);
  if (rawClass == LIBSPECTRUM_CLASS_COMPRESSED) {
    // libspectrum unpacks gzip and zip safely; bzip2 is done before, and
    // the rest is no Spectrum file we know.
    if (id != LIBSPECTRUM_ID_COMPRESSED_GZ &&
        id != LIBSPECTRUM_ID_COMPRESSED_ZIP)
      return nullptr;
    // Changes the tests below: the packing suffix is dropped from the name, and the 128K size test
    // is skipped.
    input.packed = true;
    libspectrum_class_t innerClass;
    libspectrum_error error = lib.identify_file_with_class(
        &id, &innerClass, input.name.c_str(), input.data(), input.size);
    if (error != LIBSPECTRUM_ERROR_NONE) {
      // A file of exactly 49179 bytes may only look packed by chance, so it goes to the .SNA
      // reader instead of stopping the run.
      if (mayBeSna(input))
        return nullptr;
      failUnpack(path, libraryDetail(error));
    }
  }
  const SpectrumFormat* format = formatOf(id);
  if (!format)
    return nullptr;
  const std::string name = input.packed ? unpackedName(input.name) : input.name;
  if (!format->signature && !endsWith(name, format->extension))
    return nullptr;
  // For a gzip or zip file `size` is the packed length, which says nothing about the snapshot
  // inside.
  if (format->id == LIBSPECTRUM_ID_SNAPSHOT_SNA && !input.packed &&
      !is128kSna(input.size))
    return nullptr;
  return format;
}
