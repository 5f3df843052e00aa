# Resources compiled into an executable, found at run time with BResources.
#
# kolvex_add_resource(TARGET TYPE NAME FILE [DEPENDS targets-or-files...])
#   TYPE is a four-character code ("BBMP"), NAME the resource's name ("logo"), FILE
#   the bytes (relative paths are from the calling folder's source dir; a file made
#   at build time is given by its absolute path, with its producer in DEPENDS).
#   A source holding the bytes is generated at build time and added to TARGET itself
#   (an executable or test binary): a static library would let the linker drop its
#   registration, which nothing references.
set(KOLVEX_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/KolvexEmbedResource.cmake)

function(kolvex_add_resource target type name file)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  string(LENGTH "${type}" type_length)
  if(NOT type_length EQUAL 4)
    message(FATAL_ERROR "kolvex_add_resource: type '${type}' is not four characters")
  endif()
  if(NOT name MATCHES "^[A-Za-z0-9_.-]+$")
    message(FATAL_ERROR "kolvex_add_resource: name '${name}' has characters other than A-Z a-z 0-9 _ . -")
  endif()
  get_filename_component(input "${file}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  string(MAKE_C_IDENTIFIER "${target}_${type}_${name}" id)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/kolvex_resources/${id}.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DTYPE=${type} -DNAME=${name}
            -P ${KOLVEX_EMBED_SCRIPT}
    DEPENDS ${input} ${KOLVEX_EMBED_SCRIPT} ${ARG_DEPENDS}
    COMMENT "Embedding resource ${type} \"${name}\" into ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
