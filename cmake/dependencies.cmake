# The libraries that come from Debian. ./dev puts their sources where the defaults point.
set(OSTREL_DEPS_DIR "${PROJECT_SOURCE_DIR}/build/deps")
set(OSTREL_TINYXML_DIR "${OSTREL_DEPS_DIR}/tinyxml" CACHE PATH "TinyXML's sources")
set(OSTREL_MINIZIP_DIR "${OSTREL_DEPS_DIR}/minizip" CACHE PATH "minizip's sources")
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

if(OSTREL_TESTS)
  set(BUILD_GMOCK OFF)
  set(INSTALL_GTEST OFF)
  add_subdirectory("${OSTREL_GOOGLETEST_DIR}" googletest EXCLUDE_FROM_ALL SYSTEM)
endif()
