#pragma once
// OpenGL ES 3.0 only, so the same calls run on WebGL 2 later.
#include <GLES3/gl3.h>
