// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/spectrum_library.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <type_traits>
#include <unordered_map>

#include "base/stop.h"

namespace dorvane::formats {

SpectrumLibrary lib;
const char kSpectrumLibraryName[] = DORVANE_LIBSPECTRUM_SONAME;

namespace {

// ---- Opening

std::string lastLoadError() {
  const char* text = dlerror();
  return text ? text : "unknown error";
}

bool findFunctions(std::string& problem) {
  if (lib.error_function)
    return true;
  // Looked up globally: a program that also links libspectrum (the tests)
  // may hold the error hook in its own copy, the one the library uses.
  const int mode = RTLD_NOW | RTLD_GLOBAL;
  if (!dlopen(kSpectrumLibraryName, mode)) {
    problem = lastLoadError();
    // Another soname; the development link names whatever is installed.
    if (!dlopen("libspectrum.so", mode))
      return false;
  }
  SpectrumLibrary found;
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

// ---- Errors
//
// libspectrum reports its errors through a global function pointer, whose
// default prints them its own way.  While any thread holds a session the
// pointer is ours, and each thread keeps the errors of its own session
// (libspectrum reports on the thread that reads); a thread without one is
// passed to the function that was there before.  Only the first error is
// kept: the later ones follow from it.
thread_local std::string libraryMessage;
thread_local bool inSession = false;

std::mutex hookLock;
int sessions = 0;  // open on any thread, under hookLock
std::atomic<libspectrum_error_function_t> callersFunction{nullptr};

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
  if (!inSession) {
    const libspectrum_error_function_t callers = callersFunction.load();
    return callers ? callers(error, format, ap) : error;
  }
  if (error == LIBSPECTRUM_ERROR_WARNING || !libraryMessage.empty())
    return error;
  char text[256];
  vsnprintf(text, sizeof text, format, ap);
  libraryMessage = withoutFunctionName(text);
  return error;
}

// ---- Memory
//
// Every block libspectrum allocates comes zeroed, so that what it hands
// back holds no byte it did not write (a .z80 page that unpacks short
// leaves the rest of its block unwritten), and is followed by a margin of
// zeros for what it reads past its end.  Its .z80 reader copies a whole
// 16K page out of whatever it unpacked, which z80_check.h sees is 16K;
// the margin on a snapshot's blocks stays for what no check foresaw (the
// input's is in contents.h).  A tape is read into one block
// per tape block, and a large margin on each would cost a tape of one-byte
// blocks some thousand times its size: its blocks get 16 bytes, the most
// its readers were measured to read past one (the first byte of an empty
// generalised data stream) rounded up to malloc's granularity.
const size_t kSnapshotMargin = 1024;
const size_t kTapeMargin = 16;

// Per thread, as sessions are: a block is allocated, read and freed on
// the thread of its session.
thread_local size_t margin = kSnapshotMargin;
thread_local bool trackingBlocks = false;
thread_local std::unordered_map<void*, size_t> trackedBlocks;

// `block` of `size` bytes, of which the first `written` hold data.
void* zeroedBehind(void* block, size_t written, size_t size) {
  if (!block)
    return nullptr;
  memset(static_cast<uint8_t*>(block) + written, 0, size - written + margin);
  if (trackingBlocks)
    trackedBlocks[block] = size;
  return block;
}

void* mallocWithMargin(size_t size) {
  if (size > SIZE_MAX - margin)
    return nullptr;  // libspectrum ends the process on a failed allocation
  return zeroedBehind(malloc(size + margin), 0, size);
}

void* callocWithMargin(size_t count, size_t size) {
  if (size != 0 && count > (SIZE_MAX - margin) / size)
    return nullptr;
  return mallocWithMargin(count * size);
}

// A block grown keeps what it held; the rest is zeroed.  Outside a
// session (where files are written, not read) the old size is not known,
// and nothing but the margin is.
void* reallocWithMargin(void* block, size_t size) {
  if (size > SIZE_MAX - margin)
    return nullptr;
  // Looked up before the call: afterwards the old address may be freed.
  auto it = trackedBlocks.find(block);
  const bool tracked = it != trackedBlocks.end();
  const size_t oldSize = tracked ? it->second : 0;
  if (tracked)
    trackedBlocks.erase(it);
  void* moved = realloc(block, size + margin);
  if (!moved) {
    if (tracked)
      trackedBlocks[block] = oldSize;  // unchanged, and still ours
    return nullptr;
  }
  return zeroedBehind(moved, tracked ? std::min(oldSize, size) : size, size);
}

void freeBlock(void* block) {
  trackedBlocks.erase(block);
  free(block);
}

}  // namespace

bool openSpectrumLibrary(std::string& problem) {
  // The catalogue's threads may get here together.
  static std::mutex opening;
  static bool done = false;
  std::lock_guard<std::mutex> hold(opening);
  if (done)
    return true;
  if (!findFunctions(problem))
    return false;
  static libspectrum_mem_vtable_t allocators = {
      mallocWithMargin, callocWithMargin, reallocWithMargin, freeBlock};
  lib.mem_set_vtable(&allocators);
  lib.init();
  done = true;
  return true;
}

void initSpectrumLibrary() {
  std::string problem;
  if (!openSpectrumLibrary(problem))
    base::stopRun(1, "cannot load libspectrum (" + std::string(kSpectrumLibraryName) +
                   "): " + problem + "\n");
}

SpectrumLibrarySession::SpectrumLibrarySession() {
  {
    std::lock_guard<std::mutex> hold(hookLock);
    if (sessions++ == 0) {
      callersFunction = *lib.error_function;
      *lib.error_function = keepLibraryError;
    }
  }
  inSession = true;
  libraryMessage.clear();
  trackedBlocks.clear();
  trackingBlocks = true;
  margin = kSnapshotMargin;
}

void SpectrumLibrarySession::withTapeMargins() {
  margin = kTapeMargin;
}

SpectrumLibrarySession::~SpectrumLibrarySession() {
  margin = kSnapshotMargin;
  trackingBlocks = false;
  for (const auto& block : trackedBlocks)
    free(block.first);
  trackedBlocks.clear();
  libraryMessage.clear();
  inSession = false;
  std::lock_guard<std::mutex> hold(hookLock);
  if (--sessions == 0)
    *lib.error_function = callersFunction;
}

std::string libraryDetail(libspectrum_error error) {
  if (!libraryMessage.empty())
    return libraryMessage;
  switch (error) {
    case LIBSPECTRUM_ERROR_MEMORY:
      return "not enough memory";
    case LIBSPECTRUM_ERROR_CORRUPT:
      return "the file is damaged";
    case LIBSPECTRUM_ERROR_SIGNATURE:
      return "the file lacks the format's signature";
    case LIBSPECTRUM_ERROR_SLT:
      return "the file carries level data that no 48K game uses";
    case LIBSPECTRUM_ERROR_INVALID:
    case LIBSPECTRUM_ERROR_UNKNOWN:
      return "the file holds something the format does not allow";
    default:
      break;
  }
  return "the file cannot be read";
}

size_t blockSize(const void* block) {
  auto it = trackedBlocks.find(const_cast<void*>(block));
  return it == trackedBlocks.end() ? 0 : it->second;
}

}  // namespace dorvane::formats
