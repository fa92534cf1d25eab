// SPDX-License-Identifier: GPL-3.0-or-later
// libspectrum, opened when a file needs it.  Linked, it would map itself
// and ten more libraries into every run, which doubles the time of one
// that reads a plain .SNA.  Its errors are captured for our own messages,
// and its memory comes from allocators that zero it and keep its reads
// inside their buffers; files are read through it on any number of
// threads at once.
#ifndef DORVANE_FORMATS_SPECTRUM_LIBRARY_H_
#define DORVANE_FORMATS_SPECTRUM_LIBRARY_H_

#include <libspectrum.h>

#include <cstddef>
#include <string>

namespace dorvane::formats {

#define DORVANE_LIBSPECTRUM_FUNCTIONS(X)                                    \
  X(init) X(mem_set_vtable) X(identify_file_raw)                            \
  X(identify_file_with_class) X(identify_class) X(machine_capabilities)     \
  X(snap_alloc) X(snap_free) X(snap_read) X(snap_machine) X(snap_pages)     \
  X(snap_out_128_memoryport) X(snap_out_plus3_memoryport) X(tape_alloc)     \
  X(tape_free) X(tape_read) X(tape_iterator_init) X(tape_iterator_next)     \
  X(tape_block_type) X(tape_block_data) X(tape_block_data_length)           \
  X(malloc_n) X(free) X(snap_set_machine) X(snap_set_pages) X(snap_set_pc)  \
  X(snap_set_sp) X(snap_set_iy) X(snap_set_hl_) X(snap_set_i)               \
  X(snap_set_im) X(snap_set_iff1) X(snap_set_iff2) X(snap_set_out_ula)      \
  X(snap_write)

#define DORVANE_LIBSPECTRUM_VARIABLES(X)                                     \
  X(error_function, libspectrum_error_function)                              \
  X(capability_128_memory, LIBSPECTRUM_MACHINE_CAPABILITY_128_MEMORY)        \
  X(capability_plus3_memory, LIBSPECTRUM_MACHINE_CAPABILITY_PLUS3_MEMORY)

/// What we use of libspectrum: its functions by their names less
/// "libspectrum_", and its variables.
struct SpectrumLibrary {
#define DORVANE_FUNCTION(name) decltype(&libspectrum_##name) name = nullptr;
#define DORVANE_VARIABLE(name, symbol) decltype(&symbol) name = nullptr;
  DORVANE_LIBSPECTRUM_FUNCTIONS(DORVANE_FUNCTION)
  DORVANE_LIBSPECTRUM_VARIABLES(DORVANE_VARIABLE)
#undef DORVANE_FUNCTION
#undef DORVANE_VARIABLE
};

/// The library, once openSpectrumLibrary has succeeded.
extern SpectrumLibrary lib;

/// The name by which the library is opened.
extern const char kSpectrumLibraryName[];

/// Opens the library and sets it up, once per process; false, with the
/// loader's reason, when it cannot be opened.
bool openSpectrumLibrary(std::string& problem);

/// The same for whatever else in the process uses libspectrum (tests
/// writing files): it calls this instead of libspectrum_init, and stops the
/// run when the library cannot be opened.
void initSpectrumLibrary();

/// For as long as it lives, on its own thread (several threads may each
/// hold one: past its setting up, libspectrum keeps no state between
/// reads but its error hook and its allocators, and these keep each
/// thread's apart): libspectrum's errors are kept instead of printed, and its memory
/// blocks are kept account of, each zeroed (so that nothing it hands back holds a byte it
/// did not write) and followed by a margin of zeros for what it reads past their end.
/// Every block it drops without freeing (libspectrum 1.5.0 does on some failed reads) is
/// freed at the end, by which time the read's snapshots and tapes are.
class SpectrumLibrarySession {
 public:
  SpectrumLibrarySession();
  ~SpectrumLibrarySession();
  SpectrumLibrarySession(const SpectrumLibrarySession&) = delete;
  SpectrumLibrarySession& operator=(const SpectrumLibrarySession&) = delete;

  /// From now on blocks come with the small margin of a tape's blocks
  /// instead of a snapshot's (spectrum_library.cc says why).
  void withTapeMargins();
};

/// The first error libspectrum reported during the session, in words; when
/// it reported none, what `error` means.
std::string libraryDetail(libspectrum_error error);

/// The usable size of a block libspectrum allocated during the session; 0
/// for any other address.  Tells whether a page it hands back is whole.
size_t blockSize(const void* block);

}  // namespace dorvane::formats

#endif  // DORVANE_FORMATS_SPECTRUM_LIBRARY_H_
