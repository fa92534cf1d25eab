# dorvane-export: the exports (src/export) and the program (src/apps/export).
# JSON is written with nlohmann-json (Debian: nlohmann-json3-dev), the
# catalogue runs on threads, and the snapshot writer and the catalogue
# reach libspectrum's headers as src/image does.
find_package(nlohmann_json 3 REQUIRED)
find_package(Threads REQUIRED)

set_source_files_properties(src/export/catalog.cc src/export/snapshot.cc
  PROPERTIES INCLUDE_DIRECTORIES "${LIBSPECTRUM_INCLUDE_DIRS}")

configure_file(docs/dorvane-export.1.in docs/dorvane-export.1 @ONLY)
