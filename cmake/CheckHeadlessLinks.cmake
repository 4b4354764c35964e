# cmake -DGV_PROGRAM=path -P CheckHeadlessLinks.cmake: fails when the program loads a window-system
# library (SDL, EGL, OpenGL or OpenGL ES, X11, xcb, wayland, drm, gbm), directly or through
# another library. A headless program (gvmatch) must run where there is no display at all.
if(NOT GV_PROGRAM OR NOT EXISTS "${GV_PROGRAM}")
  message(FATAL_ERROR "no program to check: '${GV_PROGRAM}'")
endif()
execute_process(COMMAND ldd "${GV_PROGRAM}" OUTPUT_VARIABLE _out ERROR_VARIABLE _err RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "ldd ${GV_PROGRAM} failed: ${_err}")
endif()
string(REGEX MATCHALL "lib(SDL|EGL|GL|OpenGL|X11|xcb|wayland|drm|gbm)[^ \t\n/]*\\.so[^ \t\n]*" _found "${_out}")
if(_found)
  list(REMOVE_DUPLICATES _found)
  string(REPLACE ";" " " _found "${_found}")
  message(FATAL_ERROR "${GV_PROGRAM} loads window-system libraries: ${_found}")
endif()
message(STATUS "${GV_PROGRAM} loads no window-system library")
