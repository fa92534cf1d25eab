# The benchmark: in-process listing throughput and the cost of the largest
# listings.  scripts/bench runs it and times whole runs of the binary; the
# figures are kept in docs/performance.md.  Built when Google Benchmark is
# installed (Debian: libbenchmark-dev); never run by ctest.
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(dorvane_bench
    ${PROJECT_SOURCE_DIR}/bench/listing_bench.cc
    ${PROJECT_SOURCE_DIR}/fuzz/fuzz_databases.cc)
  target_include_directories(dorvane_bench PRIVATE ${PROJECT_SOURCE_DIR}/fuzz)
  target_link_libraries(dorvane_bench PRIVATE dorvane_fixture benchmark::benchmark)
  if(TARGET sample)
    target_compile_definitions(dorvane_bench PRIVATE
      DORVANE_SAMPLE_DIR="${DORVANE_SAMPLE_DIR}")
    add_dependencies(dorvane_bench sample)
  endif()
endif()

# The catalogue's rate on a generated directory of 12 000 files, with 1, 2,
# 4 and every core: a small timed program, no Google Benchmark needed.
add_executable(dorvane_catalog_bench ${PROJECT_SOURCE_DIR}/bench/catalog_bench.cc)
target_link_libraries(dorvane_catalog_bench PRIVATE dorvane_fixture)

# As the tests (cmake/tests.cmake): -O2 whatever the build type, the level
# scripts/bench measures at, and one at which g++ 12 reports no impossible
# overlaps in libstdc++'s string code.
foreach(target dorvane_bench dorvane_catalog_bench)
  if(TARGET ${target})
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O2>)
  endif()
endforeach()
