# The install a user gets, checked by ctest: `cmake --install --strip` into
# a scratch prefix must give a stripped binary, the man page, and the
# sample with its walkthrough in share/dorvane/, the place the man page's
# examples name.
#   cmake -DBUILD=dir -DPREFIX=dir -DDATADIR=share -DSAMPLE_DIR=path
#         -DREADELF=path -P install_test.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} --strip
                RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "cmake --install --strip failed")
endif()
foreach(file bin/dorvane share/man/man1/dorvane.1
             ${DATADIR}/dorvane/sample.sna ${DATADIR}/dorvane/sample-later.sna
             ${DATADIR}/dorvane/sample-cpc.sna ${DATADIR}/dorvane/sample-c64.vsf
             ${DATADIR}/dorvane/walkthrough.txt)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
execute_process(COMMAND ${READELF} -S ${PREFIX}/bin/dorvane OUTPUT_VARIABLE sections)
if(sections MATCHES "\\.symtab|\\.debug_")
  message(FATAL_ERROR "bin/dorvane is not stripped")
endif()
file(READ ${PREFIX}/share/man/man1/dorvane.1 page)
string(FIND "${page}" "${SAMPLE_DIR}/sample.sna" named)
if(named EQUAL -1)
  message(FATAL_ERROR "the man page's examples do not name ${SAMPLE_DIR}")
endif()
file(REMOVE_RECURSE ${PREFIX})
