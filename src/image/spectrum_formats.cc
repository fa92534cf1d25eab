#include "image/spectrum_formats.h"

#include <bzlib.h>
#include <dlfcn.h>
#include <libspectrum.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "image/memory_image.h"
#include "image/stop.h"

namespace {

using Bytes = std::vector<uint8_t>;

const uint32_t kMemorySize = 0x10000;
const uint16_t kPageSize = 0x4000;
const uint16_t kWindowStart = 0x5C00;
const uint16_t kWindowLength = 0xA400;

// Anything bigger is no snapshot or tape, and reading it whole would only
// waste memory.
const size_t kMaxFileSize = 64u << 20;

// libspectrum's .z80 reader takes in its whole header (up to 87 bytes)
// before it compares the file's length with it.  Every buffer it reads,
// the file's bytes and its own (what it unpacks from a .gz), is followed
// by this many zeros, so that such reads stay inside the buffer.
const size_t kReadMargin = 1024;

// The 128K .sna sizes; libspectrum reads these, a 48K one keeps to the
// .SNA reader of loadSnapshot.
const size_t k48kSnaSize = 49179;
const size_t k128kSnaSizes[] = {131103, 147487};

struct Format {
  libspectrum_id_t id;
  const char* extension;
  // Formats with a signature are taken whatever the file is called; the
  // others only under their own extension, since libspectrum guesses them
  // from the size too (it takes a 48K .SNA named "game" for a .z80).
  bool signature;
  bool tape;
  const char* name;
};

const Format kFormats[] = {
    {LIBSPECTRUM_ID_SNAPSHOT_Z80, ".z80", false, false, "Z80 snapshot"},
    {LIBSPECTRUM_ID_SNAPSHOT_SZX, ".szx", true, false, "SZX snapshot"},
    {LIBSPECTRUM_ID_SNAPSHOT_SNP, ".snp", false, false, "SNP snapshot"},
    {LIBSPECTRUM_ID_SNAPSHOT_SP, ".sp", false, false, "SP snapshot"},
    {LIBSPECTRUM_ID_SNAPSHOT_ZXS, ".zxs", true, false, "ZXS snapshot"},
    {LIBSPECTRUM_ID_SNAPSHOT_SNA, ".sna", false, false, "SNA snapshot"},
    {LIBSPECTRUM_ID_TAPE_TAP, ".tap", false, true, "TAP tape"},
    {LIBSPECTRUM_ID_TAPE_TZX, ".tzx", true, true, "TZX tape"},
};

// ---- libspectrum, opened when a file needs it
//
// Linked, it would map itself and ten more libraries into every run, which
// doubles the time of one that reads a plain .SNA.

const char kLibraryName[] = DORVANE_LIBSPECTRUM_SONAME;

#define DORVANE_LIBSPECTRUM_FUNCTIONS(X)                                    \
  X(init) X(mem_set_vtable) X(identify_file_raw)                            \
  X(identify_file_with_class) X(identify_class) X(machine_capabilities)     \
  X(snap_alloc) X(snap_free) X(snap_read) X(snap_machine) X(snap_pages)     \
  X(snap_out_128_memoryport) X(snap_out_plus3_memoryport) X(tape_alloc)     \
  X(tape_free) X(tape_read) X(tape_iterator_init) X(tape_iterator_next)     \
  X(tape_block_type) X(tape_block_data) X(tape_block_data_length)

#define DORVANE_LIBSPECTRUM_VARIABLES(X)                                     \
  X(error_function, libspectrum_error_function)                              \
  X(capability_128_memory, LIBSPECTRUM_MACHINE_CAPABILITY_128_MEMORY)        \
  X(capability_plus3_memory, LIBSPECTRUM_MACHINE_CAPABILITY_PLUS3_MEMORY)

// What we use of libspectrum: its functions by their names less
// "libspectrum_", and its variables.
struct Library {
#define DORVANE_FUNCTION(name) decltype(&libspectrum_##name) name = nullptr;
#define DORVANE_VARIABLE(name, symbol) decltype(&symbol) name = nullptr;
  DORVANE_LIBSPECTRUM_FUNCTIONS(DORVANE_FUNCTION)
  DORVANE_LIBSPECTRUM_VARIABLES(DORVANE_VARIABLE)
#undef DORVANE_FUNCTION
#undef DORVANE_VARIABLE
};

Library lib;

std::string lastLoadError() {
  const char* text = dlerror();
  return text ? text : "unknown error";
}

// Fills `lib` once; false, with the loader's reason, when it cannot.
bool openLibrary(std::string& problem) {
  if (lib.error_function)
    return true;
  // Looked up globally: a program that also links libspectrum (the tests)
  // may hold the error hook in its own copy, the one the library uses.
  const int mode = RTLD_NOW | RTLD_GLOBAL;
  if (!dlopen(kLibraryName, mode)) {
    problem = lastLoadError();
    // Another soname; the development link names whatever is installed.
    if (!dlopen("libspectrum.so", mode))
      return false;
  }
  Library found;
  bool complete = true;
  auto find = [&](auto& slot, const char* name) {
    void* symbol = dlsym(RTLD_DEFAULT, name);
    if (!symbol && complete) {
      problem = lastLoadError();
      complete = false;
    }
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(symbol);
  };
#define DORVANE_FIND_FUNCTION(name) find(found.name, "libspectrum_" #name);
#define DORVANE_FIND_VARIABLE(name, symbol) find(found.name, #symbol);
  DORVANE_LIBSPECTRUM_FUNCTIONS(DORVANE_FIND_FUNCTION)
  DORVANE_LIBSPECTRUM_VARIABLES(DORVANE_FIND_VARIABLE)
#undef DORVANE_FIND_FUNCTION
#undef DORVANE_FIND_VARIABLE
  if (complete)
    lib = found;
  return complete;
}

// ---- Errors from libspectrum

// libspectrum reports its errors through a global function pointer, whose
// default prints them its own way; while a file is read they are kept here
// instead and written in our format.  Only the first one is kept: the
// later ones follow from it.
std::string libraryMessage;

// "szx_read_chunk: chunk length goes beyond end of file" names a function
// of the library, which tells a user nothing.
std::string withoutFunctionName(const char* text) {
  const char* p = text;
  bool underscore = false;
  while (*p == '_' || (*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9')) {
    underscore = underscore || *p == '_';
    ++p;
  }
  if (underscore && p[0] == ':' && p[1] == ' ')
    return p + 2;
  return text;
}

libspectrum_error keepLibraryError(libspectrum_error error, const char* format,
                                   va_list ap) {
  if (error == LIBSPECTRUM_ERROR_WARNING || !libraryMessage.empty())
    return error;
  char text[256];
  vsnprintf(text, sizeof text, format, ap);
  libraryMessage = withoutFunctionName(text);
  return error;
}

// Installs keepLibraryError for as long as it lives, so that nothing of one
// run (the function, a message) outlasts it, even when the run stops.
struct LibraryErrorsKept {
  libspectrum_error_function_t saved;
  LibraryErrorsKept() : saved(*lib.error_function) {
    libraryMessage.clear();
    *lib.error_function = keepLibraryError;
  }
  ~LibraryErrorsKept() {
    *lib.error_function = saved;
    libraryMessage.clear();
  }
};

struct SnapFree {
  void operator()(libspectrum_snap* snap) const { lib.snap_free(snap); }
};
struct TapeFree {
  void operator()(libspectrum_tape* tape) const { lib.tape_free(tape); }
};

// ---- libspectrum's memory
//
// Every block is kReadMargin zeros longer than asked for.  While a file is
// read, the blocks are also kept account of, by address and size: a failed
// read in libspectrum 1.5.0 can drop a block without freeing it, and the
// size tells whether a RAM page it hands back is whole.

bool trackingBlocks = false;
std::unordered_map<void*, size_t> trackedBlocks;

void* withMargin(void* block, size_t size) {
  if (!block)
    return nullptr;
  memset(static_cast<uint8_t*>(block) + size, 0, kReadMargin);
  if (trackingBlocks)
    trackedBlocks[block] = size;
  return block;
}

void* mallocWithMargin(size_t size) {
  if (size > SIZE_MAX - kReadMargin)
    return nullptr;  // libspectrum ends the process on a failed allocation
  return withMargin(malloc(size + kReadMargin), size);
}

void* callocWithMargin(size_t count, size_t size) {
  if (size != 0 && count > (SIZE_MAX - kReadMargin) / size)
    return nullptr;
  void* block = mallocWithMargin(count * size);
  if (block)
    memset(block, 0, count * size);
  return block;
}

void* reallocWithMargin(void* block, size_t size) {
  if (size > SIZE_MAX - kReadMargin)
    return nullptr;
  void* moved = realloc(block, size + kReadMargin);
  if (moved)
    trackedBlocks.erase(block);
  return withMargin(moved, size);
}

void freeBlock(void* block) {
  trackedBlocks.erase(block);
  free(block);
}

// The size of a block libspectrum allocated during this read; 0 for any
// other address.
size_t blockSize(const void* block) {
  auto it = trackedBlocks.find(const_cast<void*>(block));
  return it == trackedBlocks.end() ? 0 : it->second;
}

// Keeps account of libspectrum's blocks for as long as it lives, and then
// frees those it dropped: by then every snapshot and tape of the read is
// freed, so nothing of it can be left in use.
struct LibraryBlocksTracked {
  LibraryBlocksTracked() {
    trackedBlocks.clear();
    trackingBlocks = true;
  }
  ~LibraryBlocksTracked() {
    trackingBlocks = false;
    for (const auto& block : trackedBlocks)
      free(block.first);
    trackedBlocks.clear();
  }
};

std::string libraryDetail(libspectrum_error error) {
  if (!libraryMessage.empty())
    return libraryMessage;
  return "libspectrum error " + std::to_string(static_cast<int>(error));
}

[[noreturn]] void failRead(const char* path, const Format& format,
                           libspectrum_error error) {
  fprintf(stderr, "%s: cannot read the %s: %s\n", path, format.name,
          libraryDetail(error).c_str());
  stopRun(1);
}

// ---- Reading the file and telling its format

// The file's bytes, then kReadMargin zeros.
struct FileData {
  Bytes bytes;
  size_t size = 0;  // the file's length
  bool tooLarge = false;
  const uint8_t* data() const { return bytes.data(); }
};

bool readWholeFile(FILE* file, FileData& whole) {
  static uint8_t chunk[1 << 16];
  Bytes& bytes = whole.bytes;
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, file)) > 0) {
    const size_t room = kMaxFileSize - bytes.size();
    bytes.insert(bytes.end(), chunk, chunk + std::min(n, room));
    if (n > room) {
      whole.tooLarge = true;
      break;
    }
  }
  whole.size = bytes.size();
  bytes.resize(bytes.size() + kReadMargin, 0);
  return !ferror(file);
}

bool hasOtherMachineSignature(const FileData& file) {
  static const char kCpc[] = "MV - SNA";                 // 9 bytes with the NUL
  static const char kVice[] = "VICE Snapshot File\x1A";  // 19 bytes
  return (file.size >= 9 && memcmp(file.data(), kCpc, 9) == 0) ||
         (file.size >= 19 && memcmp(file.data(), kVice, 19) == 0);
}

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

// The name the packed file had, as libspectrum derives it.
std::string unpackedName(const char* path) {
  std::string name = path;
  for (const char* suffix : {".gz", ".bz2"})
    if (endsWith(name, suffix))
      return name.substr(0, name.size() - strlen(suffix));
  return name;
}

const Format* formatOf(libspectrum_id_t id) {
  for (const Format& format : kFormats)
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

// A file that libspectrum would only hand back to the .SNA reader, told
// without loading it.
bool isPlain48kSna(const FileData& file, const std::string& name) {
  if (file.size != k48kSnaSize || !endsWith(name, ".sna"))
    return false;
  for (const Signature& signature : kNameBlindSignatures)
    if (memcmp(file.data() + signature.offset, signature.bytes,
               signature.length) == 0)
      return false;
  return true;
}

// What libspectrum reads: the file's bytes, or what was unpacked from
// them here, with the name that tells their format.
struct Input {
  FileData data;
  std::string name;
  bool packed = false;
};

libspectrum_id_t rawFormat(const Input& input) {
  libspectrum_id_t id = LIBSPECTRUM_ID_UNKNOWN;
  if (lib.identify_file_raw(&id, input.name.c_str(), input.data.data(),
                            input.data.size) != LIBSPECTRUM_ERROR_NONE)
    return LIBSPECTRUM_ID_UNKNOWN;
  return id;
}

// A 48K .SNA whose first bytes happen to look packed stays a .SNA.
bool mayBeSna(const FileData& data) {
  return data.size == k48kSnaSize;
}

[[noreturn]] void failUnpack(const char* path, const std::string& problem) {
  fprintf(stderr, "%s: cannot unpack the file: %s\n", path, problem.c_str());
  stopRun(1);
}

// libspectrum's own bzip2 unpacking never ends on a stream that is cut
// short (or on some damaged ones), so bzip2 files are unpacked here, where
// running out of input ends the stream.
bool unpackBzip2(const FileData& packed, FileData& unpacked,
                 std::string& problem) {
  bz_stream stream = {};
  if (BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK) {
    problem = "bzip2 cannot start";
    return false;
  }
  Bytes& out = unpacked.bytes;
  out.resize(1 << 16);
  size_t produced = 0;
  stream.next_in = const_cast<char*>(reinterpret_cast<const char*>(packed.data()));
  stream.avail_in = static_cast<unsigned>(packed.size);
  int result = BZ_OK;
  while (result == BZ_OK) {
    if (produced == out.size()) {
      if (out.size() >= kMaxFileSize) {
        result = BZ_OUTBUFF_FULL;
        break;
      }
      out.resize(std::min(2 * out.size(), kMaxFileSize));
    }
    stream.next_out = reinterpret_cast<char*>(out.data() + produced);
    stream.avail_out = static_cast<unsigned>(out.size() - produced);
    result = BZ2_bzDecompress(&stream);
    produced = out.size() - stream.avail_out;
    // Room left for output, so the input is used up before the end.
    if (result == BZ_OK && stream.avail_out > 0)
      result = BZ_UNEXPECTED_EOF;
  }
  BZ2_bzDecompressEnd(&stream);
  switch (result) {
    case BZ_STREAM_END:
      out.resize(produced);
      unpacked.size = produced;
      out.resize(produced + kReadMargin, 0);
      return true;
    case BZ_UNEXPECTED_EOF:
      problem = "the bzip2 data ends early";
      return false;
    case BZ_OUTBUFF_FULL:
      problem = "it unpacks to over " + std::to_string(kMaxFileSize >> 20) +
                " MiB";
      return false;
    default:
      problem = "the bzip2 data is damaged";
      return false;
  }
}

// Which format of ours `input` holds, or null when loadSnapshot should
// read the file as a .SNA.
const Format* identify(const char* path, Input& input) {
  libspectrum_id_t id = rawFormat(input);
  libspectrum_class_t rawClass = LIBSPECTRUM_CLASS_UNKNOWN;
  lib.identify_class(&rawClass, id);
  if (rawClass == LIBSPECTRUM_CLASS_COMPRESSED) {
    // libspectrum unpacks gzip and zip safely; bzip2 is done above, and
    // the rest is no Spectrum file we know.
    if (id != LIBSPECTRUM_ID_COMPRESSED_GZ &&
        id != LIBSPECTRUM_ID_COMPRESSED_ZIP)
      return nullptr;
    input.packed = true;
    libspectrum_class_t innerClass;
    libspectrum_error error = lib.identify_file_with_class(
        &id, &innerClass, input.name.c_str(), input.data.data(),
        input.data.size);
    if (error != LIBSPECTRUM_ERROR_NONE) {
      if (mayBeSna(input.data))
        return nullptr;
      failUnpack(path, libraryDetail(error));
    }
  }
  const Format* format = formatOf(id);
  if (!format)
    return nullptr;
  const std::string name =
      input.packed ? unpackedName(input.name.c_str()) : input.name;
  if (!format->signature && !endsWith(name, format->extension))
    return nullptr;
  if (format->id == LIBSPECTRUM_ID_SNAPSHOT_SNA && !input.packed &&
      !is128kSna(input.data.size))
    return nullptr;
  return format;
}

// ---- Snapshots

// The RAM page that a snapshot has paged in at slot * 0x4000 (slot 1 to 3).
int pageInSlot(libspectrum_snap* snap, int slot) {
  const int capabilities = lib.machine_capabilities(lib.snap_machine(snap));
  const uint8_t plus3Port = lib.snap_out_plus3_memoryport(snap);
  if ((capabilities & *lib.capability_plus3_memory) && (plus3Port & 0x01)) {
    // The +2A/+3 all-RAM configurations, by bits 1 and 2 of port 0x1FFD.
    static const int kAllRam[4][4] = {
        {0, 1, 2, 3}, {4, 5, 6, 7}, {4, 5, 6, 3}, {4, 7, 6, 3}};
    return kAllRam[(plus3Port >> 1) & 3][slot];
  }
  static const int kFixed[3] = {0, 5, 2};
  if (slot < 3)
    return kFixed[slot];
  if (capabilities & *lib.capability_128_memory)
    return lib.snap_out_128_memoryport(snap) & 0x07;
  return 0;  // a 48K snapshot keeps 0xC000 to 0xFFFF in page 0
}

void readSnapshot(const char* path, const Input& input, const Format& format,
                  uint8_t* memory) {
  std::unique_ptr<libspectrum_snap, SnapFree> snap(lib.snap_alloc());
  libspectrum_error error =
      lib.snap_read(snap.get(), input.data.data(), input.data.size,
                    LIBSPECTRUM_ID_UNKNOWN, input.name.c_str());
  if (error != LIBSPECTRUM_ERROR_NONE)
    failRead(path, format, error);
  for (int slot = 1; slot <= 3; ++slot) {
    const int page = pageInSlot(snap.get(), slot);
    const libspectrum_byte* ram = lib.snap_pages(snap.get(), page);
    // libspectrum leaves pages out of a truncated file without an error.
    if (!ram) {
      fprintf(stderr,
              "%s: the %s holds no RAM page %d (a damaged file, or not a 48K "
              "machine)\n",
              path, format.name, page);
      stopRun(1);
    }
    if (blockSize(ram) < kPageSize) {
      fprintf(stderr, "%s: the %s holds only part of RAM page %d\n", path,
              format.name, page);
      stopRun(1);
    }
    memcpy(memory + slot * kPageSize, ram, kPageSize);
  }
}

// ---- Tapes

// System variables of a 48K Spectrum just switched on, for memory that no
// tape block loads: the pointers of an empty program area and the constants
// the ROM starts with.  UDG matters most: an early database finds its
// system messages behind the graphics it points to.  What is not listed
// (keyboard state, screen position, the calculator's work space) stays
// zero, as does the rest of RAM: no ROM runs, so neither its stack nor the
// copy of letters A to U that it puts in the graphics area exists here.
struct SystemVariable {
  uint16_t address;
  std::vector<uint8_t> bytes;
};

const uint16_t kProg = 23635;
const uint16_t kVars = 23627;
const uint16_t kELine = 23641;
const uint16_t kWorksp = 23649;
const uint16_t kStkbot = 23651;
const uint16_t kStkend = 23653;

const SystemVariable kFreshSystemVariables[] = {
    {23561, {35, 5}},  // REPDEL, REPPER
    {23568,            // STRMS: streams -3 to 3 on channels K S R K K S P
     {0x01, 0x00, 0x06, 0x00, 0x0B, 0x00, 0x01, 0x00, 0x01, 0x00, 0x06, 0x00,
      0x10, 0x00}},
    {23606, {0x00, 0x3C}},  // CHARS: the ROM's character set less 256
    {23608, {64}},          // RASP
    {23610, {0xFF}},        // ERR_NR: no report
    {23624, {0x38}},        // BORDCR: white border
    {kVars, {0xCB, 0x5C}},  // 23755: no program, so no variables either
    {23631, {0xB6, 0x5C}},  // CHANS 23734
    {23633, {0xB6, 0x5C}},  // CURCHL: channel K
    {kProg, {0xCB, 0x5C}},  // 23755
    {kELine, {0xCC, 0x5C}},   // 23756
    {kWorksp, {0xCE, 0x5C}},  // 23758, behind the empty edit line
    {kStkbot, {0xCE, 0x5C}},
    {kStkend, {0xCE, 0x5C}},
    {23656, {0x92, 0x5C}},  // MEM: MEMBOT 23698
    {23659, {2}},           // DF_SZ: two lines for the lower screen
    {23675, {0x58, 0xFF}},  // UDG 65368: the last 168 bytes of RAM
    {23693, {0x38}},        // ATTR_P: black ink on white paper
    {23695, {0x38}},        // ATTR_T
    {23730, {0x57, 0xFF}},  // RAMTOP 65367, right below the graphics
    {23732, {0xFF, 0xFF}},  // P_RAMT: a 48K machine
    {23734,                 // the channels K, S, R and P, then their end
     {0xF4, 0x09, 0xA8, 0x10, 'K', 0xF4, 0x09, 0xC4, 0x15, 'S', 0x81, 0x0F,
      0xC4, 0x15, 'R', 0xF4, 0x09, 0xC4, 0x15, 'P', 0x80}},
    {23755, {0x80, 0x0D, 0x80}},  // end of the variables; the empty edit line
};

void setFreshMachine(uint8_t* memory) {
  for (const SystemVariable& variable : kFreshSystemVariables)
    std::copy(variable.bytes.begin(), variable.bytes.end(),
              memory + variable.address);
}

uint16_t wordAt(const uint8_t* memory, uint16_t address) {
  return static_cast<uint16_t>(memory[address] |
                               memory[static_cast<uint16_t>(address + 1)] << 8);
}

void setWord(uint8_t* memory, uint16_t address, uint16_t value) {
  memory[address] = static_cast<uint8_t>(value);
  memory[static_cast<uint16_t>(address + 1)] = static_cast<uint8_t>(value >> 8);
}

// Bytes beyond 0xFFFF are lost, as the ROM's load wraps round into ROM.
void storeBytes(uint8_t* memory, uint16_t start, const uint8_t* data,
                size_t count) {
  for (size_t i = 0; i < count && start + i < kMemorySize; ++i)
    memory[start + i] = data[i];
}

// A program goes where PROG points, and the ROM moves the pointers behind
// it (variables, edit line, work space, stack) as it makes room.
void loadProgram(uint8_t* memory, const uint8_t* data, size_t count,
                 uint16_t programLength) {
  const uint16_t prog = wordAt(memory, kProg);
  storeBytes(memory, prog, data, count);
  const uint16_t end = static_cast<uint16_t>(prog + count);
  setWord(memory, kVars,
          static_cast<uint16_t>(prog + std::min<size_t>(programLength, count)));
  setWord(memory, kELine, end);
  const uint8_t editLine[2] = {0x0D, 0x80};
  storeBytes(memory, end, editLine, 2);
  const uint16_t workspace = static_cast<uint16_t>(end + 2);
  for (uint16_t variable : {kWorksp, kStkbot, kStkend})
    setWord(memory, variable, workspace);
}

// The 17 bytes a ROM header block carries behind its flag.
struct TapeHeader {
  uint8_t type;  // 0 program, 1 and 2 arrays, 3 bytes (CODE)
  uint16_t length;
  uint16_t param1;  // CODE: the start address
  uint16_t param2;  // program: its length without the variables
};

const size_t kHeaderBlockLength = 19;  // flag, 17 bytes, checksum

bool isHeaderBlock(const uint8_t* data, size_t length) {
  return length == kHeaderBlockLength && data[0] == 0x00;
}

TapeHeader headerOf(const uint8_t* data) {
  auto word = [data](int at) {
    return static_cast<uint16_t>(data[at] | data[at + 1] << 8);
  };
  return TapeHeader{data[1], word(12), word(14), word(16)};
}

bool checksumHolds(const uint8_t* data, size_t length) {
  uint8_t sum = 0;
  for (size_t i = 0; i < length; ++i)
    sum ^= data[i];
  return sum == 0;
}

// Loads the data block that follows `header`; true for a CODE block.  A
// damaged block is loaded all the same, as the ROM leaves in memory what
// it has read before it reports the error.
bool loadDataBlock(const char* path, int number, const TapeHeader& header,
                   const uint8_t* data, size_t length, uint8_t* memory) {
  const size_t payload = length >= 2 ? length - 2 : 0;
  if (payload != header.length)
    fprintf(stderr,
            "%s: tape block %d holds %zu bytes where its header announces %u; "
            "loading what there is\n",
            path, number, payload, header.length);
  else if (!checksumHolds(data, length))
    fprintf(stderr, "%s: tape block %d fails its checksum; loading it anyway\n",
            path, number);
  const size_t count = std::min<size_t>(payload, header.length);
  switch (header.type) {
    case 0:
      loadProgram(memory, data + 1, count, header.param2);
      return false;
    case 3:
      storeBytes(memory, header.param1, data + 1, count);
      return true;
    default:  // arrays live among the variables, no use to a database
      return false;
  }
}

// Blocks that a custom loader reads: a standard header followed by one of
// these is not followed by its data.
bool carriesOtherData(libspectrum_tape_type type) {
  switch (type) {
    case LIBSPECTRUM_TAPE_BLOCK_TURBO:
    case LIBSPECTRUM_TAPE_BLOCK_PURE_TONE:
    case LIBSPECTRUM_TAPE_BLOCK_PULSES:
    case LIBSPECTRUM_TAPE_BLOCK_PURE_DATA:
    case LIBSPECTRUM_TAPE_BLOCK_RAW_DATA:
    case LIBSPECTRUM_TAPE_BLOCK_GENERALISED_DATA:
    case LIBSPECTRUM_TAPE_BLOCK_RLE_PULSE:
    case LIBSPECTRUM_TAPE_BLOCK_PULSE_SEQUENCE:
    case LIBSPECTRUM_TAPE_BLOCK_DATA_BLOCK:
      return true;
    default:  // pauses, comments, groups and the like
      return false;
  }
}

// Loads the tape as LOAD "" and LOAD ""CODE would, block pair by block
// pair; returns how many CODE blocks were loaded.
int loadTapeBlocks(const char* path, libspectrum_tape* tape, uint8_t* memory) {
  int codeBlocks = 0;
  int number = 0;
  bool pending = false;  // a header waits for its data block
  TapeHeader header{};
  libspectrum_tape_iterator it;
  for (libspectrum_tape_block* block = lib.tape_iterator_init(&it, tape); block;
       block = lib.tape_iterator_next(&it)) {
    ++number;
    const libspectrum_tape_type type = lib.tape_block_type(block);
    if (type != LIBSPECTRUM_TAPE_BLOCK_ROM) {
      pending = pending && !carriesOtherData(type);
      continue;
    }
    const uint8_t* data = lib.tape_block_data(block);
    const size_t length = data ? lib.tape_block_data_length(block) : 0;
    if (length > blockSize(data)) {
      fprintf(stderr, "%s: tape block %d is damaged\n", path, number);
      stopRun(1);
    }
    if (length > 0 && isHeaderBlock(data, length)) {
      header = headerOf(data);
      pending = true;
      continue;
    }
    if (pending && length > 0 && data[0] == 0xFF &&
        loadDataBlock(path, number, header, data, length, memory))
      ++codeBlocks;
    pending = false;
  }
  return codeBlocks;
}

void readTape(const char* path, const Input& input, const Format& format,
              uint8_t* memory) {
  std::unique_ptr<libspectrum_tape, TapeFree> tape(lib.tape_alloc());
  libspectrum_error error =
      lib.tape_read(tape.get(), input.data.data(), input.data.size,
                    LIBSPECTRUM_ID_UNKNOWN, input.name.c_str());
  if (error != LIBSPECTRUM_ERROR_NONE)
    failRead(path, format, error);
  setFreshMachine(memory);
  if (loadTapeBlocks(path, tape.get(), memory) == 0) {
    fprintf(stderr,
            "%s: the tape holds no standard CODE block (header and data); the "
            "game may load with a custom loader\n",
            path);
    stopRun(1);
  }
}

void fillImage(const uint8_t* memory) {
  image.machine = Machine::Spectrum;
  image.baseAddress = kWindowStart;
  image.length = kWindowLength;
  memcpy(image.bytes, memory + kWindowStart, kWindowLength);
}

bool isRegularFile(FILE* file) {
  struct stat status;
  return fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

void initSpectrumLibrary() {
  static bool done = false;
  if (done)
    return;
  std::string problem;
  if (!openLibrary(problem)) {
    fprintf(stderr, "cannot load libspectrum (%s): %s\n", kLibraryName,
            problem.c_str());
    stopRun(1);
  }
  static libspectrum_mem_vtable_t allocators = {
      mallocWithMargin, callocWithMargin, reallocWithMargin, freeBlock};
  lib.mem_set_vtable(&allocators);
  lib.init();
  done = true;
}

bool loadSpectrumFormat(const char* path, FILE* file) {
  // Pipes and devices cannot be read twice, and directories not at all:
  // those go to the .SNA reader untouched, with its diagnostics.
  if (!isRegularFile(file))
    return false;
  Input input;
  input.name = path;
  const bool readWhole = readWholeFile(file, input.data);
  rewind(file);
  if (!readWhole || hasOtherMachineSignature(input.data) ||
      isPlain48kSna(input.data, input.name))
    return false;

  std::string problem;
  if (!openLibrary(problem)) {
    fprintf(stderr, "%s: reading this file needs libspectrum (%s): %s\n", path,
            kLibraryName, problem.c_str());
    stopRun(1);
  }
  initSpectrumLibrary();
  LibraryErrorsKept errorsKept;
  LibraryBlocksTracked blocksTracked;
  if (rawFormat(input) == LIBSPECTRUM_ID_COMPRESSED_BZ2) {
    FileData unpacked;
    std::string problem;
    if (!unpackBzip2(input.data, unpacked, problem)) {
      if (mayBeSna(input.data))
        return false;
      failUnpack(path, problem);
    }
    input.data = std::move(unpacked);
    input.name = unpackedName(path);
    input.packed = true;
  }
  const Format* format = identify(path, input);
  if (!format)
    return false;
  if (input.data.tooLarge) {
    fprintf(stderr, "%s: too large for a %s (over %zu MiB)\n", path,
            format->name, kMaxFileSize >> 20);
    stopRun(1);
  }
  if (format->id == LIBSPECTRUM_ID_SNAPSHOT_SP) {
    // libspectrum 1.5.0 copies an .sp file's memory 16K too high and past
    // the end of its own buffer.
    fprintf(stderr, "%s: SP snapshots cannot be read safely; convert it to "
            ".z80 or .sna first\n", path);
    stopRun(1);
  }
  Bytes memory(kMemorySize, 0);
  if (format->tape)
    readTape(path, input, *format, memory.data());
  else
    readSnapshot(path, input, *format, memory.data());
  fillImage(memory.data());
  fprintf(stderr, "%s read.\n", format->name);
  return true;
}
