# One INTERFACE target carries every compile flag; each library links it.
add_library(kolvex_options INTERFACE)
target_compile_features(kolvex_options INTERFACE cxx_std_17)
target_compile_options(kolvex_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
  # Four-character command codes ('addd') are multi-character literals by design.
  -Wno-multichar)
if(DEFINED ENV{CI})
  target_compile_options(kolvex_options INTERFACE -Werror)
endif()
target_include_directories(kolvex_options INTERFACE ${CMAKE_SOURCE_DIR})
if(KOLVEX_SANITIZE)
  target_compile_options(kolvex_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(kolvex_options INTERFACE -fsanitize=address,undefined)
endif()

# kolvex_folder_library(NAME [DEPS ...]): a static library from every .cpp of the
# calling folder (sub-folders included), named kolvex_NAME.
function(kolvex_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$|/tools/")
  add_library(kolvex_${name} STATIC ${srcs})
  target_link_libraries(kolvex_${name} PUBLIC kolvex_options ${ARG_DEPS})
endfunction()
