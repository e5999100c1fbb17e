# Turns the built-in default font (an ".mvec" image made by mvecconv) into a C++ byte array.
# Run with -DINPUT=<font.mvec> -DOUTPUT=<file.cpp> -P embed_font.cmake.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n" bytes "${bytes}")
set(body "// Generated from the built-in default font by embed_font.cmake; do not edit.\n")
string(APPEND body "#include \"text/builtin_font.h\"\n\nnamespace CV50 {\n\n")
string(APPEND body "const unsigned char kBuiltInFont[] = {\n${bytes}0};\n")
string(APPEND body "const unsigned kBuiltInFontSize = ${size};\n\n} // namespace CV50\n")
file(WRITE ${OUTPUT}.tmp "${body}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUTPUT}.tmp ${OUTPUT})
file(REMOVE ${OUTPUT}.tmp)
