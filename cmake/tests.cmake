# The test suite: GoogleTest binaries run through CTest, once plain and once
# under AddressSanitizer and UndefinedBehaviorSanitizer.  End-to-end tests
# run the dorvane and dorvane-play binaries of their own flavour.
find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB_RECURSE DORVANE_TEST_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/*_test.cc)
# While working on one area, -DDORVANE_TEST_FILTER=driver builds only the
# test files whose names match.
set(DORVANE_TEST_FILTER "" CACHE STRING "Regex selecting test files (empty: all)")
if(DORVANE_TEST_FILTER)
  # Matched against the file names, not the paths: a checkout's own path
  # may contain any word.
  set(chosen)
  foreach(source ${DORVANE_TEST_SOURCES})
    get_filename_component(name ${source} NAME)
    if(name MATCHES "${DORVANE_TEST_FILTER}")
      list(APPEND chosen ${source})
    endif()
  endforeach()
  set(DORVANE_TEST_SOURCES ${chosen})
endif()
file(GLOB DORVANE_FIXTURE_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/*.cc)
list(FILTER DORVANE_FIXTURE_SOURCES EXCLUDE REGEX "/(make_[a-z_]*|[a-z_]*_test)\\.cc$")

function(dorvane_tests suffix)
  add_library(dorvane_fixture${suffix} STATIC ${DORVANE_FIXTURE_SOURCES})
  target_link_libraries(dorvane_fixture${suffix} PUBLIC dorvane_app_dorvane${suffix}
    dorvane_app_play${suffix} dorvane_app_export${suffix})
  target_include_directories(dorvane_fixture${suffix} PUBLIC ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(dorvane_fixture${suffix} PUBLIC
    DORVANE_BINARY="$<TARGET_FILE:dorvane${suffix}>"
    DORVANE_EXPORT_BINARY="$<TARGET_FILE:dorvane-export${suffix}>"
    DORVANE_PLAY_BINARY="$<TARGET_FILE:dorvane-play${suffix}>"
    DORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    DORVANE_MAN_DIR="${PROJECT_BINARY_DIR}/docs")

  add_executable(dorvane_tests${suffix} ${DORVANE_TEST_SOURCES})
  # The tests test behaviour, not speed: at -O2 whatever the build type.
  # g++ 12's -O3 inlines libstdc++'s string and vector code far enough to
  # report overlaps and overflows that cannot happen (-Wrestrict,
  # -Warray-bounds, -Wstringop-overflow) in plain test code.
  foreach(target dorvane_fixture${suffix} dorvane_tests${suffix})
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O2>)
  endforeach()
  target_link_libraries(dorvane_tests${suffix} PRIVATE dorvane_fixture${suffix} GTest::gtest_main ${DORVANE_TEST_LIBS})
  add_dependencies(dorvane_tests${suffix} dorvane${suffix} dorvane-export${suffix}
    dorvane-play${suffix} sample)
  target_compile_definitions(dorvane_tests${suffix} PRIVATE
    DORVANE_SAMPLE_DIR="${DORVANE_SAMPLE_DIR}")
  gtest_discover_tests(dorvane_tests${suffix}
    TEST_PREFIX "dorvane${suffix}."
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120)
endfunction()

dorvane_tests("")
if(DORVANE_SANITIZED_TESTS)
  dorvane_flavour(_asan -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  dorvane_tests(_asan)
endif()

# What `cmake --install --strip` gives a user.
add_test(NAME dorvane.Install.StrippedWithTheSampleWhereTheManPageSays
  COMMAND ${CMAKE_COMMAND} -DBUILD=${PROJECT_BINARY_DIR}
    -DPREFIX=${PROJECT_BINARY_DIR}/install-test -DDATADIR=${CMAKE_INSTALL_DATADIR}
    -DSAMPLE_DIR=${DORVANE_SAMPLE_INSTALL_DIR} -DREADELF=${CMAKE_READELF}
    -P ${PROJECT_SOURCE_DIR}/cmake/install_test.cmake)
