# Turns one file into a C++ byte array and its size in namespace CV50.
# Run with -DINPUT=<file> -DOUTPUT=<file.cpp> -DHEADER=<header to include> -DNAME=<array name>
# -P embed_bytes.cmake; the array is NAME and its size NAMESize.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
# Two hex digits per byte; a line break every 32 bytes keeps the source readable.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n" bytes "${bytes}")
get_filename_component(source ${INPUT} NAME)
set(body "// Generated from ${source} by embed_bytes.cmake; do not edit.\n")
string(APPEND body "#include \"${HEADER}\"\n\nnamespace CV50 {\n\n")
string(APPEND body "const unsigned char ${NAME}[] = {\n${bytes}0};\n")
string(APPEND body "const unsigned ${NAME}Size = ${size};\n\n} // namespace CV50\n")
file(WRITE ${OUTPUT}.tmp "${body}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUTPUT}.tmp ${OUTPUT})
file(REMOVE ${OUTPUT}.tmp)
