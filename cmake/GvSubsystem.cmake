# gv_subsystem(name dir): a static library from the .cpp files directly in dir.
# Subdirectories are libraries of their own. The entry unit (Main.cpp) belongs to the executable.
set(GV_GAME_LIBS "" CACHE INTERNAL "")

function(gv_subsystem name dir)
  file(GLOB _srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp" "${CMAKE_SOURCE_DIR}/${dir}/*.c")
  list(FILTER _srcs EXCLUDE REGEX "/Main\\.cpp$")
  if(NOT _srcs)
    return()
  endif()
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC
    PkgConfig::SDL2 PkgConfig::EGL PkgConfig::GLES1 PkgConfig::GLOOX PkgConfig::PUGIXML
    ZLIB::ZLIB LibLZMA::LibLZMA Threads::Threads)
  target_compile_definitions(${name} PUBLIC GV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set(GV_GAME_LIBS "${GV_GAME_LIBS};${name}" CACHE INTERNAL "")
endfunction()

# The subsystems call each other through the interfaces the design defines, in both directions,
# so executables link them as one group that the linker rescans.
function(gv_link_game target)
  set(_libs ${GV_GAME_LIBS})
  list(REMOVE_ITEM _libs "")
  target_link_libraries(${target} PRIVATE gv_alloc)
  if(_libs)
    target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${_libs}>")
  endif()
  target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}/src")
endfunction()

# The one allocation routine (zero-filled new), linked as an object so it is always in.
add_library(gv_alloc OBJECT "${CMAKE_SOURCE_DIR}/src/platform/alloc/ZeroAlloc.cpp")
