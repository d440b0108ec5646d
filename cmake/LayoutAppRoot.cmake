# cmake -DSRC=<appdata> -DDST=<app root> -P LayoutAppRoot.cmake
foreach(d System Config Update Backup MultiFrame Icons Graphics Language AutoRun Dialogs CommonLib
          CustomLib ChildForms MDIBand Resource Temp Quote Order OrderInitialSetup)
  file(MAKE_DIRECTORY ${DST}/${d})
endforeach()
file(GLOB_RECURSE _files RELATIVE ${SRC} ${SRC}/*)
foreach(f ${_files})
  if(NOT EXISTS ${DST}/${f})
    get_filename_component(_dir ${DST}/${f} DIRECTORY)
    file(MAKE_DIRECTORY ${_dir})
    file(COPY_FILE ${SRC}/${f} ${DST}/${f})
  endif()
endforeach()
