#include "import/import_readers.h"

#include "import/dted_reader.h"
#include "import/tiff_image.h"
#include "import/usgs_ascii_reader.h"

namespace tv {

// Each reader family adds one call here, e.g. RegisterUSGSReader();
void RegisterImportReaders() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterDTEDReader();
  RegisterUSGSReader();
  RegisterGeoTIFFReader();
}

}  // namespace tv
