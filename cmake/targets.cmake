# ostrel_layer(NAME [DEPENDENCY...]): every source below the current folder as library ostrel_NAME.
function(ostrel_layer name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
  add_library(ostrel_${name} STATIC ${sources})
  target_link_libraries(ostrel_${name} PUBLIC ${ARGN})
  if(NOT name STREQUAL "win")
    target_precompile_headers(ostrel_${name} REUSE_FROM ostrel_win)
  endif()
endfunction()

# ostrel_version_resource(TARGET VERSION DESCRIPTION)
function(ostrel_version_resource target version description)
  string(REPLACE . , version_numbers ${version})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(file_type VFT_APP)
  else()
    set(file_type VFT_DLL)
  endif()
  configure_file("${PROJECT_SOURCE_DIR}/res/version.rc.in" ${target}_version.rc @ONLY)
  target_sources(${target} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc")
endfunction()

# ostrel_tests(NAME [EXCLUSIVE] [SOURCES file...] [LIBRARIES library...])
#
# Every *_test.cpp below the current folder as the program NAME_tests, each of its tests run in a
# process of its own. The programs of one Wine prefix share the desktop, the registry and the
# user's folders: tests that use those are EXCLUSIVE, and run one at a time.
function(ostrel_tests name)
  cmake_parse_arguments(PARSE_ARGV 1 arg EXCLUSIVE "" "SOURCES;LIBRARIES;PROPERTIES")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS *_test.cpp)
  add_executable(${name}_tests ${sources} ${arg_SOURCES})
  target_link_libraries(${name}_tests PRIVATE test_main ${arg_LIBRARIES})
  target_precompile_headers(${name}_tests REUSE_FROM test_main)
  file(CONFIGURE OUTPUT Ostrel.ini CONTENT "[Settings]\nSigners=${OSTREL_RIG_SIGNER}\n")
  if(arg_EXCLUSIVE)
    list(APPEND arg_PROPERTIES RESOURCE_LOCK prefix)
  endif()
  gtest_discover_tests(${name}_tests TEST_PREFIX ${name}. DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${name} ${arg_PROPERTIES})
endfunction()

set(OSTREL_RIG_SIGNER "Ostrel Test Signer")
set(OSTREL_RIG_PKI "${PROJECT_BINARY_DIR}/pki")

# ostrel_sign(TARGET IDENTITY OUTPUT [OPTION...]): a copy of the target's file at the full path
# OUTPUT, signed with one of the identities of tests/rig/make_pki.sh, and further options of
# osslsigncode.
function(ostrel_sign target identity output)
  add_custom_command(OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -E rm -f "${output}"
    COMMAND osslsigncode sign -h sha256 -certs "${OSTREL_RIG_PKI}/${identity}.pem"
      -key "${OSTREL_RIG_PKI}/${identity}.key" -in "$<TARGET_FILE:${target}>" -out "${output}"
      ${ARGN} > /dev/null
    DEPENDS ${target} rig_pki "${OSTREL_RIG_PKI}/authority.der"
    VERBATIM)
endfunction()
