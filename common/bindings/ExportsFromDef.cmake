# vantoro_exports_from_def(<list.def> <names.txt>)
# Writes the names a library exports, one a line, from its export list (VN_EXPORT,
# VN_EXPORT_ONLY and VN_FORWARD lines; VN_BIND_ONLY names are looked up but never exported),
# for vantoro_module(... EXPORTS_FILE <names.txt>). Re-runs when the list changes.
function(vantoro_exports_from_def def out)
  file(STRINGS ${def} _lines REGEX "^VN_(EXPORT|EXPORT_ONLY|FORWARD)\\(")
  set(_names "")
  foreach(_line IN LISTS _lines)
    string(REGEX REPLACE "^VN_[A-Z_]+\\([^,]+, *([A-Za-z_][A-Za-z0-9_]*),.*$" "\\1" _name "${_line}")
    string(APPEND _names "${_name}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${out} CONTENT "${_names}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def})
endfunction()
