# The sample adventure: make_sample writes it as four snapshots into
# build/sample/ as part of every build, tests or not; tests/sample_test.cc
# compares the tool's output on them with the golden files in
# tests/golden/sample/.
set(DORVANE_SAMPLE_DIR ${CMAKE_BINARY_DIR}/sample)
set(DORVANE_SAMPLE_FILES
  ${DORVANE_SAMPLE_DIR}/sample.sna
  ${DORVANE_SAMPLE_DIR}/sample-later.sna
  ${DORVANE_SAMPLE_DIR}/sample-cpc.sna
  ${DORVANE_SAMPLE_DIR}/sample-c64.vsf)

# The fixture builder of the tests, with the one piece of the core it uses
# (the machines' traits) compiled in rather than linked: the sample then
# waits for no other target, and is built alongside the core.  It runs once
# a build to write four small files, so it is compiled for a quick build,
# not for speed.
add_executable(make_sample
  ${PROJECT_SOURCE_DIR}/tests/support/make_sample.cc
  ${PROJECT_SOURCE_DIR}/tests/support/fixture.cc
  ${PROJECT_SOURCE_DIR}/tests/support/temp_files.cc
  ${PROJECT_SOURCE_DIR}/src/formats/machine.cc)
target_include_directories(make_sample PRIVATE
  ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
target_compile_options(make_sample PRIVATE -O0)

add_custom_command(
  OUTPUT ${DORVANE_SAMPLE_FILES}
  COMMAND make_sample ${DORVANE_SAMPLE_DIR}
  DEPENDS make_sample
  COMMENT "Writing the sample adventure to ${DORVANE_SAMPLE_DIR}"
  VERBATIM)
add_custom_target(sample ALL DEPENDS ${DORVANE_SAMPLE_FILES})
# The commands that win it lie beside it, for the examples that play it.
set(DORVANE_SAMPLE_WALKTHROUGH ${DORVANE_SAMPLE_DIR}/walkthrough.txt)
configure_file(${PROJECT_SOURCE_DIR}/tests/golden/sample/walkthrough.txt
  ${DORVANE_SAMPLE_WALKTHROUGH} COPYONLY)

# The sample's map as a picture for the README, drawn by dorvane-export with
# Graphviz's dot when it is installed.  The build writes it to
# build/docs/sample-map.svg; `cmake --build build --target update_sample_map`
# copies it to docs/, where it is kept in the repository.
find_program(DORVANE_DOT dot)
if(DORVANE_DOT)
  set(DORVANE_SAMPLE_MAP ${CMAKE_BINARY_DIR}/docs/sample-map.svg)
  add_custom_command(
    OUTPUT ${DORVANE_SAMPLE_MAP}
    COMMAND dorvane-export map --svg ${DORVANE_SAMPLE_DIR}/sample.sna -o ${DORVANE_SAMPLE_MAP}
    DEPENDS dorvane-export ${DORVANE_SAMPLE_DIR}/sample.sna
    COMMENT "Drawing the sample's map"
    VERBATIM)
  add_custom_target(sample_map ALL DEPENDS ${DORVANE_SAMPLE_MAP})
  add_custom_target(update_sample_map
    COMMAND ${CMAKE_COMMAND} -E copy ${DORVANE_SAMPLE_MAP} ${PROJECT_SOURCE_DIR}/docs/sample-map.svg
    DEPENDS sample_map
    VERBATIM)
endif()
