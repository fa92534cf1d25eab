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

# The catalogue's rate and peak memory on generated archives, the program
# run with 1, 2, 4 and 8 jobs; and the paired runner that times whole
# processes against each other.  Small programs, no Google Benchmark needed.
add_executable(dorvane_catalog_bench ${PROJECT_SOURCE_DIR}/bench/catalog_bench.cc)
target_link_libraries(dorvane_catalog_bench PRIVATE dorvane_fixture ${DORVANE_TEST_LIBS})
add_executable(dorvane_paired_runs ${PROJECT_SOURCE_DIR}/bench/paired_runs.cc)
# Small, so that the peak RSS of what it starts is theirs (paired_runs.cc).
target_link_options(dorvane_paired_runs PRIVATE -static-libstdc++ -static-libgcc)

# As the tests (cmake/tests.cmake): -O2 whatever the build type, the level
# scripts/bench measures at, and one at which g++ 12 reports no impossible
# overlaps in libstdc++'s string code.
foreach(target dorvane_bench dorvane_catalog_bench dorvane_paired_runs)
  if(TARGET ${target})
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O2>)
  endif()
endforeach()
