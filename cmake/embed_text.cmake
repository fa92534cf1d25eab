# Writes the text file INPUT into the C++ source OUTPUT as the body of
# FUNCTION, a function of NAMESPACE returning it as a std::string_view,
# declared in HEADER.  Run by the build: cmake -DINPUT=... -DOUTPUT=... -DHEADER=...
# -DFUNCTION=... -DNAMESPACE=... -P embed_text.cmake
file(READ "${INPUT}" content HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${content}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n" bytes "${bytes}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}"
  "// Made by the build from ${name}; edit that file instead.\n"
  "#include \"${HEADER}\"\n\n"
  "namespace {\n\n"
  "const unsigned char kText[] = {\n${bytes}\n};\n\n"
  "}  // namespace\n\n"
  "namespace ${NAMESPACE} {\n\n"
  "std::string_view ${FUNCTION}() {\n"
  "  return {reinterpret_cast<const char*>(kText), sizeof kText};\n"
  "}\n\n"
  "}  // namespace ${NAMESPACE}\n")
