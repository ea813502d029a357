// The loader's chain as the reader families register it: each takes the
// position it states, and a reader with an identify hook is passed over for
// files that are not its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/reader_registry.h"
#include "support/test_env.h"
#include "usgs_fixture.h"

namespace {

// The names are kept in chain order, so the comparisons below cover both the position of a reader
// and its presence.
std::vector<std::string> ChainNames(const std::string& path) {
  std::vector<std::string> names;
  for (const tv::tDEMReaderInfo* r : tv::ReaderChainFor(path)) names.push_back(r->name);
  return names;
}

// Returns null for an unknown name, so the caller checks the result before using it.
const tv::tDEMReaderInfo* Reader(const std::string& name) {
  for (const tv::tDEMReaderInfo& r : tv::RegisteredReaders())
    if (r.name == name) return &r;
  return nullptr;
}

}  // namespace

TEST(ReaderChain, FamiliesTakeTheirStatedPositions) {
  const std::vector<std::string> raw = {"Native DEM", "Old KX DEM", "DTED", "USGS ASCII",
                                        "Fixed binary grid"};
  // The test creates none of these paths; the chain is chosen from the ending alone, and .BIL
  // shows that its case does not matter.
  EXPECT_EQ(ChainNames("/data/tile.bin"), raw);
  EXPECT_EQ(ChainNames("/data/TILE.BIL"), raw);
  // The raw-grid reader only joins for its own endings.
  EXPECT_EQ(ChainNames("/data/quad.dem"),
            (std::vector<std::string>{"Native DEM", "Old KX DEM", "DTED", "USGS ASCII"}));
}

TEST(ReaderChain, USGSReaderIdentifiesRecordA) {
  const tv::tDEMReaderInfo* usgs = Reader("USGS ASCII");
  ASSERT_NE(usgs, nullptr);
  // Calling an empty std::function throws, so the hook is checked first.
  ASSERT_TRUE(bool(usgs->identify));

  struct Case {
    const char* what;
    std::string bytes;
    bool ours;
  };
  // Starts from the default record, lets the case change its fields and builds the bytes, so a
  // refused case differs from the good record in one value.
  auto with = [](auto change) {
    usgstest::RecordA a;
    change(a);
    return usgstest::Build(a);
  };
  const std::string good = usgstest::Build({});
  // The values lie on both sides of each limit: levels 0 and 4 around 1 to 3, pattern 3 after 2,
  // system 21 after 20. The DTED text is 4 + 1020 = 1024 bytes, long enough for a record A, so its
  // content decides.
  const Case cases[] = {
      {"a plain record A", good, true},
      {"level 3, pattern 2, system 20",
       with([](auto& a) { a.level = 3, a.pattern = 2, a.system = 20; }), true},
      {"level 0", with([](auto& a) { a.level = 0; }), false},
      {"level 4", with([](auto& a) { a.level = 4; }), false},
      {"pattern 3", with([](auto& a) { a.pattern = 3; }), false},
      {"system 21", with([](auto& a) { a.system = 21; }), false},
      {"one byte short of record A", good.substr(0, 1023), false},
      {"a DTED header", "UHL1" + std::string(1020, ' '), false},
  };
  tvtest::TempDir dir;
  for (const Case& c : cases) {
    const std::string path = dir.File("case.dem");
    tvtest::WriteFile(path, c.bytes);
    EXPECT_EQ(usgs->identify(path), c.ours) << c.what;
  }
  // A file that cannot be opened is answered with false, not with an exception.
  EXPECT_FALSE(usgs->identify(dir.File("absent.dem")));
}
