# Spectrum snapshot and tape formats beyond the 48K .SNA, read through
# libspectrum (Debian: libspectrum-dev); CPC disk images through libdsk
# (libdsk4-dev).  Packed files are unpacked before either sees them, gzip
# and zip with zlib (zlib1g-dev), bzip2 with libbz2 (libbz2-dev), so that
# every packing is bounded and checked alike.
#
# libspectrum is not linked but opened at run time, by the name below, when
# a file needs it: linked, it and the ten libraries it pulls in would be
# loaded by every run.  Its headers are still needed to compile.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBSPECTRUM REQUIRED IMPORTED_TARGET libspectrum)
find_package(BZip2 REQUIRED)
find_package(ZLIB REQUIRED)
find_path(DORVANE_LIBDSK_INCLUDE libdsk.h)
find_library(DORVANE_LIBDSK NAMES libdsk.a dsk)
if(NOT DORVANE_LIBDSK_INCLUDE OR NOT DORVANE_LIBDSK)
  message(FATAL_ERROR "libdsk not found (Debian: apt-get install libdsk4-dev)")
endif()
set(DORVANE_LIBSPECTRUM_SONAME "libspectrum.so.8" CACHE STRING
    "The name by which dorvane opens libspectrum at run time")
# bzip2, zlib and libdsk are small and need nothing else: linked
# statically where they can be, so that a run loads no more libraries than
# before.
find_library(DORVANE_BZIP2_STATIC NAMES libbz2.a)
find_library(DORVANE_ZLIB_STATIC NAMES libz.a)

set(DORVANE_SPECTRUM_SOURCES
  src/formats/spectrum_library.cc
  src/formats/tape_blocks.cc
  src/formats/z80_check.cc
  src/formats/szx_chunks.cc
  src/formats/spectrum_identify.cc
  src/formats/spectrum_snapshot.cc
  src/formats/spectrum_tape.cc
  src/formats/spectrum_native.cc
  src/formats/spectrum_formats.cc)
set_source_files_properties(${DORVANE_SPECTRUM_SOURCES} PROPERTIES
  INCLUDE_DIRECTORIES "${LIBSPECTRUM_INCLUDE_DIRS}")
set_source_files_properties(src/formats/spectrum_library.cc PROPERTIES
  COMPILE_DEFINITIONS "DORVANE_LIBSPECTRUM_SONAME=\"${DORVANE_LIBSPECTRUM_SONAME}\"")
# A system directory must not be named again: -I/usr/include breaks the
# compiler's own #include_next of the C headers.
if(NOT DORVANE_LIBDSK_INCLUDE IN_LIST CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
  set_source_files_properties(src/formats/cpc_disk.cc PROPERTIES
    INCLUDE_DIRECTORIES "${DORVANE_LIBDSK_INCLUDE}")
endif()
list(APPEND DORVANE_FORMATS_OUTSIDE_LIBS ${DORVANE_LIBDSK})
if(DORVANE_BZIP2_STATIC)
  list(APPEND DORVANE_FORMATS_OUTSIDE_LIBS ${DORVANE_BZIP2_STATIC})
else()
  list(APPEND DORVANE_FORMATS_OUTSIDE_LIBS BZip2::BZip2)
endif()
if(DORVANE_ZLIB_STATIC)
  list(APPEND DORVANE_FORMATS_OUTSIDE_LIBS ${DORVANE_ZLIB_STATIC})
else()
  list(APPEND DORVANE_FORMATS_OUTSIDE_LIBS ZLIB::ZLIB)
endif()
list(APPEND DORVANE_FORMATS_OUTSIDE_LIBS ${CMAKE_DL_LIBS})
# The tests write their files with libspectrum, so they link it (libdsk
# comes with the core).
set(DORVANE_TEST_LIBS PkgConfig::LIBSPECTRUM)
