// Feeds arbitrary bytes to the DTED reader through a real file, as the
// loader would: no header may make it allocate before the counts are
// checked, read past a record, or index past its buffers. The session
// answers the large-cell and subset questions from the input's size so that
// those paths are taken too.
#include "core/dem_dataset.h"
#include "fuzz_support.h"
#include "import/dted_large_cell.h"
#include "import/dted_reader.h"
#include "shell/text.h"

namespace {

class AnsweringSession : public tvfuzz::SilentSession {
public:
  std::size_t seed = 0;
  int asked = 0;
  bool RunDialog(const std::string& name, std::vector<tv::DialogField>& fields) override {
    if (++asked > 4) return false;  // a refused answer must not loop for ever
    if (name == tv::kLargeDEMDialog) {
      tv::SetFieldValue(fields, tv::kLargeDEMChoiceField, tv::IntToText(long(seed % 3) + 1));
      tv::SetFieldValue(fields, tv::kLargeDEMFactorField, tv::IntToText(long(seed % 23)));
      return true;
    }
    tv::SetFieldValue(fields, "left", tv::IntToText(long(seed % 7) - 1));
    tv::SetFieldValue(fields, "right", tv::IntToText(long(seed % 200)));
    tv::SetFieldValue(fields, "top", tv::IntToText(long(seed % 5)));
    tv::SetFieldValue(fields, "bottom", tv::IntToText(long(seed % 300) - 2));
    return true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static AnsweringSession session;
  tvfuzz::InstallOnce(session);
  tvfuzz::AlternatePartialPolicy(size);
  session.seed = size;
  session.asked = 0;
  // A short name, so the cell's own name is built from the origins.
  std::string path = tvfuzz::WriteInput("N38.DT1", data, size);
  if (path.empty()) return 0;
  tv::tDEMDataSet dem;
  if (tv::ReadDTED(dem, path) == tv::tReadOutcome::Loaded && dem.HasGrid()) {
    dem.SetUpGeometry();
    double z;
    dem.ElevAtPosition(dem.DEMHeader.ColCount / 2.0, dem.DEMHeader.RowCount / 3.0, z);
  }
  return 0;
}
