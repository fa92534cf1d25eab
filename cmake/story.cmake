# The game as an Inform 6 program and a Z-machine story (src/story), for
# dorvane's -TI and -T5 and dorvane-export's inform and z5.  The program's
# runtime, an Inform 6 source kept as such, is embedded in the programs as
# a C++ array made by the build.
set(DORVANE_INFORM_RUNTIME ${CMAKE_CURRENT_BINARY_DIR}/generated/story/inform_runtime.cc)
add_custom_command(
  OUTPUT ${DORVANE_INFORM_RUNTIME}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/src/story/inform_runtime.inf
    -DOUTPUT=${DORVANE_INFORM_RUNTIME} -DHEADER=story/inform_source.h
    -DFUNCTION=informRuntime -DNAMESPACE=dorvane::story -P ${PROJECT_SOURCE_DIR}/cmake/embed_text.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/src/story/inform_runtime.inf
    ${PROJECT_SOURCE_DIR}/cmake/embed_text.cmake
  COMMENT "Embedding the Inform runtime"
  VERBATIM)
# One target makes it, so that the flavours never write it at once.
add_custom_target(dorvane_inform_runtime DEPENDS ${DORVANE_INFORM_RUNTIME})
