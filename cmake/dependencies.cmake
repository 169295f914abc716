# The libraries that come from Debian. ./dev puts their sources where the defaults point.
set(OSTREL_DEPS_DIR "${PROJECT_SOURCE_DIR}/build/deps")
set(OSTREL_TINYXML_DIR "${OSTREL_DEPS_DIR}/tinyxml" CACHE PATH "TinyXML's sources")
set(OSTREL_MINIZIP_DIR "${OSTREL_DEPS_DIR}/minizip" CACHE PATH "minizip's sources")
set(OSTREL_EXPAT_DIR "${OSTREL_DEPS_DIR}/expat/expat" CACHE PATH "expat's sources")
set(OSTREL_GOOGLETEST_DIR "/usr/src/googletest" CACHE PATH "GoogleTest's sources")

# ZLIB_ROOT points at another zlib.
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)

add_library(tinyxml STATIC EXCLUDE_FROM_ALL
  "${OSTREL_TINYXML_DIR}/tinyxml.cpp"
  "${OSTREL_TINYXML_DIR}/tinyxmlerror.cpp"
  "${OSTREL_TINYXML_DIR}/tinyxmlparser.cpp"
  "${OSTREL_TINYXML_DIR}/tinystr.cpp")
target_include_directories(tinyxml SYSTEM PUBLIC "${OSTREL_TINYXML_DIR}")

add_library(minizip STATIC EXCLUDE_FROM_ALL
  "${OSTREL_MINIZIP_DIR}/ioapi.c"
  "${OSTREL_MINIZIP_DIR}/unzip.c"
  "${OSTREL_MINIZIP_DIR}/zip.c")
target_include_directories(minizip SYSTEM PUBLIC "${OSTREL_MINIZIP_DIR}")
target_link_libraries(minizip PUBLIC ZLIB::ZLIB)
target_compile_options(minizip PRIVATE -w)

# What expat's own build would find out about this target, with the switches of Debian's build,
# for which its patches are made.
set(OSTREL_EXPAT_CONFIG "${CMAKE_BINARY_DIR}/expat_config")
file(WRITE "${OSTREL_EXPAT_CONFIG}/expat_config.h" [[
#define BYTEORDER 1234
#define HAVE_MEMMOVE 1
#define HAVE_STDINT_H 1
#define HAVE_STDLIB_H 1
#define HAVE_STRING_H 1
#define XML_CONTEXT_BYTES 1024
#define XML_DTD 1
#define XML_GE 1
#define XML_NS 1
]])
add_library(expat STATIC EXCLUDE_FROM_ALL
  "${OSTREL_EXPAT_DIR}/lib/xmlparse.c"
  "${OSTREL_EXPAT_DIR}/lib/xmlrole.c"
  "${OSTREL_EXPAT_DIR}/lib/xmltok.c")
target_include_directories(expat SYSTEM PUBLIC "${OSTREL_EXPAT_DIR}/lib")
target_include_directories(expat PRIVATE "${OSTREL_EXPAT_CONFIG}")
target_compile_definitions(expat PUBLIC XML_STATIC)
target_compile_options(expat PRIVATE -w)

if(OSTREL_TESTS)
  set(BUILD_GMOCK OFF)
  set(INSTALL_GTEST OFF)
  add_subdirectory("${OSTREL_GOOGLETEST_DIR}" googletest EXCLUDE_FROM_ALL SYSTEM)
endif()
