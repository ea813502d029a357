/*
 * Fills the loader's table by calling the registration function of each reader family in turn, on
 * the first call only.
 */
#include "import/import_readers.h"

#include "import/bc_grid_reader.h"
#include "import/bt_reader.h"
#include "import/dted_reader.h"
#include "import/eez_reader.h"
#include "import/fixed_binary_reader.h"
#include "import/grd98_reader.h"
#include "import/netcdf_grid_reader.h"
#include "import/hgt_reader.h"
#include "import/ntf_reader.h"
#include "import/sdts_reader.h"
#include "import/tiff_image.h"
#include "import/usgs_ascii_reader.h"

namespace tv {

// Each reader family adds one call here, e.g. RegisterUSGSReader();
void RegisterImportReaders() {
  static bool done = false;
  if (done) return;
  // Set before the calls below, so a registration that led back here would return at once instead
  // of entering the families twice.
  done = true;
  RegisterDTEDReader();
  RegisterUSGSReader();
  RegisterEEZReader();
  RegisterGRD98Reader();
  RegisterBCGridReader();
  RegisterBTReader();
  RegisterNTFReader();
  RegisterFixedBinaryReader();
  RegisterSDTSReader();
  RegisterGeoTIFFReader();
  RegisterNetCDFReader();
  RegisterHGTReader();
}

}  // namespace tv
