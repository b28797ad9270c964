// Draws the particle shapes and writes them as the rows of a C array initialiser, one shape
// a brace group, for the runner to include.
//
//   particle-shapes OUTPUT
#include <cstdio>
#include <string>

#include "particles/Particle_Class.h"
#include "particles/Particle_Shape.h"
#include "particles/shapes/Shape_Draw.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: particle-shapes OUTPUT\n");
    return 2;
  }
  const std::string path = argv[1], temporary = path + ".part";
  std::FILE* out = std::fopen(temporary.c_str(), "w");
  if (!out) {
    std::perror(temporary.c_str());
    return 1;
  }
  std::fprintf(out, "// Written by tools/particle-shapes at build time.\n");
  for (int s = 0; s < zorvex::kShapeCount; ++s) {
    const std::vector<uint8_t> grey = zorvex::DrawShapeGrey(s);
    std::fprintf(out, "{");
    for (size_t i = 0; i < grey.size(); ++i)
      std::fprintf(out, "%u,%s", static_cast<unsigned>(grey[i]), i % 32 == 31 ? "\n" : "");
    std::fprintf(out, "},\n");
  }
  // Written whole or not at all: a stopped build must not leave half a table behind.
  if (std::fclose(out) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::perror(path.c_str());
    return 1;
  }
  return 0;
}
