/*
 * Holds the program's one reader table, kept sorted by `order`, and answers the loader's two
 * lookups from it: the longest matching ending, then the chain. The table, the loader state and
 * the index opener are function-local statics, built on first use, so a registration can run
 * before main. Lookups return pointers into the table's vector; registering or removing a reader
 * can leave them dangling, so they must not be held across such a call.
 */
#include "core/reader_registry.h"

#include <algorithm>

#include "shell/text.h"

namespace tv {

namespace {

std::vector<tDEMReaderInfo>& Table() {
  static std::vector<tDEMReaderInfo> table;
  return table;
}

}  // namespace

void RegisterDEMReader(tDEMReaderInfo reader) {
  // FindReaderForPath compares with an upper-cased path, so an ending left in lower case would
  // never match.
  for (std::string& e : reader.extensions) e = UpperCase(e);
  for (std::string& e : reader.chainExtensions) e = UpperCase(e);
  auto& table = Table();
  auto it = std::find_if(table.begin(), table.end(),
                         [&](const tDEMReaderInfo& r) { return r.name == reader.name; });
  if (it != table.end())
    *it = std::move(reader);
  else
    table.push_back(std::move(reader));
  // Stable, so readers of equal `order` stay in the sequence they were registered, and a
  // replacement with the same `order` keeps its predecessor's place.
  std::stable_sort(table.begin(), table.end(),
                   [](const tDEMReaderInfo& a, const tDEMReaderInfo& b) { return a.order < b.order; });
}

void RegisterExtensionReader(std::string name, std::vector<std::string> extensions,
                             std::function<tReadResult(tDEMDataSet& dem, const std::string& path)> read) {
  tDEMReaderInfo info;
  info.name = std::move(name);
  info.extensions = std::move(extensions);
  info.read = std::move(read);
  RegisterDEMReader(std::move(info));
}

void UnregisterDEMReader(const std::string& name) {
  auto& table = Table();
  table.erase(std::remove_if(table.begin(), table.end(),
                             [&](const tDEMReaderInfo& r) { return r.name == name; }),
              table.end());
}

const std::vector<tDEMReaderInfo>& RegisteredReaders() { return Table(); }

const tDEMReaderInfo* FindReaderForPath(const std::string& path) {
  const std::string upper = UpperCase(path);
  const tDEMReaderInfo* best = nullptr;
  // Only a strictly longer ending displaces the current best, so on a tie the reader earlier in
  // the table wins.
  std::size_t bestLength = 0;
  for (const tDEMReaderInfo& r : Table())
    for (const std::string& e : r.extensions)
      if (!e.empty() && e.size() > bestLength && EndsWith(upper, e)) {
        best = &r;
        bestLength = e.size();
      }
  return best;
}

std::vector<const tDEMReaderInfo*> ReaderChainFor(const std::string& path) {
  const std::string ext = SplitPath(path).ext;
  std::vector<const tDEMReaderInfo*> chain;
  for (const tDEMReaderInfo& r : Table()) {
    if (!r.inChain) continue;
    if (!r.chainExtensions.empty() &&
        std::find(r.chainExtensions.begin(), r.chainExtensions.end(), ext) ==
            r.chainExtensions.end())
      continue;
    chain.push_back(&r);
  }
  return chain;
}

tLoaderState& LoaderState() {
  static tLoaderState state;
  return state;
}

namespace {
tDEMIndexOpener& IndexOpenerSlot() {
  static tDEMIndexOpener opener;
  return opener;
}
}  // namespace

void SetDEMIndexOpener(tDEMIndexOpener opener) { IndexOpenerSlot() = std::move(opener); }
// Until an opener is set this is an empty function, which tests false; LoadDEM checks that before
// calling it.
const tDEMIndexOpener& DEMIndexOpener() { return IndexOpenerSlot(); }

}  // namespace tv
