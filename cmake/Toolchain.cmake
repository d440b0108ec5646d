# Compiler settings shared by every target of the tree.

# ccache with a base directory, so a fresh clone in another folder reuses the cache.
find_program(VANTORO_CCACHE ccache)
if(VANTORO_CCACHE)
  set(_launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=true
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${VANTORO_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
endif()

# Each plug-in keeps its own module-wide state although all link the same static code:
# hide everything, export only the named entry points.
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Unique symbols would be merged across libraries and tie their module-wide state together.
  add_compile_options(-fno-gnu-unique)
endif()
# Source files are UTF-8; the wire's code page is handled by the text layer, never by the compiler.
add_compile_options(-finput-charset=UTF-8 -fexec-charset=UTF-8)

if(VANTORO_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(VANTORO_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT VANTORO_SANITIZE STREQUAL "")
  message(FATAL_ERROR "VANTORO_SANITIZE must be empty, 'address' or 'thread'")
endif()

