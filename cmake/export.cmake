# dorvane-export: the exports (src/export) and the program (src/exporter).
# JSON is written with nlohmann-json (Debian: nlohmann-json3-dev), the
# catalogue runs on threads, and the snapshot writer and the catalogue
# reach libspectrum's headers as src/image does.
find_package(nlohmann_json 3 REQUIRED)
find_package(Threads REQUIRED)

set(DORVANE_EXPORT_SOURCES
  src/export/export_game.cc
  src/export/charset.cc
  src/export/reader_text.cc
  src/export/words.cc
  src/export/json_document.cc
  src/export/map.cc
  src/export/graphviz.cc
  src/export/ordered_pool.cc
  src/export/catalog.cc
  src/export/snapshot.cc
  src/export/inform_source.cc
  src/export/story_compiler.cc
  src/exporter/command_line.cc
  src/exporter/usage.cc
  src/exporter/exporter.cc)
# The runtime of the Inform export, an Inform 6 source kept as such, is
# embedded in the program as a C++ array made by the build.
set(DORVANE_INFORM_RUNTIME ${CMAKE_CURRENT_BINARY_DIR}/generated/export/inform_runtime.cc)
add_custom_command(
  OUTPUT ${DORVANE_INFORM_RUNTIME}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/src/export/inform_runtime.inf
    -DOUTPUT=${DORVANE_INFORM_RUNTIME} -DHEADER=export/inform_source.h
    -DFUNCTION=informRuntime -P ${PROJECT_SOURCE_DIR}/cmake/embed_text.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/src/export/inform_runtime.inf
    ${PROJECT_SOURCE_DIR}/cmake/embed_text.cmake
  COMMENT "Embedding the Inform runtime"
  VERBATIM)
# One target makes it, so that the flavours never write it at once.
add_custom_target(dorvane_inform_runtime DEPENDS ${DORVANE_INFORM_RUNTIME})
list(APPEND DORVANE_EXPORT_SOURCES ${DORVANE_INFORM_RUNTIME})
set_source_files_properties(src/export/catalog.cc src/export/snapshot.cc
  PROPERTIES INCLUDE_DIRECTORIES "${LIBSPECTRUM_INCLUDE_DIRS}")

configure_file(docs/dorvane-export.1.in docs/dorvane-export.1 @ONLY)

# Called by dorvane_flavour: the program in the flavour's flags.
function(dorvane_export_program suffix)
  add_library(dorvane_export${suffix} STATIC ${DORVANE_EXPORT_SOURCES})
  target_link_libraries(dorvane_export${suffix} PUBLIC dorvane_engine${suffix}
    nlohmann_json::nlohmann_json Threads::Threads)
  add_dependencies(dorvane_export${suffix} dorvane_inform_runtime)
  dorvane_precompile(dorvane_export${suffix} <nlohmann/json.hpp>)
  add_executable(dorvane-export${suffix} src/exporter/main.cc)
  target_link_libraries(dorvane-export${suffix} PRIVATE dorvane_export${suffix})
endfunction()
