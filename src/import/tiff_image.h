// TIFF elevation images: the structure (byte order, the chain of image file
// directories, strips or tiles; classic TIFF and BigTIFF), the GeoTIFF
// registration (GeoKey directory, model pixel scale, tie point or
// transformation) or a world file, and the filling of a DEM from the first
// band's 8-, 16- or 32-bit integer or 32- or 64-bit float samples. The whole
// file is mapped and every offset and count is checked against its size
// before anything is read or allocated; only the blocks holding kept cells
// are read. The parts: tiff_directory (directories and tag values),
// tiff_blocks (strips and tiles decoded), tiff_image.cpp (the tags read into
// the fields), tiff_registration.cpp (where the image lies) and
// tiff_dem_read.cpp (the grid filled).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/read_window.h"
#include "core/reader_registry.h"
#include "import/tiff_blocks.h"
#include "import/tiff_directory.h"
#include "import/tiff_heights.h"
#include "import/tiff_projection.h"
#include "import/tiff_tags.h"
#include "shell/mapped_file.h"

namespace tv {

class tDEMDataSet;

struct tGeoTIFFRegistration {
  int modelType = tiff::kModelTypeProjected;  // or tiff::kModelTypeGeographic
  int rasterType = tiff::kRasterPixelIsArea;  // or tiff::kRasterPixelIsPoint
  int utmZone = -99;
  char hemisphere = 'N';
  std::string datumCode;  // empty until a key names one
  // Said in the message list when datumCode stands in for a system the
  // datum tables do not hold.
  std::string datumNote;
  // The British National Grid, read with its projection attached.
  bool nationalGrid = false;
  // A transverse Mercator (user-defined or known by code), read with its
  // projection attached.
  std::optional<tTransverseMercatorParameters> transverseMercator;
  // A Lambert conformal conic, read with its projection attached.
  std::optional<tConicParameters> lambertConic;
  // A Lambert conformal conic with one standard parallel, likewise.
  std::optional<tConic1SPParameters> lambertConic1SP;
  // An ellipsoidal Mercator, read with its projection attached.
  std::optional<tMercatorParameters> mercator;
  // A polar stereographic, read with its projection attached.
  std::optional<tPolarStereographicParameters> polarStereographic;
  // An Albers equal-area conic, read with its projection attached.
  std::optional<tConicParameters> albersConic;
  // The EPSG code of a projected system read by its code (0 for one read
  // from its parameters).
  int projectionEPSGCode = 0;
  // The web maps' spherical Mercator, read with its projection attached.
  bool webMercator = false;
  double scaleX = 0, scaleY = 0, scaleZ = 0;
  double tieI = 0, tieJ = 0, tieK = 0, tieX = 0, tieY = 0, tieZ = 0;
  bool haveScale = false, haveTie = false;
  // The image's rows run from the south (a positive y step) or its columns
  // from the east (a negative x step); scaleX and scaleY stay positive.
  bool southFirst = false, eastFirst = false;
  int linearUnits = kUnitMetre;
  // The vertical system and unit keys (0 when absent), and the key
  // directory's minor revision (1 for GeoTIFF 1.1).
  int verticalSystem = 0, verticalUnits = 0;
  int keyRevisionMinor = 0;
  // Set when the keys name a projection this program cannot place a DEM in.
  std::string refusal;
};

struct tWorldFileRegistration {
  double pixelX = 0, rotation1 = 0, rotation2 = 0, pixelY = 0, upperLeftX = 0, upperLeftY = 0;
  bool geographic = false;
  std::string datumCode = "WGS84";
  int zone = 0;
  char hemisphere = 'N';
};

class tTIFFImage {
public:
  // Reads the structure and the registration; `ok` is the analysis' OK
  // flag. The listing of the tags and keys is made only when someone reads
  // it: with `showListing` it is shown in a text box, and it is copied to
  // the session log when there is one.
  tTIFFImage(const std::string& fileName, bool showListing, bool& ok);

  // Fills the header and the grid of `dem`. False, with Problem() saying
  // why, for a file that is not an elevation image this reader can place.
  bool ReadDEM(tDEMDataSet& dem);

  const std::string& Problem() const { return problem_; }
  // The listing; empty unless it was shown or logged.
  const std::vector<std::string>& Listing() const { return listing_; }
  // The largest number of bytes the block decoding buffers held at once
  // during ReadDEM.
  std::uint64_t DecodeBufferBytes() const { return blocks_.BufferBytesHeld(); }

  bool bigEndian = false;
  bool bigTIFF = false;  // 64-bit offsets and counts
  int width = 0, length = 0;
  int bitsPerSample = 0, samplesPerPixel = 1, sampleFormat = tiff::kSampleUnsigned;
  int compression = tiff::kNoCompression, photometric = tiff::kPhotometricMinIsBlack;
  int orientation = tiff::kOrientationTopLeft, planarConfig = tiff::kPlanarContiguous;
  int predictor = tiff::kPredictorNone;
  int rowsPerStrip = 0, tileWidth = 0, tileLength = 0;
  int lercWrapping = 0;  // LercParameters' second value: 0 none, 1 Deflate, 2 Zstandard
  int tilesAcross = 1, tilesDown = 1;
  double smallestSample = -9999, largestSample = 9999;
  bool haveSampleRange = false;
  bool haveNoData = false;
  double noData = 0;
  std::string gdalMetadata;  // GDAL's XML metadata tag, "" when absent
  std::optional<tGeoTIFFRegistration> geo;
  std::optional<tWorldFileRegistration> world;

private:
  bool ParseStructure();
  void ParseGeoKeys();
  void ReadWorldFile();
  void CompleteRegistration();
  bool CheckSampleLayout();
  // Bytes from one pixel of the first band to the next within a row.
  std::size_t PixelBytes() const;
  bool HeightTransform(tHeightTransform& t);
  // Hands every decoded block holding kept cells to
  // visit(row0, col0, rows, cols, data, stride, worker), in kept-grid
  // coordinates; workers call it side by side.
  template <typename Visit>
  bool ForEachBlock(Visit&& visit);
  bool Fail(const std::string& why);
  // A line at the end or the top of the listing, when it is made.
  void List(std::string line);
  void ListFirst(std::string line);

  const tTIFFEntry* Entry(std::uint16_t tag) const { return directory_.Entry(tag); }
  std::vector<std::uint64_t> Ints(std::uint16_t tag, std::size_t maxCount) const {
    return directory_.Ints(tag, maxCount);
  }
  std::vector<double> Reals(std::uint16_t tag, std::size_t maxCount) const {
    return directory_.Reals(tag, maxCount);
  }
  std::string Text(std::uint16_t tag) const { return directory_.Text(tag); }
  std::uint64_t Int(std::uint16_t tag, std::uint64_t fallback) const {
    return directory_.Int(tag, fallback);
  }

  std::string fileName_;
  tMappedFile file_;
  tTIFFDirectory directory_;
  tTIFFBlockReader blocks_;
  bool blocksReady_ = false;
  bool listingWanted_ = false;
  std::vector<std::string> listing_;
  std::string problem_;
  bool ok_ = true;
  // The cells a load keeps, rows in storage order (the first kept row as
  // stored, then every kept_.step-th), and their counts; the whole image
  // unless the load names a part or a thinning.
  tKeptCells kept_;
  bool keepsPart_ = false;
  int keptCols_ = 0, keptRows_ = 0;
};

// The loader's entry for ".TIF" files.
tReadResult ReadGeoTIFF(tDEMDataSet& dem, const std::string& path);
void RegisterGeoTIFFReader();

}  // namespace tv
