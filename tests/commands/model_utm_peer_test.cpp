// The UTM model exports (OBJ and the two UTM DXF kinds) of DEMs made by GDAL
// at test time, run through tolvane-cli convert and read back vertex by
// vertex: x and y against cs2cs's UTM of the source post, z against GDAL's
// height of that post in metres (tests/oracles/model_vertex_oracle.py).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "commands/cli_run.h"
#include "shell/paths.h"
#include "support/oracle.h"
#include "support/test_env.h"

namespace {

constexpr const char* kPython = "/usr/bin/python3";
const std::string kOracles = std::string(TOLVANE_SOURCE_DIR) + "/tests/oracles/";
constexpr const char* kWGS84Zone17 = "+proj=utm +zone=17 +datum=WGS84";
constexpr const char* kWGS84LatLong = "+proj=longlat +datum=WGS84";
constexpr double kFootM = 0.3048;

struct OracleVerdict {
  long vertices = -1, far = -1, wrongZ = -1;
  std::string detail;
};

class ModelUTMPeers : public ::testing::Test {
protected:
  void SetUp() override {
    if (!tvtest::HaveCommand("cs2cs") || !tvtest::HavePythonModule("osgeo.gdal"))
      TV_ORACLE_MISSING() << "PROJ (cs2cs) or GDAL's python bindings are not installed";
    haveEzdxf_ = tvtest::HavePythonModule("ezdxf");
  }

  std::string MakeDEM(const std::string& kind, const std::string& name) {
    const std::string path = dir_.File(name);
    std::string out;
    EXPECT_EQ(tvtest::RunCommand(std::string(kPython) + " '" + kOracles + "make_peer_dem.py' " + kind + " '" +
                                     path + "' 2>&1",
                                 &out),
              0)
        << out;
    return path;
  }

  // The model of `dem` in `format`, written by the batch tool.
  std::string Convert(const std::string& dem, const std::string& format) {
    const std::string out =
        dir_.File(format + "-" + std::to_string(++runs_) + (format == "obj" ? ".obj" : ".dxf"));
    const tvtest::CliRun r = tvtest::RunCli({"convert", dem, out, "--format", format, "--quiet"});
    EXPECT_EQ(r.code, 0) << r.err;
    return out;
  }

  OracleVerdict Check(const std::string& model, const std::string& source, const std::string& sourceProj,
                      const std::string& target, double metresPerUnit, double zTolerance) {
    std::ostringstream cmd;
    cmd << kPython << " '" << kOracles << "model_vertex_oracle.py' '" << model << "' '" << source << "' '"
        << sourceProj << "' '" << target << "' " << metresPerUnit << " " << zTolerance << " 2>&1";
    OracleVerdict v;
    std::string out;
    EXPECT_EQ(tvtest::RunCommand(cmd.str(), &out), 0) << out;
    std::istringstream in(out);
    in >> v.vertices >> v.far >> v.wrongZ;
    v.detail = out;
    return v;
  }

  bool Skips(const std::string& format) const { return format != "obj" && !haveEzdxf_; }

  // Without ezdxf the DXF models go unread: said, and a failure when every
  // reference tool should be there.
  void NoteDXFUnread() const {
    if (haveEzdxf_) return;
    if (tvtest::StrictTests())
      ADD_FAILURE() << "ezdxf (python3-ezdxf) is not installed (TOLVANE_STRICT_TESTS is set)";
    else
      std::cout << "ezdxf (python3-ezdxf) is not installed: the DXF models were not read\n";
  }

  tvtest::FreshHome home_;
  tvtest::TempDir dir_;
  bool haveEzdxf_ = false;
  int runs_ = 0;
};

const char* const kUTMFormats[] = {"obj", "dxf-squares-utm", "dxf-triangles-utm"};

// DEMs the readers label as being on the sphere: their UTM models are UTM
// of the zone of their centre on WGS84, as the point files write them.
TEST_F(ModelUTMPeers, SphericalDEMsAreWrittenInUTMOfTheirZone) {
  struct Source {
    const char* name;
    std::string dem;     // what tolvane-cli converts
    std::string source;  // what GDAL reads
    long minVertices;
  };
  std::vector<Source> sources;
  const std::string cell = MakeDEM("dted", "n38w078.dt0");
  sources.push_back({"DTED level 0", cell, cell, 14000});
  const std::string south = MakeDEM("gtiff-south", "south30s.tif");
  sources.push_back({"30\" GeoTIFF south of the equator", south, south, 1200});
  const std::string grid = MakeDEM("arcgrid", "minutes.asc");
  const std::string imported = dir_.File("minutes.dem");
  const tvtest::CliRun imp = tvtest::RunCli({"import", "arcgrid", grid, imported, "--quiet"});
  ASSERT_EQ(imp.code, 0) << imp.err;
  sources.push_back({"geographic ARC grid", imported, grid, 1000});
  const std::string shared = tvtest::TestDataDir();
  const bool haveN43 = !shared.empty() && tv::FileExists(shared + "dted/n43.dt0");
  if (haveN43) sources.push_back({"shared n43.dt0", shared + "dted/n43.dt0", shared + "dted/n43.dt0", 14000});

  for (const Source& s : sources) {
    for (const char* format : kUTMFormats) {
      SCOPED_TRACE(std::string(s.name) + " as " + format);
      if (Skips(format)) continue;
      const std::string model = Convert(s.dem, format);
      const OracleVerdict v = Check(model, s.source, kWGS84LatLong, "zone-of-centre", 1, 0.051);
      EXPECT_GE(v.vertices, s.minVertices) << v.detail;
      EXPECT_EQ(v.far, 0) << v.detail;
      EXPECT_EQ(v.wrongZ, 0) << v.detail;
    }
  }
  NoteDXFUnread();
  if (!haveN43) TV_SKIP_NO_SAMPLES() << "the shared sample dted/n43.dt0 is absent; the GDAL-made DEMs were checked";
}

// USGS DEMs in metres, decimetres, feet and tenths of a foot: x, y and z of
// every vertex in metres.
TEST_F(ModelUTMPeers, HeightsAreInMetresForEveryLengthUnit) {
  struct Unit {
    const char* kind;
    double metresPerGdalUnit;  // GDAL reads the heights in the file's unit
    double zTolerance;         // the decimals written
  };
  const Unit units[] = {
      {"usgs-m", 1, 0.051},
      {"usgs-dm", 1, 0.051},
      {"usgs-ft", kFootM, 0.0051},
      {"usgs-tenthft", kFootM, 0.0051},
  };
  for (const Unit& u : units) {
    const std::string dem = MakeDEM(u.kind, std::string(u.kind) + ".dem");
    for (const char* format : {"obj", "dxf-triangles-utm"}) {
      SCOPED_TRACE(std::string(u.kind) + " as " + format);
      if (Skips(format)) continue;
      const OracleVerdict v =
          Check(Convert(dem, format), dem, kWGS84Zone17, kWGS84Zone17, u.metresPerGdalUnit, u.zTolerance);
      EXPECT_EQ(v.vertices, 9 * 11) << v.detail;  // every post, none void
      EXPECT_EQ(v.far, 0) << v.detail;
      EXPECT_EQ(v.wrongZ, 0) << v.detail;
    }
  }
  NoteDXFUnread();
}

}  // namespace
