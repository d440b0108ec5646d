# Helpers for each kind of deliverable.
#
#   vantoro_module(<Name> DEST <folder> [EXPORTS sym...] [EXPORTS_FILE file] SOURCES ... [LIBS ...] [QT_PCH])
#       A plug-in module or service library: a MODULE library named <Name>.so (no "lib"
#       prefix) in the application root's <folder> (CommonLib, ChildForms, ...). Only the
#       listed extern "C" entry points stay in its dynamic symbol table (linker version script);
#       the static libraries it links are kept out of its exports.
#   vantoro_static(<name> SOURCES ... [LIBS ...] [QT_PCH])    static, position-independent code
#   vantoro_shared(<name> SOURCES ... [LIBS ...] [QT_PCH])    a platform shared library (one instance a process)
#   vantoro_program(<Name> SOURCES ... [LIBS ...] [QT_PCH])   a program in the application root
#   vantoro_test(<name> SOURCES ... [LIBS ...])               a GoogleTest program run by CTest as one test
#   vantoro_tests_from_folder(<prefix> [LIBS ...])            one test program of a folder's tests/
#   vantoro_test_properties(<prefix>_tests [FILES ...] PROPERTY <name> <value>)  a property of its tests
#   vantoro_benchmark(<name> SOURCES ... [LIBS ...])          a Google Benchmark program, never run by CTest
#   vantoro_fuzz(<program> TEST <test> CORPUS <folder> SOURCES ... [LIBS ...] [ARGS ...] [TIMEOUT s]
#                [ENVIRONMENT var=value...])
#       a fuzz target in build/fuzz (see the function)
#
# QT_PCH reuses one precompiled header of Qt Widgets and the standard library.

include(GoogleTest)

set(_vantoro_kw_one DEST EXPORTS_FILE)
set(_vantoro_kw_multi SOURCES LIBS EXPORTS)

function(_vantoro_common target)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  if(A_LIBS)
    target_link_libraries(${target} PRIVATE ${A_LIBS})
  endif()
endfunction()

# Every deliverable carries its version resource: an ELF note (owner "Vantoro", type "VERS") with
# the 52-byte fixed version record, the translation (language 0x0404, code page 950) and the ten
# version texts under "\StringFileInfo\040403b6\<name>", read back by the host's file-version
# report. Kind 1 is a program, 2 a library.
set(VANTORO_VERSION "1.0.0.0" CACHE STRING "The version every deliverable's version resource carries")
function(_vantoro_version_note target file kind)
  string(REPLACE "." ";" _v "${VANTORO_VERSION}.0.0.0.0")
  list(GET _v 0 _v1)
  list(GET _v 1 _v2)
  list(GET _v 2 _v3)
  list(GET _v 3 _v4)
  math(EXPR _ms "(${_v1} << 16) | ${_v2}" OUTPUT_FORMAT HEXADECIMAL)
  math(EXPR _ls "(${_v3} << 16) | ${_v4}" OUTPUT_FORMAT HEXADECIMAL)
  set(_texts "")
  foreach(_pair "ProductName=Vantoro" "ProductVersion=${VANTORO_VERSION}" "OriginalFilename=${file}"
      "FileDescription=${target}" "FileVersion=${VANTORO_VERSION}" "CompanyName=Zyl System"
      "LegalCopyright=Copyright (C) Zyl System" "LegalTrademarks=" "InternalName=${target}" "Comments=")
    string(FIND "${_pair}" "=" _eq)
    string(SUBSTRING "${_pair}" 0 ${_eq} _key)
    math(EXPR _from "${_eq} + 1")
    string(SUBSTRING "${_pair}" ${_from} -1 _value)
    string(APPEND _texts "    \"\\\\StringFileInfo\\\\040403b6\\\\${_key}\" \"\\0\" \"${_value}\" \"\\0\"")
  endforeach()
  set(_src ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.c)
  file(CONFIGURE OUTPUT ${_src} CONTENT "/* Generated: the version resource of ${file}. */
#include <stdint.h>
#define VANTORO_VERSION_TEXTS \\
${_texts}
struct vantoro_version_note {
    uint32_t namesz, descsz, type;
    char name[8];
    uint32_t fixed[13];
    uint16_t language, codepage;
    char texts[sizeof(VANTORO_VERSION_TEXTS)];
} __attribute__((aligned(4)));
__attribute__((section(\".note.vantoro.version\"), used, aligned(4)))
static const struct vantoro_version_note vantoro_version_note = {
    8, 52 + 4 + sizeof(VANTORO_VERSION_TEXTS), 0x56455253u, \"Vantoro\",
    {0xFEEF04BDu, 0x00010000u, ${_ms}u, ${_ls}u, ${_ms}u, ${_ls}u, 0x3Fu, 0u, 0u, ${kind}u, 0u, 0u, 0u},
    0x0404, 950, VANTORO_VERSION_TEXTS};
")
  set_source_files_properties(${_src} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  target_sources(${target} PRIVATE ${_src})
endfunction()

# Writes the batch files of target name: each includes up to size of srcs (absolute paths in the
# tree), named relative to the tree so that they read the same in every clone and the compiler
# cache serves one clone's compiles to another. Returns the files in out.
function(_vantoro_write_batches name srcs size what out)
  set(_batches)
  set(_content "")
  set(_n 0)
  set(_i 0)
  list(LENGTH srcs _count)
  foreach(_src IN LISTS srcs)
    file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${_src})
    string(APPEND _content "#include \"${_rel}\"\n")
    math(EXPR _n "${_n} + 1")
    math(EXPR _i "${_i} + 1")
    if(_n EQUAL size OR _i EQUAL _count)
      list(LENGTH _batches _b)
      set(_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_batches/batch${_b}.cpp)
      file(CONFIGURE OUTPUT ${_file} CONTENT "// Generated: a batch of ${name}'s ${what}.\n${_content}" @ONLY)
      list(APPEND _batches ${_file})
      set(_content "")
      set(_n 0)
    endif()
  endforeach()
  set(${out} ${_batches} PARENT_SCOPE)
endfunction()

# The product's libraries and programs compile their sources in batches as the test programs do
# (one translation unit for several sources, which then share their headers' parsing and their
# templates' instantiations): on CI, where every build is cold, about a fifth less of the
# product's compile time. A developer's build compiles each source alone by default, so an edit
# recompiles one file. A source that cannot share a unit with the sources before it (a file-local
# name another file of its target uses too, a macro) is listed in cmake/own-units.txt and compiles
# alone.
option(VANTORO_UNITY_PRODUCT "Compile the product's sources in batches" ${VANTORO_ON_CI})
set(VANTORO_UNITY_PRODUCT_BATCH 6 CACHE STRING "Product sources in one batch")
if(VANTORO_UNITY_PRODUCT AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # A type of a source's own namespace is "in a header" to the compiler once a batch includes it.
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
endif()
file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/own-units.txt _vantoro_own_units REGEX "^[^#]")
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/own-units.txt)
function(_vantoro_product_batches name srcs out)
  if(NOT VANTORO_UNITY_PRODUCT)
    set(${out} ${srcs} PARENT_SCOPE)
    return()
  endif()
  set(_batched)
  set(_rest)
  foreach(_src IN LISTS srcs)
    get_filename_component(_abs ${_src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${_abs} NORMALIZE _intree)
    file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${_abs})
    if(_abs MATCHES "\\.cpp$" AND _intree AND NOT _abs MATCHES "^${PROJECT_BINARY_DIR}/"
       AND NOT _rel IN_LIST _vantoro_own_units)
      list(APPEND _batched ${_abs})
    else()
      list(APPEND _rest ${_src})
    endif()
  endforeach()
  list(LENGTH _batched _count)
  if(_count LESS 2)
    set(${out} ${srcs} PARENT_SCOPE)
    return()
  endif()
  _vantoro_write_batches(${name} "${_batched}" ${VANTORO_UNITY_PRODUCT_BATCH} "sources" _batches)
  # The batched sources are not the target's own (a source may be another target's too, compiled
  # alone there); the batch files' dependency lists bring their edits in.
  set(${out} ${_batches} ${_rest} PARENT_SCOPE)
endfunction()

function(vantoro_module name)
  cmake_parse_arguments(A "QT_PCH" "${_vantoro_kw_one}" "${_vantoro_kw_multi}" ${ARGN})
  if(NOT A_DEST)
    message(FATAL_ERROR "vantoro_module(${name}): DEST <folder> is required")
  endif()
  _vantoro_product_batches(${name} "${A_SOURCES}" A_SOURCES)
  add_library(${name} MODULE ${A_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${VANTORO_APP_ROOT}/${A_DEST})
  set(_syms ${A_EXPORTS})
  if(A_EXPORTS_FILE)
    file(STRINGS ${A_EXPORTS_FILE} _lines REGEX "^[A-Za-z_][A-Za-z0-9_]*$")
    list(APPEND _syms ${_lines})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${A_EXPORTS_FILE})
  endif()
  set(_map "{\n")
  if(_syms)
    string(APPEND _map "  global:\n")
    foreach(s ${_syms})
      string(APPEND _map "    ${s};\n")
    endforeach()
  endif()
  string(APPEND _map "  local: *;\n};\n")
  set(_mapfile ${CMAKE_CURRENT_BINARY_DIR}/${name}.exports.map)
  file(CONFIGURE OUTPUT ${_mapfile} CONTENT "${_map}")
  target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL -Wl,--version-script=${_mapfile}
    -Wl,--no-undefined)
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${_mapfile})
  _vantoro_common(${name} LIBS ${A_LIBS})
  _vantoro_version_note(${name} ${name}.so 2)
  if(A_QT_PCH)
    target_precompile_headers(${name} REUSE_FROM vantoro_qt_pch)
  endif()
endfunction()

function(vantoro_static name)
  cmake_parse_arguments(A "QT_PCH" "" "SOURCES;LIBS" ${ARGN})
  _vantoro_product_batches(${name} "${A_SOURCES}" A_SOURCES)
  add_library(${name} STATIC ${A_SOURCES})
  if(A_LIBS)
    target_link_libraries(${name} PUBLIC ${A_LIBS})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(A_QT_PCH)
    target_precompile_headers(${name} REUSE_FROM vantoro_qt_pch)
  endif()
endfunction()

function(vantoro_shared name)
  cmake_parse_arguments(A "QT_PCH" "" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
  if(NOT A_SOURCES)
    # A part of the platform that has no content yet still links.
    set(A_SOURCES ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(CONFIGURE OUTPUT ${A_SOURCES} CONTENT "// empty\n")
  endif()
  _vantoro_product_batches(${name} "${A_SOURCES}" A_SOURCES)
  add_library(${name} SHARED ${A_SOURCES})
  if(A_LIBS)
    target_link_libraries(${name} PUBLIC ${A_LIBS})
  endif()
  if(A_PRIVATE_LIBS)
    target_link_libraries(${name} PRIVATE ${A_PRIVATE_LIBS})
  endif()
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  # The platform's libraries carry the version note every module carries, so file version
  # reports list them with a version.
  _vantoro_version_note(${name} lib${name}.so 2)
  if(A_QT_PCH)
    target_precompile_headers(${name} REUSE_FROM vantoro_qt_pch)
  endif()
endfunction()

function(vantoro_program name)
  cmake_parse_arguments(A "QT_PCH" "" "SOURCES;LIBS" ${ARGN})
  _vantoro_product_batches(${name} "${A_SOURCES}" A_SOURCES)
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES ENABLE_EXPORTS OFF)
  _vantoro_common(${name} LIBS ${A_LIBS})
  _vantoro_version_note(${name} ${name} 1)
  if(A_QT_PCH)
    target_precompile_headers(${name} REUSE_FROM vantoro_qt_pch)
  endif()
endfunction()

# The settings every test runs with: the offscreen platform, the build's application root and
# the test libraries' folder.
function(_vantoro_test_environment out)
  # The browser engine's sandbox cannot start as root, where CI runs: the tests (never the
  # program) switch it off, for every test that shows a page on a virtual display and for the
  # terminals those tests start.
  set(${out} "QT_QPA_PLATFORM=offscreen;VANTORO_APP_ROOT=${VANTORO_APP_ROOT};VANTORO_TEST_LIBS=${VANTORO_TEST_OUTPUT_DIRECTORY}/libs;QTWEBENGINE_DISABLE_SANDBOX=1" PARENT_SCOPE)
endfunction()

function(vantoro_test name)
  if(NOT VANTORO_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "QT_PCH" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  _vantoro_test_compile(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VANTORO_TEST_OUTPUT_DIRECTORY})
  _vantoro_common(${name} LIBS ${A_LIBS} vantoro_testkit GTest::gtest)
  vantoro_test_pch()
  vantoro_reuse_test_pch(${name})
  add_test(NAME ${name} COMMAND ${name})
  _vantoro_test_environment(_env)
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 ENVIRONMENT "${_env}")
endfunction()

# Test programs compile their sources in batches: one translation unit for several test files,
# so GoogleTest's and Qt's templates and the precompiled header are loaded once a batch. Each
# test file keeps its own code in a namespace named after the file (tools/wrap-test-namespace.py;
# the layering test checks it). The batch files name their sources relative to the tree, so they
# read the same in every clone and the compiler cache serves one clone's compiles to another.
# Test sources are not optimised: they drive the product's libraries, which keep the full
# optimisation, and compile in about three quarters of the time they take at -O1.
set(VANTORO_UNITY_TESTS ON CACHE BOOL "Compile each test program's sources in batches")
set(VANTORO_UNITY_BATCH 8 CACHE STRING "Test sources in one batch")
set(VANTORO_TEST_OPTIMIZE "-O0" CACHE STRING "The optimisation flag of test sources")
function(_vantoro_test_compile target)
  if(VANTORO_TEST_OPTIMIZE)
    target_compile_options(${target} PRIVATE ${VANTORO_TEST_OPTIMIZE})
  endif()
  # Test code is not instrumented by the sanitizers (cmake/Toolchain.cmake).
  set_target_properties(${target} PROPERTIES VANTORO_UNINSTRUMENTED ON)
endfunction()

# The sources a test program compiles: the batch files that include its test sources (which stay
# in the target as headers, for editors), or the test sources themselves.
function(_vantoro_test_batches name srcs out)
  if(NOT VANTORO_UNITY_TESTS)
    set(${out} ${srcs} PARENT_SCOPE)
    return()
  endif()
  list(SORT srcs)
  _vantoro_write_batches(${name} "${srcs}" ${VANTORO_UNITY_BATCH} "test sources" _batches)
  set_source_files_properties(${srcs} PROPERTIES HEADER_FILE_ONLY ON)
  set(${out} ${_batches} ${srcs} PARENT_SCOPE)
endfunction()

# The precompiled header of every test program (target vantoro_test_pch): the Qt one's contents
# and GoogleTest. Made by the first folder that needs it.
function(vantoro_test_pch)
  if(TARGET vantoro_test_pch)
    return()
  endif()
  set(_src ${CMAKE_BINARY_DIR}/test_pch/test_pch.cpp)
  file(CONFIGURE OUTPUT ${_src} CONTENT "// Carries the precompiled header that the test programs reuse.\n")
  add_library(vantoro_test_pch STATIC ${_src})
  _vantoro_test_compile(vantoro_test_pch)
  target_link_libraries(vantoro_test_pch PUBLIC Qt6::Widgets GTest::gtest)
  target_include_directories(vantoro_test_pch PUBLIC ${PROJECT_SOURCE_DIR})
  target_precompile_headers(vantoro_test_pch PRIVATE <platform/pch/qt_pch.h> <gtest/gtest.h>)
endfunction()

# A test target compiles with the test precompiled header, unless its objects come from a plain
# build (cmake/PlainObjects.cmake).
function(vantoro_reuse_test_pch target)
  vantoro_links_plain_objects(_links)
  if(NOT _links)
    target_precompile_headers(${target} REUSE_FROM vantoro_test_pch)
  endif()
endfunction()

# The test suites a test source defines (TEST, TEST_F, TEST_P, TYPED_TEST, TYPED_TEST_P).
function(_vantoro_test_suites src out)
  file(STRINGS ${src} _lines REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)[ \t]*\\([ \t]*[A-Za-z_][A-Za-z0-9_]*")
  set(_suites)
  foreach(_l IN LISTS _lines)
    string(REGEX REPLACE "^[ \t]*[A-Z_]+[ \t]*\\([ \t]*([A-Za-z_][A-Za-z0-9_]*).*" "\\1" _s "${_l}")
    list(APPEND _suites ${_s})
  endforeach()
  list(REMOVE_DUPLICATES _suites)
  set(${out} ${_suites} PARENT_SCOPE)
endfunction()

# All test sources in a folder's tests/ (*_test.cpp) form ONE test program <prefix>_tests in
# build/tests. GoogleTest discovery lists its tests when CTest starts (never at build time) and
# gives each test its own CTest entry, named <prefix>.<Suite>.<Test>; each runs in a process of
# its own. Suite names are unique within a folder (two files with one suite name, or with
# same-named fixture classes, would fail inside one program): configuring stops on a repeat.
# QT_PCH is accepted for the callers' sake: every test program uses the test precompiled header
# (the Qt one plus GoogleTest).
function(vantoro_tests_from_folder prefix)
  cmake_parse_arguments(A "QT_PCH" "" "LIBS" ${ARGN})
  if(NOT VANTORO_TESTS)
    return()
  endif()
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp)
  if(NOT _srcs)
    return()
  endif()
  set(_name ${prefix}_tests)
  _vantoro_test_batches(${_name} "${_srcs}" _compiled)
  add_executable(${_name} ${_compiled})
  _vantoro_test_compile(${_name})
  if(VANTORO_UNITY_TESTS)
    # A fixture in a file's own namespace is "in a header" to the compiler once a batch includes
    # the file.
    target_compile_options(${_name} PRIVATE -Wno-subobject-linkage)
  endif()
  set_target_properties(${_name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VANTORO_TEST_OUTPUT_DIRECTORY})
  _vantoro_common(${_name} LIBS ${A_LIBS} vantoro_testkit GTest::gtest)
  vantoro_test_pch()
  vantoro_reuse_test_pch(${_name})

  # Which file holds which suite, for properties given per file.
  set(_seen)
  foreach(_src IN LISTS _srcs)
    get_filename_component(_file ${_src} NAME)
    _vantoro_test_suites(${_src} _suites)
    foreach(_s IN LISTS _suites)
      if(_s IN_LIST _seen)
        get_property(_other TARGET ${_name} PROPERTY VANTORO_SUITE_FILE_${_s})
        message(FATAL_ERROR "Test suite ${_s} is defined in both tests/${_other} and tests/${_file} of "
          "${CMAKE_CURRENT_SOURCE_DIR}: suite names must be unique within a folder's test program")
      endif()
      list(APPEND _seen ${_s})
      set_property(TARGET ${_name} PROPERTY VANTORO_SUITE_FILE_${_s} ${_file})
    endforeach()
    set_property(TARGET ${_name} PROPERTY VANTORO_FILE_SUITES_${_file} ${_suites})
  endforeach()

  gtest_discover_tests(${_name} TEST_PREFIX ${prefix}. DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    TEST_LIST ${_name}_LIST)
  _vantoro_test_environment(_env)
  set_property(TARGET ${_name} PROPERTY VANTORO_TEST_RECORDS 0)
  vantoro_test_properties(${_name} PROPERTY TIMEOUT 300)
  vantoro_test_properties(${_name} PROPERTY ENVIRONMENT "${_env}")
  # The properties are written once the folder's CMakeLists.txt has added its own.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _vantoro_write_test_properties ${_name} ${prefix})")
endfunction()

# Adds a property to the tests of a folder's test program: to every test, or with FILES only to
# the tests of those sources (file names in tests/). ENVIRONMENT and RESOURCE_LOCK add to what
# the tests have; any other property is set.
#   vantoro_test_properties(host_tests FILES screenshot_test.cpp PROPERTY RESOURCE_LOCK x)
function(vantoro_test_properties target)
  if(NOT TARGET ${target})
    return()
  endif()
  cmake_parse_arguments(A "" "" "FILES;PROPERTY" ${ARGN})
  list(POP_FRONT A_PROPERTY _prop)
  if(NOT _prop)
    message(FATAL_ERROR "vantoro_test_properties(${target}): PROPERTY <name> <value> is required")
  endif()
  set(_suites ALL)
  if(A_FILES)
    set(_suites)
    foreach(_f IN LISTS A_FILES)
      # A suite added to one of these files must get the property too: an edit configures again.
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/${_f})
      get_property(_s TARGET ${target} PROPERTY VANTORO_FILE_SUITES_${_f})
      if(NOT _s)
        message(FATAL_ERROR "vantoro_test_properties(${target}): no tests found in tests/${_f}")
      endif()
      list(APPEND _suites ${_s})
    endforeach()
    list(JOIN _suites "," _suites)
  endif()
  get_property(_n TARGET ${target} PROPERTY VANTORO_TEST_RECORDS)
  math(EXPR _n "${_n} + 1")
  set_property(TARGET ${target} PROPERTY VANTORO_TEST_RECORDS ${_n})
  set_property(TARGET ${target} PROPERTY VANTORO_TEST_RECORD_${_n}_SUITES "${_suites}")
  set_property(TARGET ${target} PROPERTY VANTORO_TEST_RECORD_${_n}_NAME ${_prop})
  set_property(TARGET ${target} PROPERTY VANTORO_TEST_RECORD_${_n}_VALUE "${A_PROPERTY}")
endfunction()

# Writes the CTest script that gives the discovered tests their properties; CTest runs it right
# after the discovery script. A CTest script knows only set_tests_properties, so each test's
# values are gathered first and set once.
function(_vantoro_write_test_properties target prefix)
  get_property(_count TARGET ${target} PROPERTY VANTORO_TEST_RECORDS)
  string(REPLACE "." "\\\\." _prefix_re "${prefix}.")
  set(_names)
  set(_body)
  foreach(_i RANGE 1 ${_count})
    get_property(_suites TARGET ${target} PROPERTY VANTORO_TEST_RECORD_${_i}_SUITES)
    get_property(_prop TARGET ${target} PROPERTY VANTORO_TEST_RECORD_${_i}_NAME)
    get_property(_value TARGET ${target} PROPERTY VANTORO_TEST_RECORD_${_i}_VALUE)
    list(APPEND _names ${_prop})
    if(_prop STREQUAL "ENVIRONMENT" OR _prop STREQUAL "RESOURCE_LOCK")
      set(_cmd "list(APPEND _p_${_prop} [==[${_value}]==])")
    else()
      set(_cmd "set(_p_${_prop} [==[${_value}]==])")
    endif()
    if(_suites STREQUAL "ALL")
      string(APPEND _body "  ${_cmd}\n")
    else()
      string(REPLACE "," "|" _alt "${_suites}")
      # <prefix>.[Instance/]Suite[/N].Test
      string(APPEND _body "  if(_t MATCHES \"^${_prefix_re}([^./]+/)?(${_alt})(/[0-9]+)?\\\\.\")\n    ${_cmd}\n  endif()\n")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _names)
  set(_script "# Properties of the tests of ${target}, written by vantoro_tests_from_folder.\n")
  string(APPEND _script "foreach(_t IN LISTS ${target}_LIST)\n")
  set(_set "")
  foreach(_prop IN LISTS _names)
    string(APPEND _script "  set(_p_${_prop})\n")
    string(APPEND _set "  if(DEFINED _p_${_prop} AND NOT _p_${_prop} STREQUAL \"\")\n"
                       "    set_tests_properties(\"\${_t}\" PROPERTIES ${_prop} \"\${_p_${_prop}}\")\n  endif()\n")
  endforeach()
  string(APPEND _script "${_body}${_set}endforeach()\n")
  file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${target}_properties.cmake CONTENT "${_script}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/${target}_properties.cmake)
endfunction()

# A library that tests load at run time (dlopen); lands in build/tests/libs.
function(vantoro_test_library name)
  if(NOT VANTORO_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;EXPORTS" ${ARGN})
  add_library(${name} MODULE ${A_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "" VANTORO_UNINSTRUMENTED ON
    LIBRARY_OUTPUT_DIRECTORY ${VANTORO_TEST_OUTPUT_DIRECTORY}/libs)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  if(A_LIBS)
    target_link_libraries(${name} PRIVATE ${A_LIBS})
  endif()
  target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL)
endfunction()

function(vantoro_benchmark name)
  if(NOT VANTORO_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench
    VANTORO_UNINSTRUMENTED ON)
  _vantoro_common(${name} LIBS ${A_LIBS} benchmark::benchmark)
endfunction()

# Lays the application root: numbered folders and default settings (appdata/), copying only
# what is missing so settings the program rewrote in the build tree are kept.
# The tool-bar pictures are drawn into its Icons folder (tools/draw-icons.py), and so are the
# option strategy buttons' pictures and the banner's cursor (tools/draw-strategy-icons.py).
function(vantoro_layout_app_root)
  find_package(Python3 COMPONENTS Interpreter)
  set(_draw_icons)
  if(Python3_Interpreter_FOUND)
    set(_draw_icons COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/draw-icons.py ${VANTORO_APP_ROOT}/Icons
                    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/draw-strategy-icons.py
                            ${VANTORO_APP_ROOT}/Icons)
  endif()
  add_custom_target(app_root ALL
    COMMAND ${CMAKE_COMMAND} -DSRC=${PROJECT_SOURCE_DIR}/appdata -DDST=${VANTORO_APP_ROOT}
            -P ${PROJECT_SOURCE_DIR}/cmake/LayoutAppRoot.cmake
    ${_draw_icons}
    COMMENT "Laying out the application root" VERBATIM)
endfunction()

# Every source in a folder's tests/libs/ becomes a test library <file>.so that tests dlopen
# from $VANTORO_TEST_LIBS (build/tests/libs).
function(vantoro_test_libraries_from_folder)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/libs/*.cpp)
  foreach(src ${_srcs})
    get_filename_component(_n ${src} NAME_WE)
    vantoro_test_library(${_n} SOURCES ${src} LIBS ${A_LIBS})
  endforeach()
endfunction()

# Every source in a folder's bench/ becomes a benchmark program bench_<prefix>_<file> in build/bench.
function(vantoro_benchmarks_from_folder prefix)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp)
  foreach(src ${_srcs})
    get_filename_component(_n ${src} NAME_WE)
    vantoro_benchmark(bench_${prefix}_${_n} SOURCES ${src} LIBS ${A_LIBS})
  endforeach()
endfunction()

# A fuzz target of outside input. With g++ (the normal build) a small program whose own driver
# (common/fuzz/standalone_driver.cpp) runs the seed corpus in CORPUS (a folder of the calling
# directory's corpus/ when relative) and a fixed set of its mutations, run by CTest as TEST with
# the driver's ARGS (and ENVIRONMENT); with clang and -DVANTORO_FUZZ=ON a libFuzzer program under ASan and UBSan
# (see common/fuzz/CMakeLists.txt). SOURCES: the target's source and what it compiles in.
function(vantoro_fuzz name)
  cmake_parse_arguments(A "" "TEST;CORPUS;TIMEOUT" "SOURCES;LIBS;ARGS;ENVIRONMENT" ${ARGN})
  if(VANTORO_FUZZ)
    add_executable(${name} ${A_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
      -fno-omit-frame-pointer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  elseif(VANTORO_TESTS)
    add_executable(${name} ${A_SOURCES} $<TARGET_OBJECTS:vantoro_fuzz_driver>)
    set(_corpus ${A_CORPUS})
    if(NOT IS_ABSOLUTE "${_corpus}")
      set(_corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${_corpus})
    endif()
    if(NOT A_TIMEOUT)
      set(A_TIMEOUT 300)
    endif()
    add_test(NAME ${A_TEST} COMMAND ${name} ${A_ARGS} ${_corpus})
    set_tests_properties(${A_TEST} PROPERTIES TIMEOUT ${A_TIMEOUT})
    if(A_ENVIRONMENT)
      set_tests_properties(${A_TEST} PROPERTIES ENVIRONMENT "${A_ENVIRONMENT}")
    endif()
  else()
    return()
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  if(A_LIBS)
    target_link_libraries(${name} PRIVATE ${A_LIBS})
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endfunction()
