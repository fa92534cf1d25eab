# dorvane-export: the exports (src/export) and the program (src/apps/export).
# JSON is written with nlohmann-json (Debian: nlohmann-json3-dev), the
# catalogue runs on threads, and the snapshot writer and the catalogue
# reach libspectrum's headers as src/image does.
find_package(nlohmann_json 3 REQUIRED)
find_package(Threads REQUIRED)

# The runtime of the Inform export, an Inform 6 source kept as such, is
# embedded in the program as a C++ array made by the build.
set(DORVANE_INFORM_RUNTIME ${CMAKE_CURRENT_BINARY_DIR}/generated/export/inform_runtime.cc)
add_custom_command(
  OUTPUT ${DORVANE_INFORM_RUNTIME}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/src/export/inform_runtime.inf
    -DOUTPUT=${DORVANE_INFORM_RUNTIME} -DHEADER=export/inform_source.h
    -DFUNCTION=informRuntime -DNAMESPACE=dorvane::exports -P ${PROJECT_SOURCE_DIR}/cmake/embed_text.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/src/export/inform_runtime.inf
    ${PROJECT_SOURCE_DIR}/cmake/embed_text.cmake
  COMMENT "Embedding the Inform runtime"
  VERBATIM)
# One target makes it, so that the flavours never write it at once.
add_custom_target(dorvane_inform_runtime DEPENDS ${DORVANE_INFORM_RUNTIME})
set_source_files_properties(src/export/catalog.cc src/export/snapshot.cc
  PROPERTIES INCLUDE_DIRECTORIES "${LIBSPECTRUM_INCLUDE_DIRS}")

configure_file(docs/dorvane-export.1.in docs/dorvane-export.1 @ONLY)
