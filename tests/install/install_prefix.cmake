# cmake -DBUILD=... -DPREFIX=... -DMANIFEST=... -DASSETS=... -DEXPECTED="a;b" -P install_prefix.cmake
#
# Installs the build into a scratch prefix, checks that the files a user
# needs are there and that the shipped files come from the sources (never
# from the build's program folder, which holds its user's changes), and
# writes the prefix's checksums, in sha256sum's format, for the tests that
# prove nothing is ever written under the prefix.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

foreach(f IN LISTS EXPECTED)
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

file(GLOB_RECURSE assets LIST_DIRECTORIES false RELATIVE "${ASSETS}" "${ASSETS}/*")
list(FILTER assets EXCLUDE REGEX "(^|/)\\.gitattributes$")
foreach(f IN LISTS assets)
  file(SHA256 "${ASSETS}/${f}" shipped)
  if(NOT EXISTS "${PREFIX}/share/pottiva/${f}")
    message(FATAL_ERROR "not installed: share/pottiva/${f}")
  endif()
  file(SHA256 "${PREFIX}/share/pottiva/${f}" installed)
  if(NOT shipped STREQUAL installed)
    message(FATAL_ERROR "share/pottiva/${f} differs from assets/${f}")
  endif()
endforeach()

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${PREFIX}" "${PREFIX}/*")
list(FILTER installed INCLUDE REGEX "(^|/)\\.pottiva")
if(installed)
  message(FATAL_ERROR "a program folder's lock file was installed: ${installed}")
endif()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT files)
set(lines "")
foreach(f IN LISTS files)
  file(SHA256 "${PREFIX}/${f}" sum)
  string(APPEND lines "${sum}  ${f}\n")
endforeach()
file(WRITE "${MANIFEST}" "${lines}")
