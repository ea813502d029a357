/*
 * Screens netCDF files before the main reader opens them, by two routes chosen from the first
 * bytes. For a classic file, tHeaderWalk steps through the mapped header and tests each count
 * against the bytes left before using it. For an HDF5 file, a forked child has the library read
 * the variables and attributes, and the parent judges by how the child ended. A file that neither
 * route recognises passes, so deciding whether it is netCDF at all is left to the later open.
 */
#include "import/netcdf_header_check.h"

#include <netcdf.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <vector>

#include "shell/mapped_file.h"

namespace tv {

namespace {

// Classic-format list tags and the byte size of each external type.
constexpr std::uint32_t kTagDimension = 0x0A, kTagVariable = 0x0B, kTagAttribute = 0x0C;

// Gives 0 for an unknown type, which callers must test before dividing or multiplying by the size.
int TypeSize(std::uint32_t type) {
  switch (type) {
    case 1: case 2: case 7: return 1;   // byte, char, ubyte
    case 3: case 8: return 2;           // short, ushort
    case 4: case 5: case 9: return 4;   // int, float, uint
    case 6: case 10: case 11: return 8; // double, int64, uint64
    default: return 0;
  }
}

// A cursor over the header that keeps at_ from passing size_: each advance is checked first, so
// size_ - at_ cannot wrap round. Version 5 has 64-bit counts; versions 2 and 5 have 64-bit data
// offsets.
class tHeaderWalk {
public:
  tHeaderWalk(const std::uint8_t* p, std::uint64_t size, int version)
      : p_(p), size_(size), wide_(version == 5), offset64_(version != 1) {}

  bool Header() {
    // Skips "CDF" and the version byte; the caller has made sure that these four bytes exist.
    at_ = 4;
    std::uint64_t numrecs = 0;
    return Count(numrecs) && List(kTagDimension, [this] { return Dimension(); }) &&
           Attributes() && List(kTagVariable, [this] { return Variable(); });
  }

private:
  bool U32(std::uint32_t& v) {
    if (size_ - at_ < 4 || at_ > size_) return false;
    v = std::uint32_t(p_[at_]) << 24 | std::uint32_t(p_[at_ + 1]) << 16 | std::uint32_t(p_[at_ + 2]) << 8 |
        p_[at_ + 3];
    at_ += 4;
    return true;
  }
  bool U64(std::uint64_t& v) {
    std::uint32_t hi = 0, lo = 0;
    if (!U32(hi) || !U32(lo)) return false;
    v = std::uint64_t(hi) << 32 | lo;
    return true;
  }
  bool Count(std::uint64_t& v) {
    if (wide_) return U64(v);
    std::uint32_t n = 0;
    if (!U32(n)) return false;
    v = n;
    return true;
  }
  bool Skip(std::uint64_t n) {
    if (n > size_ - at_) return false;
    at_ += n;
    return true;
  }
  // A count of elements each needing at least `least` bytes must fit in
  // what is left.
  bool Fits(std::uint64_t count, std::uint64_t least) const { return count <= (size_ - at_) / least; }
  // Names are padded to a multiple of four, so 5 characters take 8 bytes. Testing n first keeps n
  // + 3 from overflowing.
  bool Name() {
    std::uint64_t n = 0;
    return Count(n) && Fits(n, 1) && Skip((n + 3) / 4 * 4);
  }
  // Reads a tag and a count, then calls `element` once per entry. An entry needs at least 8 bytes
  // (a name length and one more field, 4 bytes each), so 1000 entries with 100 bytes left are
  // refused before the loop starts.
  template <typename Element>
  bool List(std::uint32_t tag, Element element) {
    std::uint32_t t = 0;
    std::uint64_t n = 0;
    if (!U32(t) || !Count(n)) return false;
    if (t == 0 && n == 0) return true;  // absent
    if (t != tag || !Fits(n, 8)) return false;
    for (std::uint64_t i = 0; i < n; ++i)
      if (!element()) return false;
    return true;
  }
  bool Dimension() {
    std::uint64_t length = 0;
    return Name() && Count(length);
  }
  bool Attribute() {
    std::uint32_t type = 0;
    std::uint64_t n = 0;
    if (!Name() || !U32(type) || !Count(n)) return false;
    const int bytes = TypeSize(type);
    if (bytes == 0 || !Fits(n, std::uint64_t(bytes))) return false;
    // Fits has bounded n, so the product cannot overflow. Three shorts take 6 bytes, padded to 8.
    return Skip((n * std::uint64_t(bytes) + 3) / 4 * 4);
  }
  bool Attributes() { return List(kTagAttribute, [this] { return Attribute(); }); }
  bool Variable() {
    std::uint64_t dims = 0;
    // Bounding the number of dimension ids here keeps a false count from driving the loop below.
    if (!Name() || !Count(dims) || !Fits(dims, wide_ ? 8 : 4)) return false;
    for (std::uint64_t i = 0; i < dims; ++i) {
      std::uint64_t id = 0;
      if (!Count(id)) return false;
    }
    std::uint32_t type = 0;
    std::uint64_t vsize = 0;
    if (!Attributes() || !U32(type) || TypeSize(type) == 0 || !Count(vsize)) return false;
    return Skip(offset64_ ? 8 : 4);
  }

  const std::uint8_t* p_;
  std::uint64_t size_;
  std::uint64_t at_ = 0;
  bool wide_, offset64_;
};

}  // namespace

bool CheckClassicNetCDFHeader(const std::string& path, std::string& why) {
  tMappedFile file(path);
  const std::uint8_t* p = file.Data();
  const std::uint64_t size = file.Size();
  // Anything but a classic file passes, including one that cannot be mapped or is shorter than
  // four bytes.
  if (!p || size < 4 || std::memcmp(p, "CDF", 3) != 0) return true;
  const int version = p[3];
  if (version != 1 && version != 2 && version != 5) {
    why = "netCDF classic version " + std::to_string(version) + " is not known";
    return false;
  }
  if (!tHeaderWalk(p, size, version).Header()) {
    why = "netCDF header is damaged or cut short (its counts do not fit the file)";
    return false;
  }
  return true;
}

namespace {

// Everything the reader later asks of the file's metadata: every
// variable's name, type, dimensions and attributes.
bool ReadEveryVariableDescription(const std::string& path) {
  int id = -1;
  if (nc_open(path.c_str(), NC_NOWRITE, &id) != NC_NOERR) return true;  // refused later
  int vars = 0;
  nc_inq_nvars(id, &vars);
  for (int v = -1; v < vars; ++v) {  // -1: the file's own attributes
    int atts = 0;
    if (v >= 0) {
      char name[NC_MAX_NAME + 1] = {};
      nc_type type = NC_NAT;
      int dims = 0;
      int dimIds[NC_MAX_VAR_DIMS] = {};
      nc_inq_var(id, v, name, &type, &dims, dimIds, &atts);
    } else {
      nc_inq_natts(id, &atts);
    }
    for (int a = 0; a < atts; ++a) {
      char name[NC_MAX_NAME + 1] = {};
      nc_type type = NC_NAT;
      size_t len = 0;
      if (nc_inq_attname(id, v, a, name) != NC_NOERR || nc_inq_att(id, v, name, &type, &len) != NC_NOERR)
        continue;
      if (type == NC_CHAR && len <= 65536) {
        // The extra element keeps the buffer from being empty when the attribute has no values.
        std::vector<char> text(len + 1);
        nc_get_att_text(id, v, name, text.data());
      } else if (type != NC_STRING && type <= NC_UINT64 && len <= 1024) {
        std::vector<double> values(len + 1);
        nc_get_att_double(id, v, name, values.data());
      }
    }
  }
  nc_close(id);
  return true;
}

}  // namespace

bool ProbeNetCDF4Structure(const std::string& path, std::string& why) {
  {
    // The inner block releases this mapping before the fork, so the child does not inherit it.
    tMappedFile file(path);
    if (!file.Data() || file.Size() < 8 || std::memcmp(file.Data(), "\x89HDF\r\n\x1a\n", 8) != 0)
      return true;
  }
  const pid_t child = fork();
  if (child < 0) return true;  // no probe possible: read as usual
  if (child == 0) {
    // Reading descriptions takes a moment on any real file; a library that
    // loops on a damaged one ends the probe, and the file is refused.
    constexpr unsigned kProbeSeconds = 30;
    // An inherited handler or ignored signal could let the child outlive its alarm; the default
    // action ends it.
    signal(SIGALRM, SIG_DFL);
    alarm(kProbeSeconds);
    ReadEveryVariableDescription(path);
    // _exit skips the exit handlers and stream flushing that belong to the parent, whose state the
    // child has copied.
    _exit(0);
  }
  int status = 0;
  // A signal arriving during the wait is not a result, so the wait is repeated; other errors let
  // the file through unjudged.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return true;
  }
  // A child ended by a crash or by the alarm has not exited normally, so WIFEXITED is false and
  // the file is refused.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  why = "netCDF-4 file is damaged: the netCDF library fails reading its structure";
  return false;
}

}  // namespace tv
