# cmake -DGV_PROGRAM=path [-DGV_CHECK=window|service] [-DGV_NM=nm] -P CheckHeadlessLinks.cmake
#
# window (the default): fails when the program loads a window-system library (SDL, EGL, OpenGL or
# OpenGL ES, X11, xcb, wayland, drm, gbm), directly or through another library. A headless program
# (gvmatch, gvrelay) must run where there is no display at all.
#
# service: fails when the program loads the online service's libraries (gloox, OpenSSL's libssl
# and libcrypto, GnuTLS) or holds a symbol of the service's code (the web clients CVXPlayer*, the
# lobby session COnlineState, the service screens CVLive*, gloox). The match server links the
# match and the net alone.
if(NOT GV_PROGRAM OR NOT EXISTS "${GV_PROGRAM}")
  message(FATAL_ERROR "no program to check: '${GV_PROGRAM}'")
endif()
if(NOT GV_CHECK)
  set(GV_CHECK window)
endif()
execute_process(COMMAND ldd "${GV_PROGRAM}" OUTPUT_VARIABLE _out ERROR_VARIABLE _err RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "ldd ${GV_PROGRAM} failed: ${_err}")
endif()

if(GV_CHECK STREQUAL "window")
  string(REGEX MATCHALL "lib(SDL|EGL|GL|OpenGL|X11|xcb|wayland|drm|gbm)[^ \t\n/]*\\.so[^ \t\n]*" _found "${_out}")
  if(_found)
    list(REMOVE_DUPLICATES _found)
    string(REPLACE ";" " " _found "${_found}")
    message(FATAL_ERROR "${GV_PROGRAM} loads window-system libraries: ${_found}")
  endif()
  message(STATUS "${GV_PROGRAM} loads no window-system library")
elseif(GV_CHECK STREQUAL "service")
  # Both findings are told together, the libraries first.
  set(_faults "")
  string(REGEX MATCHALL "lib(gloox|ssl|crypto|gnutls)[^ \t\n/]*\\.so[^ \t\n]*" _found "${_out}")
  if(_found)
    list(REMOVE_DUPLICATES _found)
    string(REPLACE ";" " " _found "${_found}")
    string(APPEND _faults " loads online-service libraries: ${_found};")
  endif()
  if(NOT GV_NM)
    set(GV_NM nm)
  endif()
  # Every symbol the program defines or takes from a library, demangled; a stripped program keeps
  # its dynamic ones.
  execute_process(COMMAND "${GV_NM}" -C "${GV_PROGRAM}" OUTPUT_VARIABLE _symbols ERROR_QUIET)
  execute_process(COMMAND "${GV_NM}" -C -D "${GV_PROGRAM}" OUTPUT_VARIABLE _dynamic ERROR_QUIET)
  string(REGEX MATCHALL "(CVXPlayer[A-Za-z_]*|COnlineState|CVLive[A-Za-z_]*|gloox::[A-Za-z_]+)" _found
         "${_symbols}\n${_dynamic}")
  if(_found)
    list(REMOVE_DUPLICATES _found)
    list(LENGTH _found _count)
    if(_count GREATER 8)
      list(SUBLIST _found 0 8 _found)
    endif()
    string(REPLACE ";" " " _found "${_found}")
    string(APPEND _faults " holds online-service code: ${_found};")
  endif()
  if(_faults)
    message(FATAL_ERROR "${GV_PROGRAM}${_faults}")
  endif()
  message(STATUS "${GV_PROGRAM} loads and holds no online-service code")
else()
  message(FATAL_ERROR "unknown check '${GV_CHECK}' (window or service)")
endif()
