// Files that convert does not read but another command does are refused
// with what they look like and the command that reads them. The files are
// written by GDAL and Python's own archive modules at test time.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "commands/cli_run.h"
#include "support/oracle.h"
#include "support/test_env.h"

namespace {

// Hands convert four files it cannot read and checks that each refusal describes the file, names
// the command to use and gives the path. One Python run writes all the sources from a single small
// raster, then each case goes through the same convert call. The cases share one output name, so a
// refusal that left a file behind would show at once.
TEST(RefusalHints, ConvertNamesTheCommandThatReadsTheFile) {
  tvtest::TempDir dir;
  const std::string made = dir.File("made");
  // The marker file is written last, and UseExceptions turns GDAL errors into Python exceptions,
  // so a failure at any step leaves it missing. Both the exit status and the marker must be good
  // before the cases run. The origin lies half a cell outside 9 E, 46 N, which puts the centre of
  // the first cell exactly on that corner.
  if (tvtest::RunCommand(
          "cd '" + dir.Path() + "' && /usr/bin/python3 -c \""
          "from osgeo import gdal; import numpy as np, zipfile, gzip; gdal.UseExceptions();"
          "ds = gdal.GetDriverByName('MEM').Create('', 1201, 1201, 1, gdal.GDT_Int16);"
          "ds.SetGeoTransform([9 - 0.5/1200, 1/1200, 0, 46 + 0.5/1200, 0, -1/1200]);"
          "ds.SetProjection('EPSG:4326');"
          "ds.GetRasterBand(1).WriteArray((np.arange(1201*1201).reshape(1201, 1201) % 300)"
          ".astype(np.int16));"
          "gdal.Translate('g.asc', ds, format='AAIGrid');"
          "gdal.Translate('g.bil', ds, format='EHdr');"
          "gdal.GetDriverByName('SRTMHGT').CreateCopy('N45E009.hgt', ds);"
          "z = zipfile.ZipFile('g.zip', 'w'); z.write('g.asc'); z.close();"
          "f = gzip.open('g.gz', 'wb'); f.write(open('g.asc', 'rb').read()); f.close();"
          "open('made', 'w').write('yes')\" 2>/dev/null") != 0 ||
      !tvtest::ReadFile(made).size())
    TV_ORACLE_MISSING() << "GDAL's Python bindings could not write the files";
  struct Case {
    std::string file, looks, command;
  };
  // For the zip the message must also name the member inside, which takes a look into the archive;
  // for the gzip file only the compression is expected.
  const Case cases[] = {
      {"g.asc", "ARC/Info ASCII grid", "tolvane-cli import arcgrid"},
      {"g.bil", "BIL", "tolvane-cli import ned"},
      {"g.zip", "holds g.asc, an ARC/Info ASCII grid", "tolvane-cli unpack"},
      {"g.gz", "gzip-compressed", "tolvane-cli unpack"},
  };
  for (const auto& c : cases) {
    const auto run = tvtest::RunCli({"convert", dir.File(c.file), dir.File("out.dem"), "-q"});
    EXPECT_EQ(run.code, 1) << c.file << ": " << run.err;
    EXPECT_NE(run.err.find(c.looks), std::string::npos) << c.file << ": " << run.err;
    EXPECT_NE(run.err.find(c.command), std::string::npos) << c.file << ": " << run.err;
    EXPECT_NE(run.err.find(dir.File(c.file)), std::string::npos) << c.file << ": " << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.dem"))) << c.file;
  }
}

}  // namespace
