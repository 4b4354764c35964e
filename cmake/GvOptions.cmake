# Compiler settings shared by every target.
add_compile_options(
  -Wall -Wextra
  # The match and the 3D engine rely on 32-bit two's complement wrap-around.
  -fwrapv
  # Floating-point helpers must give the same results on every build: no fused multiply-adds.
  -ffp-contract=off
  -fno-strict-aliasing
)
if(GV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
find_program(GV_CCACHE ccache)
if(GV_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER "${GV_CCACHE}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${GV_CCACHE}")
endif()
