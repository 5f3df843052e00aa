# cmake -DINPUT=schema.sql -DOUTPUT=SchemaText.h [-DNAME=kSchemaText] -P EmbedSchema.cmake
# Writes a schema file as a C++ raw string so the program carries it.
if(NOT NAME)
  set(NAME kSchemaText)
endif()
get_filename_component(input_name "${INPUT}" NAME)
file(READ "${INPUT}" schema)
file(WRITE "${OUTPUT}.tmp"
  "#pragma once\n// Generated from ${input_name}; do not edit.\n"
  "static const char ${NAME}[] = R\"kolvexschema(${schema})kolvexschema\";\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
