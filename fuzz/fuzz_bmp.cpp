// Feeds arbitrary bytes to the BMP reader (the pictures saved beside map
// areas and used as overlays): no header may make it allocate beyond what
// the file holds or read past a row.
#include "fuzz_support.h"
#include "map/image_files.h"
#include "map/rgb_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tvfuzz::SessionFor(data, size);
  const std::string path = tvfuzz::WriteInput("fuzz.bmp", data, size);
  if (path.empty()) return 0;
  tv::tRGBImage image;
  tv::ReadBMP(path, image);
  return 0;
}
