# The program is built in layers, bottom to top:
#   platform -> engine (with m3d) -> competition -> match -> presentation (app -> link -> view ->
#   screens) -> shell
# Each layer is one static library made of the .cpp files of its folders, and links the layer
# below it, so a library only ever needs what lies under it and every link line is in order.
# A file may include headers of its own layer and the layers below; cmake/CheckLayers.cmake
# checks every source before anything compiles, and an upward include fails the build.

# The folders of each layer (relative to src/), bottom to top. CheckLayers.cmake reads the same
# table; keep them together.
include(${CMAKE_CURRENT_LIST_DIR}/GvLayers.cmake)

# The check runs as part of every build: it depends on every source of src/.
file(GLOB_RECURSE _gv_all_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/*.h" "${CMAKE_SOURCE_DIR}/src/*.cpp")
add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/layers.stamp"
  COMMAND ${CMAKE_COMMAND} -DGV_SOURCE_DIR=${CMAKE_SOURCE_DIR} -P "${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake"
  COMMAND ${CMAKE_COMMAND} -E touch "${CMAKE_BINARY_DIR}/layers.stamp"
  DEPENDS ${_gv_all_sources} "${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake" "${CMAKE_SOURCE_DIR}/cmake/GvLayers.cmake"
  COMMENT "Checking that every include stays in its layer or below"
  VERBATIM)
add_custom_target(gv_layer_check DEPENDS "${CMAKE_BINARY_DIR}/layers.stamp")

# gv_layer(name BELOW lib... DIRS dir... [EXCLUDE unit...] | UNITS unit...): the static library of
# one layer, made of the .cpp files of its folders less the units excluded, or of the units named
# (a unit is a path under src/ without ".cpp"). A layer split in two (the window, drawing and
# sound units of the platform and the engine, apart from the rest) names its units that way.
function(gv_layer name)
  cmake_parse_arguments(L "" "" "BELOW;DIRS;EXCLUDE;UNITS" ${ARGN})
  set(_srcs)
  foreach(_dir ${L_DIRS})
    file(GLOB _d CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${_dir}/*.cpp")
    list(APPEND _srcs ${_d})
  endforeach()
  foreach(_unit ${L_UNITS})
    list(APPEND _srcs "${CMAKE_SOURCE_DIR}/src/${_unit}.cpp")
  endforeach()
  foreach(_unit ${L_EXCLUDE})
    list(REMOVE_ITEM _srcs "${CMAKE_SOURCE_DIR}/src/${_unit}.cpp")
  endforeach()
  # The entry unit belongs to the executable.
  list(FILTER _srcs EXCLUDE REGEX "/shell/Main\\.cpp$")
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_compile_definitions(${name} PUBLIC GV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  if(L_BELOW)
    target_link_libraries(${name} PUBLIC ${L_BELOW})
  endif()
  add_dependencies(${name} gv_layer_check)
endfunction()

# gv_layer_objects(name LAYER lib DIRS dir...): folders of a layer built as an object library
# that every program linking the layer takes whole (see gv_link_layer).
function(gv_layer_objects name)
  cmake_parse_arguments(L "" "LAYER" "DIRS" ${ARGN})
  set(_srcs)
  foreach(_dir ${L_DIRS})
    file(GLOB _d CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${_dir}/*.cpp")
    list(APPEND _srcs ${_d})
  endforeach()
  add_library(${name} OBJECT ${_srcs})
  target_link_libraries(${name} PUBLIC ${L_LAYER})
  add_dependencies(${name} gv_layer_check)
  set_property(GLOBAL APPEND PROPERTY GV_WHOLE_OBJECTS_${L_LAYER} ${name})
endfunction()

# The one allocation routine, linked as an object so it is always in: plain for the game, its
# tools and the benchmarks; gv_alloc_fill, for the test programs, fills every new block with a
# pattern (src/platform/alloc/Alloc.h). Until GV_ALLOC_PATTERN is on, every program keeps the
# routine that clears every block.
add_library(gv_alloc OBJECT "${CMAKE_SOURCE_DIR}/src/platform/alloc/Alloc.cpp")
target_include_directories(gv_alloc PRIVATE "${CMAKE_SOURCE_DIR}/src")
if(NOT GV_ALLOC_PATTERN)
  target_compile_definitions(gv_alloc PRIVATE GV_ALLOC_ZERO=1)
endif()
add_library(gv_alloc_fill OBJECT "${CMAKE_SOURCE_DIR}/src/platform/alloc/Alloc.cpp")
target_include_directories(gv_alloc_fill PRIVATE "${CMAKE_SOURCE_DIR}/src")
target_compile_definitions(gv_alloc_fill PRIVATE GV_ALLOC_FILL=1)

# gv_layers_at_or_below(out lib...): the layer libraries given and every layer library they link,
# directly or not.
function(gv_layers_at_or_below out)
  set(_todo ${ARGN})
  set(_seen)
  while(_todo)
    list(POP_FRONT _todo _lib)
    if(_lib IN_LIST _seen)
      continue()
    endif()
    list(APPEND _seen ${_lib})
    get_target_property(_next ${_lib} LINK_LIBRARIES)
    foreach(_l ${_next})
      if(_l MATCHES "^gv_")
        list(APPEND _todo ${_l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${_seen} PARENT_SCOPE)
endfunction()

# gv_link_layer(target lib... [ALLOC alloc]): an executable of the game's code links the top layer
# it needs (the layers below come with it; a program that draws without the presentation names
# gv_engine_media beside it) and the allocation routine (gv_alloc unless named).
function(gv_link_layer target)
  cmake_parse_arguments(L "" "ALLOC" "" ${ARGN})
  if(NOT L_ALLOC)
    set(L_ALLOC gv_alloc)
  endif()
  target_link_libraries(${target} PRIVATE ${L_ALLOC} ${L_UNPARSED_ARGUMENTS})
  target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}/src")
  # The object libraries of the layers at or below them that are taken whole (the menus).
  gv_layers_at_or_below(_below ${L_UNPARSED_ARGUMENTS})
  foreach(_lib ${_below})
    get_property(_objs GLOBAL PROPERTY GV_WHOLE_OBJECTS_${_lib})
    if(_objs)
      target_link_libraries(${target} PRIVATE ${_objs})
    endif()
  endforeach()
endfunction()
