/*
 * Places each caption at its writer's item number, whatever the table order; negative items are
 * skipped and unused numbers stay empty.
 */
#include "export/export_formats.h"

#include "export/writer_registry.h"

namespace tv {

std::vector<std::string> ExportFormatCaptions() {
  std::vector<std::string> captions;
  for (const tDEMWriterInfo& w : RegisteredWriters()) {
    if (w.item < 0) continue;
    if (std::size_t(w.item) >= captions.size()) captions.resize(std::size_t(w.item) + 1);
    captions[std::size_t(w.item)] = w.caption;
  }
  return captions;
}

}  // namespace tv
