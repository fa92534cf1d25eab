# The libraries of src/, one per folder, bottom up.  Each links only the
# folders below it (tests/layering_test.cc checks the includes against the
# same order), so that a library that reached upward would not link.
#
# A row: the folder, the libraries of ours it stands on, its sources.
# One "flavour" is these libraries, the three programs, the fixture builder
# and the test binary, all built with the same flags: dorvane_flavour()
# builds them.  The plain flavour is what gets installed; the sanitized one
# exists only to run the tests.

set(DORVANE_BASE_SOURCES
  src/base/stop.cc
  src/base/memory.cc
  src/base/hash.cc
  src/base/raw_key.cc
  src/base/terminal_guard.cc
  src/base/standard_streams.cc
  src/base/program_path.cc)
set(DORVANE_BASE_USES)

set(DORVANE_FORMATS_SOURCES
  src/formats/machine.cc
  src/formats/input_file.cc
  src/formats/notes.cc
  src/formats/reader.cc
  src/formats/native_snapshot.cc
  src/formats/vice_modules.cc
  src/formats/cpc_chunks.cc
  src/formats/unpack.cc
  src/formats/contents.cc
  src/formats/programs.cc
  src/formats/load.cc
  ${DORVANE_SPECTRUM_SOURCES}
  src/formats/dsk_check.cc
  src/formats/cpc_disk.cc)
set(DORVANE_FORMATS_USES base)

set(DORVANE_QUILL_SOURCES
  src/quill/layout.cc
  src/quill/header.cc
  src/quill/game.cc
  src/quill/game_hash.cc
  src/quill/condact.cc
  src/quill/vocabulary.cc
  src/quill/texts.cc
  src/quill/detect.cc
  src/quill/read_through.cc
  src/quill/open_game.cc
  src/quill/parser.cc
  src/quill/running_state.cc)
set(DORVANE_QUILL_USES formats)

set(DORVANE_TEXT_SOURCES
  src/text/output_stream.cc
  src/text/output_file.cc
  src/text/stream_sink.cc
  src/text/plain_text.cc
  src/text/zxml_text.cc
  src/text/charset.cc
  src/text/text_budget.cc
  src/text/reader_text.cc
  src/text/screen.cc
  src/text/game_words.cc
  src/text/soft_break.cc
  src/text/reflow.cc
  src/text/shown_text.cc)
set(DORVANE_TEXT_USES quill)

set(DORVANE_LISTING_SOURCES
  src/listing/listing_sink.cc
  src/listing/database.cc
  src/listing/text_section.cc
  src/listing/condact_section.cc
  src/listing/connections_section.cc
  src/listing/vocabulary_section.cc
  src/listing/objects_section.cc
  src/listing/graphics.cc)
set(DORVANE_LISTING_USES text)

set(DORVANE_WALKTHROUGH_SOURCES
  src/walkthrough/walkthrough.cc)
set(DORVANE_WALKTHROUGH_USES text)

set(DORVANE_ENGINE_SOURCES
  src/engine/state.cc
  src/engine/session.cc
  src/engine/console.cc
  src/engine/display.cc
  src/engine/input.cc
  src/engine/conditions.cc
  src/engine/actions.cc
  src/engine/save_file.cc
  src/engine/describe.cc
  src/engine/turn.cc
  src/engine/meta.cc)
set(DORVANE_ENGINE_USES text)

set(DORVANE_STORY_SOURCES
  src/story/inform_source.cc
  src/story/story_compiler.cc
  ${DORVANE_INFORM_RUNTIME})
set(DORVANE_STORY_USES text)

set(DORVANE_EXPORT_SOURCES
  src/export/words.cc
  src/export/json_document.cc
  src/export/map.cc
  src/export/graphviz.cc
  src/export/ordered_pool.cc
  src/export/title.cc
  src/export/catalog.cc
  src/export/snapshot.cc
  src/export/endless_frame.cc)
set(DORVANE_EXPORT_USES text)

# What the programs share: their frame, their arguments, their reports,
# and loading a program with the notes it brings.
set(DORVANE_APP_COMMON_SOURCES
  src/apps/common/load_notes.cc
  src/apps/common/program.cc
  src/apps/common/arguments.cc
  src/apps/common/game_report.cc
  src/apps/common/story_export.cc)
set(DORVANE_APP_COMMON_USES story)

# The programs: each a library of its own (the tests run it in-process)
# and a main.
set(DORVANE_APP_DORVANE_SOURCES
  src/apps/dorvane/options.cc
  src/apps/dorvane/usage.cc
  src/apps/dorvane/faults.cc
  src/apps/dorvane/driver.cc)
set(DORVANE_APP_DORVANE_USES app_common listing walkthrough story)

set(DORVANE_APP_PLAY_SOURCES
  src/apps/play/options.cc
  src/apps/play/terminal_console.cc
  src/apps/play/play.cc)
set(DORVANE_APP_PLAY_USES app_common engine)

set(DORVANE_APP_EXPORT_SOURCES
  src/apps/export/command_line.cc
  src/apps/export/usage.cc
  src/apps/export/exporter.cc)
set(DORVANE_APP_EXPORT_USES app_common export story)

set(DORVANE_LAYERS base formats quill text listing walkthrough engine story export
  app_common app_dorvane app_play app_export)

# Outside libraries, by folder.
set(DORVANE_FORMATS_LIBS ${DORVANE_FORMATS_OUTSIDE_LIBS})
set(DORVANE_EXPORT_LIBS nlohmann_json::nlohmann_json Threads::Threads)
set(DORVANE_APP_PLAY_LIBS PkgConfig::LIBEDIT)

# The program of each app folder: its executable and the main it runs.
set(DORVANE_PROGRAMS dorvane:app_dorvane dorvane-play:app_play dorvane-export:app_export)

function(dorvane_flavour suffix)
  set(flags ${ARGN})
  foreach(layer ${DORVANE_LAYERS})
    string(TOUPPER ${layer} upper)
    set(target dorvane_${layer}${suffix})
    add_library(${target} STATIC ${DORVANE_${upper}_SOURCES})
    set(uses)
    foreach(use ${DORVANE_${upper}_USES})
      list(APPEND uses dorvane_${use}${suffix})
    endforeach()
    target_link_libraries(${target} PUBLIC ${uses} ${DORVANE_${upper}_LIBS})
    if(layer STREQUAL "base")
      target_include_directories(${target} PUBLIC src
        ${CMAKE_CURRENT_BINARY_DIR}/generated)
      target_compile_options(${target} PUBLIC ${flags})
      target_link_options(${target} PUBLIC ${flags})
      dorvane_precompile(${target})
    elseif(layer STREQUAL "export")
      dorvane_precompile(${target} <nlohmann/json.hpp>)
    else()
      dorvane_reuse_precompiled(${target} dorvane_base${suffix})
    endif()
    if(layer STREQUAL "story")
      add_dependencies(${target} dorvane_inform_runtime)
    endif()
  endforeach()
  foreach(program ${DORVANE_PROGRAMS})
    string(REPLACE ":" ";" pair ${program})
    list(GET pair 0 name)
    list(GET pair 1 layer)
    string(REPLACE "app_" "" folder ${layer})
    add_executable(${name}${suffix} src/apps/${folder}/main.cc)
    target_link_libraries(${name}${suffix} PRIVATE dorvane_${layer}${suffix})
    # Loading the shared libstdc++ and resolving its symbols took as long
    # as a whole run on a snapshot.  The sanitized flavour keeps the shared
    # one, as the sanitizers' runtimes expect.
    if(DORVANE_STATIC_LIBSTDCXX AND suffix STREQUAL "")
      target_link_options(${name}${suffix} PRIVATE -static-libstdc++ -static-libgcc)
    endif()
  endforeach()
endfunction()
