# Spectrum snapshot and tape formats beyond the 48K .SNA, read through
# libspectrum (Debian: libspectrum-dev).  bzip2 files are unpacked with
# libbz2 (libbz2-dev), as libspectrum's own unpacking can hang on them.
#
# libspectrum is not linked but opened at run time, by the name below, when
# a file needs it: linked, it and the ten libraries it pulls in would be
# loaded by every run.  Its headers are still needed to compile.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBSPECTRUM REQUIRED IMPORTED_TARGET libspectrum)
find_package(BZip2 REQUIRED)
set(DORVANE_LIBSPECTRUM_SONAME "libspectrum.so.8" CACHE STRING
    "The name by which dorvane opens libspectrum at run time")
# bzip2 is small and always used: linked statically where it can be.
find_library(DORVANE_BZIP2_STATIC NAMES libbz2.a)

set(DORVANE_SPECTRUM_SOURCES
  src/image/spectrum_library.cc
  src/image/spectrum_identify.cc
  src/image/spectrum_snapshot.cc
  src/image/spectrum_tape.cc
  src/image/spectrum_formats.cc)
list(APPEND DORVANE_CORE_SOURCES ${DORVANE_SPECTRUM_SOURCES})
set_source_files_properties(${DORVANE_SPECTRUM_SOURCES} PROPERTIES
  INCLUDE_DIRECTORIES "${LIBSPECTRUM_INCLUDE_DIRS}")
set_source_files_properties(src/image/spectrum_library.cc PROPERTIES
  COMPILE_DEFINITIONS "DORVANE_LIBSPECTRUM_SONAME=\"${DORVANE_LIBSPECTRUM_SONAME}\"")
if(DORVANE_BZIP2_STATIC)
  list(APPEND DORVANE_CORE_LIBS ${DORVANE_BZIP2_STATIC})
else()
  list(APPEND DORVANE_CORE_LIBS BZip2::BZip2)
endif()
list(APPEND DORVANE_CORE_LIBS ${CMAKE_DL_LIBS})
# The tests write their files with libspectrum, so they link it.
set(DORVANE_TEST_LIBS PkgConfig::LIBSPECTRUM)
