# cmake -DFROM=<built game folder> -DTO=<game folder> -P CopyGameData.cmake
# Copies every data file of a built game folder (all but the game's executable) into another,
# writing only the files whose bytes differ so that the tests' folders see unchanged times.
if(NOT IS_DIRECTORY "${FROM}")
  message(FATAL_ERROR "CopyGameData: ${FROM} is not a built game folder: build the plain tree first")
endif()
file(GLOB_RECURSE _files RELATIVE "${FROM}" "${FROM}/*")
list(FILTER _files EXCLUDE REGEX "^goalvex$")
if(NOT _files)
  message(FATAL_ERROR "CopyGameData: ${FROM} holds no game data")
endif()
foreach(_f IN LISTS _files)
  get_filename_component(_dir "${TO}/${_f}" DIRECTORY)
  file(MAKE_DIRECTORY "${_dir}")
  file(COPY_FILE "${FROM}/${_f}" "${TO}/${_f}" ONLY_IF_DIFFERENT RESULT _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "CopyGameData: cannot copy ${FROM}/${_f}: ${_rc}")
  endif()
endforeach()
