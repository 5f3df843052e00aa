# cmake -DINPUT=schema.sql -DOUTPUT=SchemaText.h -P EmbedSchema.cmake
# Writes the schema as a C++ raw string so the program carries it.
file(READ "${INPUT}" schema)
file(WRITE "${OUTPUT}.tmp"
  "#pragma once\n// Generated from store/schema.sql; do not edit.\n"
  "static const char kSchemaText[] = R\"kolvexschema(${schema})kolvexschema\";\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
