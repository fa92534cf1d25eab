# Spectrum snapshot and tape formats beyond the 48K .SNA, read through
# libspectrum (Debian: libspectrum-dev).  bzip2 files are unpacked with
# libbz2 (libbz2-dev), as libspectrum's own unpacking can hang on them.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBSPECTRUM REQUIRED IMPORTED_TARGET libspectrum)
find_package(BZip2 REQUIRED)

list(APPEND DORVANE_CORE_SOURCES src/image/spectrum_formats.cc)
list(APPEND DORVANE_CORE_LIBS PkgConfig::LIBSPECTRUM BZip2::BZip2)
