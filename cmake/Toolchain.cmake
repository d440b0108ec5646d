# Compiler settings shared by every target of the tree.

# ccache with a base directory, so a fresh clone in another folder reuses the cache.
find_program(VANTORO_CCACHE ccache)
if(VANTORO_CCACHE)
  set(_launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=true
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${VANTORO_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
endif()

# LLVM's linker links the test programs and libraries in about half the time of the GNU one, and
# keeps exactly the version script's names in a library's dynamic symbol table.
find_program(VANTORO_LLD ld.lld)
option(VANTORO_USE_LLD "Link with LLVM's linker (lld) where it is installed" ON)
if(VANTORO_LLD AND VANTORO_USE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Debug information costs about a third of a compile and most of a link. A developer's build
# carries it whole; CI's needs only line tables, which give crash and sanitizer reports their file
# and line.
# Whether this is a CI build (CI set and not "false"); other settings default by it too.
if(DEFINED ENV{CI} AND NOT "$ENV{CI}" STREQUAL "" AND NOT "$ENV{CI}" STREQUAL "false")
  set(VANTORO_ON_CI ON)
else()
  set(VANTORO_ON_CI OFF)
endif()
if(VANTORO_ON_CI)
  set(_debug_info_default lines)
else()
  set(_debug_info_default full)
endif()
set(VANTORO_DEBUG_INFO ${_debug_info_default} CACHE STRING
  "Debug information: full, lines (line tables only) or none")
set_property(CACHE VANTORO_DEBUG_INFO PROPERTY STRINGS full lines none)
if(VANTORO_DEBUG_INFO STREQUAL "full")
  set(_g -g)
elseif(VANTORO_DEBUG_INFO STREQUAL "lines")
  set(_g -g1)
elseif(VANTORO_DEBUG_INFO STREQUAL "none")
  set(_g -g0)
else()
  message(FATAL_ERROR "VANTORO_DEBUG_INFO must be full, lines or none")
endif()
# A sanitized build is for finding faults, not for speed: -O1 keeps its reports readable and
# compiles in about two thirds of the time.
if(VANTORO_SANITIZE STREQUAL "")
  set(_opt -O2)
else()
  set(_opt -O1)
endif()
foreach(_lang C CXX)
  set(CMAKE_${_lang}_FLAGS_RELWITHDEBINFO "${_opt} ${_g} -DNDEBUG")
  set(CMAKE_${_lang}_FLAGS_DEBUG "-O0 ${_g}")
endforeach()

# Each plug-in keeps its own module-wide state although all link the same static code:
# hide everything, export only the named entry points.
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
# Every plug-in links the static code it shares with the others whole: each function and datum in
# a section of its own lets the linker drop what a library never reaches. The libraries the start
# maps are then smaller, and so are the pages of them that loading and running touch.
add_compile_options(-ffunction-sections -fdata-sections)
add_link_options(-Wl,--gc-sections)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Unique symbols would be merged across libraries and tie their module-wide state together.
  add_compile_options(-fno-gnu-unique)
endif()
# Source files are UTF-8; the wire's code page is handled by the text layer, never by the compiler.
add_compile_options(-finput-charset=UTF-8 -fexec-charset=UTF-8)

# The sanitizers instrument the product, the test peers and the fuzz targets. Test programs, the
# test kit, test libraries and benchmarks (targets with VANTORO_UNINSTRUMENTED set) are compiled
# as in a plain build and only linked with the sanitizer's run-time: every allocation, free and
# access of the code under test is still checked, while the test sources, the largest part of the
# build, compile at their usual cost (instrumenting them more than doubles it, and the
# undefined-behaviour checker's vptr check would ask them for type information that the
# libraries keep hidden).
set(_instrumented "$<NOT:$<BOOL:$<TARGET_PROPERTY:VANTORO_UNINSTRUMENTED>>>")
# ThreadSanitizer is the exception: it needs every copy of an inline function instrumented. The
# linker keeps one copy of each (a shared pointer's count, a function object's manager) from
# whichever object comes first, often a test source's, and a plain copy hides the hand-over it
# makes from the sanitizer, which then reports the sockets and records handed over by a test's
# threads as races. Its build is not part of CI, so the slower compile costs nothing there.
if(VANTORO_SANITIZE STREQUAL "thread")
  set(_instrumented 1)
endif()
# Of the undefined-behaviour checks, null and alignment are left out: instrumenting every access
# for them makes an instrumented compile about three times as long, a null access still ends in
# AddressSanitizer's report, and a misaligned access is harmless on the processors this runs on
# (the wire records are packed by design).
if(VANTORO_SANITIZE STREQUAL "address")
  add_compile_options("$<${_instrumented}:-fsanitize=address$<COMMA>undefined;-fno-sanitize=null$<COMMA>alignment>"
    -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(VANTORO_SANITIZE STREQUAL "thread")
  add_compile_options("$<${_instrumented}:-fsanitize=thread>" -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT VANTORO_SANITIZE STREQUAL "")
  message(FATAL_ERROR "VANTORO_SANITIZE must be empty, 'address' or 'thread'")
endif()

