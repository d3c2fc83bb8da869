// The glTF library's code, compiled once. Images are handed to it already encoded, so it needs no
// image codec of its own (see TINYGLTF_NO_* in CMakeLists.txt).
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
