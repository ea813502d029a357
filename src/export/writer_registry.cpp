/*
 * Keeps one process-wide list of DEM writers, sorted by dialog item, and finds entries by item or
 * short name. RegisterExportWriters fills it by calling each family's function, which passes its
 * entries to RegisterDEMWriter; until something is registered the lookups return null. They hand
 * out pointers into the shared vector, so a later registration can leave such a pointer dangling.
 */
#include "export/writer_registry.h"

#include <algorithm>

#include "export/bsq_writer.h"
#include "export/dted_writer.h"
#include "export/geotiff_writer.h"
#include "export/model_writer.h"
#include "export/native_writer.h"
#include "export/point_writer.h"
#include "export/usgs_ascii_writer.h"

namespace tv {

namespace {
std::vector<tDEMWriterInfo>& Table() {
  static std::vector<tDEMWriterInfo> table;
  return table;
}
}  // namespace

void RegisterDEMWriter(tDEMWriterInfo writer) {
  auto& t = Table();
  // A name registered again replaces its earlier entry, which keeps names unique for
  // FindWriterByName.
  t.erase(std::remove_if(t.begin(), t.end(),
                         [&](const tDEMWriterInfo& w) { return w.cliName == writer.cliName; }),
          t.end());
  t.push_back(std::move(writer));
  std::stable_sort(t.begin(), t.end(), [](const tDEMWriterInfo& a, const tDEMWriterInfo& b) {
    // Item -1 sorts as 1000, behind the dialog's items 0 to 13.
    return (a.item < 0 ? 1000 : a.item) < (b.item < 0 ? 1000 : b.item);
  });
}

// Each writer family adds one line here, e.g.
//   RegisterUSGSAsciiWriter();   (declared in its own header)
void RegisterExportWriters() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterNativeWriter();
  RegisterUSGSAsciiWriter();
  RegisterPointWriters();
  RegisterModelWriters();
  RegisterBSQWriter();
  RegisterGeoTIFFWriter();
  RegisterDTEDWriter();
}

const std::vector<tDEMWriterInfo>& RegisteredWriters() { return Table(); }

const tDEMWriterInfo* FindWriterByItem(int item) {
  for (const auto& w : Table())
    if (w.item == item) return &w;
  return nullptr;
}

const tDEMWriterInfo* FindWriterByName(const std::string& cliName) {
  for (const auto& w : Table())
    if (w.cliName == cliName) return &w;
  return nullptr;
}

}  // namespace tv
