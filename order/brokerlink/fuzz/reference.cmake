# Fuzz targets of the reference data's outside input: the reference files and the risk-control
# texts with their templates. Built as the order wire's target is (see CMakeLists.txt): a
# program over the common driver in ordinary builds, a libFuzzer target with -DVANTORO_FUZZ=ON.
set(_reference_common
  ${CMAKE_CURRENT_SOURCE_DIR}/../advstringlist.cpp
  ${PROJECT_SOURCE_DIR}/common/base/delimitedtext.cpp
  ${PROJECT_SOURCE_DIR}/common/base/manager.cpp)
set(_reference_fuzz_reference_files
  ${CMAKE_CURRENT_SOURCE_DIR}/../referencedata.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/../referencedata_files.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/../orderfiles.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/../utilitykit.cpp
  ${PROJECT_SOURCE_DIR}/common/quotes/format009.cpp
  ${PROJECT_SOURCE_DIR}/common/codecs/drovakstream.cpp
  ${PROJECT_SOURCE_DIR}/common/codecs/lha.cpp
  ${PROJECT_SOURCE_DIR}/common/codecs/blowfish.cpp)
set(_reference_fuzz_risk_template
  ${CMAKE_CURRENT_SOURCE_DIR}/../riskmanager.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/../riskdata.cpp
  ${PROJECT_SOURCE_DIR}/common/orders/riskalarm.cpp
  ${PROJECT_SOURCE_DIR}/common/base/attendant.cpp
  ${PROJECT_SOURCE_DIR}/common/base/charsetconverter.cpp)

foreach(_t reference_files risk_template)
  if(VANTORO_FUZZ)
    add_executable(fuzz_order_${_t} ${_t}_fuzz.cpp ${_reference_common} ${_reference_fuzz_${_t}})
    target_compile_options(fuzz_order_${_t} PRIVATE -fsanitize=fuzzer,address,undefined
      -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(fuzz_order_${_t} PRIVATE -fsanitize=fuzzer,address,undefined)
  elseif(VANTORO_TESTS AND EXISTS ${PROJECT_SOURCE_DIR}/common/fuzz/standalone_driver.cpp)
    # The library's core holds these sources already: linked, not compiled again.
    add_executable(fuzz_order_${_t} ${_t}_fuzz.cpp $<TARGET_OBJECTS:vantoro_fuzz_driver>)
    target_link_libraries(fuzz_order_${_t} PRIVATE brokerlink_core)
    add_test(NAME order_fuzz_${_t} COMMAND fuzz_order_${_t} ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${_t})
    set_tests_properties(order_fuzz_${_t} PROPERTIES TIMEOUT 300)
  else()
    continue()
  endif()
  target_include_directories(fuzz_order_${_t} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(fuzz_order_${_t} PRIVATE vplatform_core vplatform_crypto)
  set_target_properties(fuzz_order_${_t} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endforeach()
