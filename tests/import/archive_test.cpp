// ZIP, gzip and tar unpacking: the public samples give the same bytes as the
// system's own tools, and hostile archives (the shared ones and small ones
// made here with Python's zipfile and tarfile) write nothing outside the
// target, create no links, leave no partial files and fail loudly.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "import/gzip_stream.h"
#include "import/tar_archive.h"
#include "import/unpack_target.h"
#include "import/zip_archive.h"
#include "support/oracle.h"
#include "support/test_env.h"

namespace fs = std::filesystem;

namespace {

// Sets only the folder and the byte limit; the other options keep their defaults. In particular
// there is no confirmOverwrite callback, and without one a file that already exists is kept. The
// tests pass folders ending in a slash because they append entry names directly.
tv::tUnpackOptions Into(const std::string& folder, std::uint64_t cap = tv::kDefaultUnpackCap) {
  tv::tUnpackOptions o;
  o.targetFolder = folder;
  o.maxTotalBytes = cap;
  return o;
}

// Every path below `root`, relative, with a marker for links.
std::vector<std::string> Listing(const std::string& root) {
  std::vector<std::string> out;
  std::error_code ec;
  // The error_code forms do not throw: a root that does not exist gives an empty list, and an
  // error on the way ends the walk.
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    std::string rel = fs::relative(it->path(), root).string();
    if (it->is_symlink()) rel += " -> link";
    out.push_back(rel);
  }
  // Directory iteration has no defined order, so the paths are sorted to make the result
  // repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

// True when no path below `root` is a symbolic link or bears the name part of a temporary file. A
// folder that was never created also passes, which suits archives that are refused before anything
// is written.
bool NoPartsOrLinks(const std::string& root) {
  for (const std::string& p : Listing(root))
    if (p.find(" -> link") != std::string::npos || p.find(".tolvane-part") != std::string::npos)
      return false;
  return true;
}

// Runs a Python snippet that writes fixtures into `dir` (sys.argv[1]).
void Python(const std::string& dir, const std::string& code) {
  // `dir` must end with a slash, since the script name here and the fixture names in the snippets
  // are appended to it as they are. The ASSERT leaves only this helper, so the calling test goes
  // on after a failed script.
  const std::string script = dir + "make.py";
  tvtest::WriteFile(script, code);
  ASSERT_EQ(tvtest::RunCommand("/usr/bin/python3 " + script + " " + dir), 0) << code;
}

// A name is either turned into a relative path with forward slashes or refused with a reason.
// Backslashes separate like slashes, and "." and empty parts are dropped, so "./x//y/./z" gives
// x/y/z. Any ".." is refused, even in "a\..\b", which would stay inside. A single letter before a
// colon counts as a drive, a longer word does not.
TEST(EntryNames, OnlyPlainRelativeNamesPass) {
  struct Case {
    const char* name;
    const char* safe;  // "" when refused
  } cases[] = {
      {"a.dem", "a.dem"},
      {"sub/dir/file.dem", "sub/dir/file.dem"},
      {"sub\\dir\\file.dem", "sub/dir/file.dem"},
      {"./x//y/./z", "x/y/z"},
      {"../etc/passwd", ""},
      {"a/../../b", ""},
      {"a\\..\\b", ""},
      {"/etc/passwd", ""},
      {"\\windows\\x", ""},
      {"C:\\x.dem", ""},
      {"c:x", ""},
      {"ok:name", "ok:name"},
      {"bad\nname", ""},
      {"", ""},
      {"./", ""},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(tv::SafeEntryPath(c.name, why), c.safe) << c.name;
    if (!*c.safe) { EXPECT_FALSE(why.empty()) << c.name; }
  }
  // "*.*" matches a name without a dot too. Matching ignores case, and "?" stands for one
  // character, as the 2 in W002N52.
  EXPECT_TRUE(tv::ZipMaskMatches("*.*", "x"));
  EXPECT_TRUE(tv::ZipMaskMatches("*.dem", "sub/A.DEM"));
  EXPECT_TRUE(tv::ZipMaskMatches("W00?N52.*", "W002N52.HDR"));
  EXPECT_FALSE(tv::ZipMaskMatches("*.dem", "a.hdr"));
}

TEST(Archives, PublicSamplesUnpackToTheSameBytesAsTheirMembers) {
  const std::string data = tvtest::TestDataDir();
  if (data.empty()) TV_SKIP_NO_SAMPLES() << "shared testdata folder absent";
  TV_REQUIRE_TOOLS("unzip", "tar");
  tvtest::TempDir dir;
  struct Sample {
    std::string archive, members;
    bool zip;
  } samples[] = {
      {"gtopo30_globe/W002N52.zip", "gtopo30_globe/W002N52/", true},
      {"sdts/STDS_1107834_truncated.tar.gz", "sdts/STDS_1107834_truncated/", false},
  };
  for (const Sample& s : samples) {
    const std::string out = dir.File(s.zip ? "zip/" : "tar/");
    tv::tUnpackResult r = s.zip ? tv::UnzipFile(data + s.archive, Into(out))
                                : tv::UntarFile(data + s.archive, Into(out));
    EXPECT_TRUE(r.Succeeded()) << s.archive << ": " << (r.problems.empty() ? "" : r.problems[0]);
    // Counts the files compared, so that a folder with few or no members cannot pass merely
    // because its loop had nothing to do.
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(data + s.members)) {
      const std::string name = entry.path().filename().string();
      std::string mine = out + name;
      // Only the file name is known from the members folder, so a file that is not directly in the
      // output is searched for at any depth.
      if (!fs::exists(mine)) {
        // The archive may keep its members in a folder of their own.
        for (const auto& f : fs::recursive_directory_iterator(out))
          if (f.path().filename() == name) mine = f.path().string();
      }
      EXPECT_EQ(tvtest::ReadFile(mine), tvtest::ReadFile(entry.path().string())) << name;
      ++compared;
    }
    EXPECT_GE(compared, 5) << s.archive;
    EXPECT_GE(r.filesWritten, compared) << s.archive;
    // And the system's own tools unpack the same files with the same bytes.
    const std::string ref = dir.File(s.zip ? "zipref/" : "tarref/");
    fs::create_directories(ref);
    // unzip's -o overwrites without asking; a prompt would hold up the test.
    const std::string tool = s.zip ? "unzip -qo " + data + s.archive + " -d " + ref
                                   : "tar -xzf " + data + s.archive + " -C " + ref;
    ASSERT_EQ(tvtest::RunCommand(tool + " 2>&1"), 0) << tool;
    int theirs = 0;
    for (const std::string& p : Listing(ref))
      if (fs::is_regular_file(ref + p)) {
        // Here the relative paths must agree as well as the bytes, since the same `p` is read from
        // both trees; the comparison above matched by file name alone.
        EXPECT_EQ(tvtest::ReadFile(out + p), tvtest::ReadFile(ref + p)) << p;
        ++theirs;
      }
    EXPECT_GE(theirs, compared) << s.archive;
  }
}

TEST(Archives, HostileSamplesFailWithoutHarm) {
  const std::string data = tvtest::TestDataDir();
  if (data.empty()) TV_SKIP_NO_SAMPLES() << "shared testdata folder absent";
  int seen = 0;
  for (const auto& entry : fs::directory_iterator(data + "hostile-archives")) {
    const std::string path = entry.path().string();
    const std::string name = entry.path().filename().string();
    tvtest::TempDir sandbox;
    // The target is a subfolder of the sandbox, so an entry that climbs one level with ".." lands
    // where the listing below can see it.
    const std::string target = sandbox.File("target/");
    tv::tUnpackResult r;
    // The start of the file name chooses the unpacker: "zip", "tar", and gzip for the rest. Each
    // gets a limit of 1 << 20 bytes (1 MiB), so an archive that expands enormously has to be
    // stopped early.
    if (name.rfind("zip", 0) == 0) {
      r = tv::UnzipFile(path, Into(target, 1 << 20));
    } else if (name.rfind("tar", 0) == 0) {
      r = tv::UntarFile(path, Into(target, 1 << 20));
    } else {
      r = tv::GunzipInto(path, "out", Into(target, 1 << 20));
    }
    ++seen;
    EXPECT_FALSE(r.Succeeded()) << name;
    EXPECT_FALSE(r.problems.empty()) << name;
    for (const std::string& p : Listing(sandbox.Path()))
      EXPECT_EQ(p.rfind("target", 0), 0u) << name << " wrote " << p;
    EXPECT_TRUE(NoPartsOrLinks(target)) << name;
    for (const std::string& p : r.written) {
      struct stat st {};
      // lstat looks at the path itself. stat would follow a link and report the regular file
      // behind it.
      ASSERT_EQ(lstat(p.c_str(), &st), 0) << p;
      EXPECT_TRUE(S_ISREG(st.st_mode)) << p;
      // 07111 covers set-user-id, set-group-id, the sticky bit and the three execute bits; none
      // may be set on an unpacked file.
      EXPECT_EQ(st.st_mode & 07111, 0u) << p;
    }
  }
  // Guards against a samples folder with too few files, for which the loop would pass having shown
  // little.
  EXPECT_GE(seen, 8);
}

TEST(Archives, CraftedTarEntriesAreCheckedOneByOne) {
  tvtest::TempDir dir;
  // mixed.tar puts refused kinds of entries between good ones. cut.tar keeps 1324 bytes: the first
  // entry takes a 512-byte header and one 512-byte data block, so the cut falls 300 bytes into the
  // header of the second. badsum.tar flips one bit in the first header, whose stored checksum then
  // no longer fits.
  Python(dir.Path(), R"PY(
import io, sys, tarfile
d = sys.argv[1]
def add(t, name, data=b"", **kw):
    info = tarfile.TarInfo(name)
    for k, v in kw.items(): setattr(info, k, v)
    info.size = len(data) if info.type in (tarfile.REGTYPE, tarfile.AREGTYPE) else 0
    t.addfile(info, io.BytesIO(data) if info.size else None)
with tarfile.open(d + "mixed.tar", "w", format=tarfile.GNU_FORMAT) as t:
    add(t, "good/a.txt", b"alpha\n", mode=0o4755)
    add(t, "link", type=tarfile.SYMTYPE, linkname="/etc")
    add(t, "link/passwd", b"through the link\n")
    add(t, "hard", type=tarfile.LNKTYPE, linkname="/etc/passwd")
    add(t, "fifo", type=tarfile.FIFOTYPE)
    add(t, "../escape.txt", b"out\n")
    add(t, "d" * 150 + "/long.txt", b"long name\n")
    add(t, "dir", type=tarfile.DIRTYPE)
    add(t, "z.txt", b"last\n")
with tarfile.open(d + "pax.tar", "w", format=tarfile.PAX_FORMAT) as t:
    add(t, "p" * 150 + "/pax.txt", b"pax name\n")
    add(t, "short.txt", b"short\n")
raw = open(d + "mixed.tar", "rb").read()
open(d + "cut.tar", "wb").write(raw[:1024 + 300])
bad = bytearray(raw); bad[512 * 0 + 10] ^= 1
open(d + "badsum.tar", "wb").write(bytes(bad))
)PY");
  const std::string out = dir.File("out/");
  tv::tUnpackResult r = tv::UntarFile(dir.File("mixed.tar"), Into(out));
  EXPECT_FALSE(r.Succeeded());
  // A refused entry counts as failed but does not end the run. The good entries after it must
  // still come out, down to z.txt at the very end.
  EXPECT_FALSE(r.stopped);
  EXPECT_EQ(r.entriesFailed, 4);  // symlink, hard link, fifo, ../escape
  EXPECT_EQ(tvtest::ReadFile(out + "good/a.txt"), "alpha\n");
  // The symbolic link "link" was refused, so this entry gets an ordinary folder of that name. Had
  // the link been made, the file would have gone to /etc/passwd.
  EXPECT_EQ(tvtest::ReadFile(out + "link/passwd"), "through the link\n");
  // At more than 100 bytes the name does not fit the header's name field, and GNU format carries
  // it in an extra record ahead of the entry. pax.tar tests the same length with pax headers.
  EXPECT_EQ(tvtest::ReadFile(out + std::string(150, 'd') + "/long.txt"), "long name\n");
  EXPECT_EQ(tvtest::ReadFile(out + "z.txt"), "last\n");
  EXPECT_TRUE(fs::is_directory(out + "dir"));
  // "../escape.txt" seen from out/ would land here, directly in the temporary folder.
  EXPECT_FALSE(fs::exists(dir.File("escape.txt")));
  EXPECT_TRUE(NoPartsOrLinks(out));
  struct stat st {};
  ASSERT_EQ(stat((out + "good/a.txt").c_str(), &st), 0);
  // The archive gives this file mode 04755, so both the set-user-id bit and the execute bits have
  // to be dropped.
  EXPECT_EQ(st.st_mode & 07111, 0u) << "setuid or exec bit applied";

  tv::tUnpackResult pax = tv::UntarFile(dir.File("pax.tar"), Into(dir.File("pax/")));
  EXPECT_TRUE(pax.Succeeded());
  EXPECT_EQ(tvtest::ReadFile(dir.File("pax/" + std::string(150, 'p') + "/pax.txt")), "pax name\n");
  EXPECT_EQ(tvtest::ReadFile(dir.File("pax/short.txt")), "short\n");

  // Cut short inside an entry, or a damaged header: stop, no partial file.
  for (const char* name : {"cut.tar", "badsum.tar"}) {
    const std::string o = dir.File(std::string(name) + ".out/");
    tv::tUnpackResult bad = tv::UntarFile(dir.File(name), Into(o));
    EXPECT_TRUE(bad.stopped) << name;
    EXPECT_TRUE(NoPartsOrLinks(o)) << name;
    // Only for the bad checksum must the first file be absent. In cut.tar that entry is complete
    // before the cut, so it may have been written.
    EXPECT_FALSE(fs::exists(o + "good/a.txt") && std::string(name) == "badsum.tar");
  }

  // An existing file stays unless replacing is confirmed.
  tvtest::WriteFile(out + "z.txt", "mine\n");
  // Unpacks into the same folder again, still without a callback, so files already there count as
  // failed entries.
  tv::tUnpackOptions keep = Into(out);
  tv::tUnpackResult kept = tv::UntarFile(dir.File("mixed.tar"), keep);
  EXPECT_EQ(tvtest::ReadFile(out + "z.txt"), "mine\n");
  // The four refused entries fail as before, and so do good/a.txt, link/passwd, long.txt and
  // z.txt. The existing folder "dir" does not count as a failure.
  EXPECT_EQ(kept.entriesFailed, 4 + 4);  // the four files that exist now
  keep.confirmOverwrite = [](const std::string&) { return true; };
  tv::UntarFile(dir.File("mixed.tar"), keep);
  EXPECT_EQ(tvtest::ReadFile(out + "z.txt"), "last\n");
}

TEST(Archives, CraftedZipEntriesAreCheckedOneByOne) {
  tvtest::TempDir dir;
  // The output that cannot seek makes zipfile put sizes and CRC in data descriptors after the
  // data. The patches touch only the central directory: secret.txt gets the encryption flag and
  // bz.txt method 12. sfx.zip puts 3002 bytes in front, so every stored offset is short by that
  // amount. crc.zip changes the first byte of the stored data and leaves its CRC.
  Python(dir.Path(), R"PY(
import io, sys, zipfile, struct
d = sys.argv[1]
class NoSeek(io.RawIOBase):
    def __init__(self, f): self.f = f
    def writable(self): return True
    def write(self, b): return self.f.write(b)
with open(d + "mixed.zip", "wb") as raw:
    with zipfile.ZipFile(NoSeek(raw), "w") as z:   # data descriptors
        z.writestr("sub/dir/file.dem", b"x" * 5000, zipfile.ZIP_DEFLATED)
        z.writestr("stored.txt", b"stored\n", zipfile.ZIP_STORED)
        z.writestr("..\\evil.txt", b"evil\n")
        info = zipfile.ZipInfo("link"); info.create_system = 3
        info.external_attr = (0o120777 << 16); z.writestr(info, "/etc/passwd")
        z.writestr("secret.txt", b"s" * 10, zipfile.ZIP_STORED)
        z.writestr("bz.txt", b"b" * 10, zipfile.ZIP_STORED)
        z.writestr("empty/", b"")
data = bytearray(open(d + "mixed.zip", "rb").read())
def patch_central(name, flag_or=0, method=None):
    n = name.encode(); i = data.find(b"PK\x01\x02" + b"\0" * 0)
    while i >= 0:
        ln = struct.unpack_from("<H", data, i + 28)[0]
        if bytes(data[i + 46:i + 46 + ln]) == n:
            f = struct.unpack_from("<H", data, i + 8)[0] | flag_or
            struct.pack_into("<H", data, i + 8, f)
            if method is not None: struct.pack_into("<H", data, i + 10, method)
        i = data.find(b"PK\x01\x02", i + 4)
patch_central("secret.txt", flag_or=1)
patch_central("bz.txt", method=12)
open(d + "mixed.zip", "wb").write(bytes(data))
open(d + "sfx.zip", "wb").write(b"MZ" + b"\x90" * 3000 + bytes(data))
crc = bytearray(data); i = crc.find(b"stored\n"); crc[i] ^= 0x20
open(d + "crc.zip", "wb").write(bytes(crc))
)PY");
  // Both archives must give the same result, although in sfx.zip the entries lie 3002 bytes
  // further on than the central directory says.
  for (const char* name : {"mixed.zip", "sfx.zip"}) {
    const std::string out = dir.File(std::string(name) + ".out/");
    tv::tUnpackResult r = tv::UnzipFile(dir.File(name), Into(out));
    EXPECT_FALSE(r.Succeeded()) << name;
    EXPECT_FALSE(r.stopped) << name;
    // file.dem and stored.txt. The folder "empty" is created, but it is not counted as a file.
    EXPECT_EQ(r.filesWritten, 2) << name;
    EXPECT_EQ(tvtest::ReadFile(out + "sub/dir/file.dem"), std::string(5000, 'x')) << name;
    EXPECT_EQ(tvtest::ReadFile(out + "stored.txt"), "stored\n") << name;
    EXPECT_TRUE(fs::is_directory(out + "empty")) << name;
    EXPECT_TRUE(NoPartsOrLinks(out)) << name;
    std::string all;
    // The messages are joined so that the checks below do not depend on their order.
    for (const auto& p : r.problems) all += p + "\n";
    EXPECT_NE(all.find("(-7) secret.txt"), std::string::npos) << all;
    EXPECT_NE(all.find("(-6) bz.txt"), std::string::npos) << all;
    EXPECT_NE(all.find("evil"), std::string::npos) << all;
    EXPECT_NE(all.find("link not created"), std::string::npos) << all;
    // With its backslash read as a separator, "..\evil.txt" would leave the output folder and
    // arrive here.
    EXPECT_FALSE(fs::exists(dir.File("evil.txt")));
  }
  const std::string out = dir.File("crc.out/");
  tv::tUnpackResult r = tv::UnzipFile(dir.File("crc.zip"), Into(out));
  // The CRC is known to be wrong only after the data has been read, so a file begun by then must
  // not stay under its final name.
  EXPECT_FALSE(fs::exists(out + "stored.txt"));
  // stored.txt is the second entry and the first one is good, so its CRC error must be the first
  // problem reported.
  EXPECT_NE(r.problems.front().find("(-1) stored.txt"), std::string::npos) << r.problems.front();
  tvtest::WriteFile(dir.File("plain.txt"), std::string(3000, 'p'));
  EXPECT_EQ(tv::UnzipFile(dir.File("plain.txt"), Into(out)).code, tv::zip_code::NotAZipFile);
  EXPECT_EQ(tv::UnzipFile("", Into(out)).code, tv::zip_code::MissingParameter);
}

TEST(Archives, GunzipRefusesWhatIsNotWholeGzip) {
  tvtest::TempDir dir;
  // two.gz holds two complete gzip members back to back. In crc.gz the changed byte, sixth from
  // the end, lies in the stored CRC, which takes the first four of the eight trailer bytes.
  // missing.gz in the list below is deliberately not made here.
  Python(dir.Path(), R"PY(
import gzip, sys
d = sys.argv[1]
a = gzip.compress(b"first member\n"); b = gzip.compress(b"second\n" * 1000)
open(d + "two.gz", "wb").write(a + b)
open(d + "cut.gz", "wb").write(b[:len(b) // 2])
bad = bytearray(a); bad[-6] ^= 1
open(d + "crc.gz", "wb").write(bytes(bad))
open(d + "plain.gz", "wb").write(b"not compressed at all\n")
)PY");
  std::string why;
  ASSERT_TRUE(tv::GunzipToFile(dir.File("two.gz"), dir.File("two"), 1 << 20, why)) << why;
  // Both members must come out joined: 13 bytes from the first and 7000 from the second. With 7013
  // bytes in all, the limit of 1000 further down has to stop the work.
  std::string expected = "first member\n";
  for (int i = 0; i < 1000; ++i) expected += "second\n";
  EXPECT_EQ(tvtest::ReadFile(dir.File("two")), expected);
  // The cap counts decompressed bytes, not the file's.
  EXPECT_FALSE(tv::GunzipToFile(dir.File("two.gz"), dir.File("capped"), 1000, why));
  EXPECT_NE(why.find("limit"), std::string::npos) << why;
  for (const char* name : {"cut.gz", "crc.gz", "plain.gz", "missing.gz"}) {
    // Cleared each time, so that the reason from one file cannot pass for the reason of the next.
    why.clear();
    EXPECT_FALSE(tv::GunzipToFile(dir.File(name), dir.File(std::string(name) + ".out"), 1 << 20, why))
        << name;
    EXPECT_FALSE(why.empty()) << name;
  }
  EXPECT_TRUE(NoPartsOrLinks(dir.Path()));
  // A failed call must not leave even an empty output file; all four were to be written to names
  // ending in .out.
  for (const std::string& p : Listing(dir.Path())) EXPECT_EQ(p.find(".out"), std::string::npos) << p;
}

TEST(Archives, CompressedTarCutBeforeItsTrailerIsNotWhole) {
  tvtest::TempDir dir;
  // A gzip trailer has 8 bytes, the CRC and the length. One copy loses all of it and the other its
  // last two bytes. The tar data inside is complete in both, closing blocks included, so only the
  // end of the gzip stream shows that something is gone.
  Python(dir.Path(), R"PY(
import io, sys, tarfile
d = sys.argv[1]
with tarfile.open(d + "whole.tar.gz", "w:gz") as t:
    info = tarfile.TarInfo("a.txt"); data = b"alpha\n" * 100; info.size = len(data)
    t.addfile(info, io.BytesIO(data))
raw = open(d + "whole.tar.gz", "rb").read()
open(d + "nocrc.tar.gz", "wb").write(raw[:-8])
open(d + "halfcrc.tar.gz", "wb").write(raw[:-2])
)PY");
  EXPECT_TRUE(tv::UntarFile(dir.File("whole.tar.gz"), Into(dir.File("whole/"))).Succeeded());
  for (const char* name : {"nocrc.tar.gz", "halfcrc.tar.gz"}) {
    const tv::tUnpackResult r = tv::UntarFile(dir.File(name), Into(dir.File(std::string(name) + ".out/")));
    // The run has to be marked as stopped even though the tar part reads to its end, so the
    // unpacker must go on reading the gzip stream past the closing blocks.
    EXPECT_TRUE(r.stopped) << name;
    // ASSERT rather than EXPECT, because back() on an empty vector is undefined.
    ASSERT_FALSE(r.problems.empty()) << name;
    EXPECT_NE(r.problems.back().find("after the closing blocks"), std::string::npos)
        << r.problems.back();
  }
}


TEST(Archives, ZipEntriesKeepTheirReadOnlyFlagAndTimeButNoOtherPermission) {
  tvtest::TempDir dir;
  // Host 0 keeps DOS attributes in the low byte, where 0x01 is read-only; host 3 keeps the Unix
  // mode in the upper 16 bits. The last entry also has an extended timestamp field (0x5455) with
  // its own modification time. DOS times are local and count in steps of two seconds, so the
  // script uses an even second and writes the matching Unix time to dos-time.
  Python(dir.Path(), R"PY(
import sys, time, struct, zipfile
d = sys.argv[1]
cases = [  # name, host, external attributes, extra
    ("dos-readonly.dem", 0, 0x01, b""),
    ("dos-archive.dem", 0, 0x20, b""),
    ("unix-readonly.dem", 3, (0o100444 << 16), b""),
    ("unix-setuid-exec.dem", 3, (0o104755 << 16), b""),
    ("unix-plain.dem", 3, (0o100644 << 16), b""),
    ("unix-stamped.dem", 3, (0o100640 << 16), struct.pack("<HHBi", 0x5455, 5, 1, 1234567890)),
]
with zipfile.ZipFile(d + "attrs.zip", "w") as z:
    for name, host, attr, extra in cases:
        info = zipfile.ZipInfo(name, date_time=(1995, 6, 7, 8, 9, 10))
        info.create_system = host
        info.external_attr = attr
        info.extra = extra
        z.writestr(info, name.encode())
open(d + "dos-time", "w").write(str(int(time.mktime((1995, 6, 7, 8, 9, 10, 0, 0, -1)))))
)PY");
  const std::string out = dir.File("out/");
  tv::tUnpackResult r = tv::UnzipFile(dir.File("attrs.zip"), Into(out));
  ASSERT_TRUE(r.Succeeded()) << (r.problems.empty() ? "" : r.problems.front());
  // The expected time is read from the script's result because it depends on the time zone of the
  // machine.
  const long long dosTime = std::stoll(tvtest::ReadFile(dir.File("dos-time")));
  struct Case {
    const char* name;
    bool readOnly;
    long long modified;
  } cases[] = {
      {"dos-readonly.dem", true, dosTime},     {"dos-archive.dem", false, dosTime},
      {"unix-readonly.dem", true, dosTime},    {"unix-setuid-exec.dem", false, dosTime},
      {"unix-plain.dem", false, dosTime},      {"unix-stamped.dem", false, 1234567890},
  };
  // Mode 0444 has to arrive as read-only, while 04755 must lose its set-user-id and execute bits
  // and stay writable. For unix-stamped.dem the extended timestamp must win over the DOS time of
  // 1995.
  for (const Case& c : cases) {
    struct stat st {};
    ASSERT_EQ(stat((out + c.name).c_str(), &st), 0) << c.name;
    // Read-only means that no write bit is set, whether for owner, group or others.
    EXPECT_EQ((st.st_mode & 0222) == 0, c.readOnly) << c.name;
    EXPECT_EQ(st.st_mode & 07111, 0u) << c.name << ": execute or set-id bit applied";
    EXPECT_EQ((long long)st.st_mtime, c.modified) << c.name;
    EXPECT_EQ(tvtest::ReadFile(out + c.name), c.name);
  }
}

TEST(Archives, TarHeadersAreReadAsTheirWritersWriteThem) {
  tvtest::TempDir dir;
  // Each variant rewrites a header and then its checksum, which is summed with the checksum field
  // itself filled with spaces. The size of 600 is written as octal digits ending in NUL or a
  // space, with leading spaces, and as a binary number marked by 0x80. nameless-block.tar puts a
  // header with no name and size 0 in front of a normal archive.
  Python(dir.Path(), R"PY(
import io, sys, tarfile
d = sys.argv[1]
data = b"height 1234\n" * 50
def one(name="grid.dem", payload=data):
    buf = io.BytesIO()
    with tarfile.open(fileobj=buf, mode="w", format=tarfile.GNU_FORMAT) as t:
        info = tarfile.TarInfo(name); info.size = len(payload); info.mtime = 1000000000
        t.addfile(info, io.BytesIO(payload))
        info = tarfile.TarInfo("after.txt"); info.size = 6
        t.addfile(info, io.BytesIO(b"after\n"))
    return bytearray(buf.getvalue())
def resum(h, at=0):
    h[at + 148:at + 156] = b" " * 8
    h[at + 148:at + 156] = b"%06o\0 " % sum(h[at:at + 512])
def with_size(field):
    t = one(); t[124:136] = field; resum(t); return t
n = len(data)
variants = {
    "nul-padded.tar": with_size(b"%011o\0" % n),
    "space-padded.tar": with_size(b"%011o " % n),
    "leading-spaces.tar": with_size(b"   %08o\0" % n),
    "base256.tar": with_size(b"\x80" + n.to_bytes(11, "big")),
}
t = one(); blank = bytearray(t[:512]); blank[0:100] = b"\0" * 100; blank[124:136] = b"%011o\0" % 0
resum(blank); variants["nameless-block.tar"] = blank + t
variants["control-chars.tar"] = one("bad\x01na\x1fme.dem")
for k, v in variants.items(): open(d + k, "wb").write(bytes(v))
)PY");
  // The same 600 bytes as in the script. They fill one 512-byte block and part of a second, so
  // after.txt is found only if the size was read correctly.
  const std::string data = [] {
    std::string s;
    for (int i = 0; i < 50; ++i) s += "height 1234\n";
    return s;
  }();
  struct Case {
    const char* tar;
    const char* file;  // where the first entry lands
  } cases[] = {
      {"nul-padded.tar", "grid.dem"},      {"space-padded.tar", "grid.dem"},
      {"leading-spaces.tar", "grid.dem"},  {"base256.tar", "grid.dem"},
      {"nameless-block.tar", "grid.dem"},
      {"control-chars.tar", "bad_na_me.dem"},
  };
  TV_REQUIRE_TOOLS("tar");
  for (const Case& c : cases) {
    const std::string out = dir.File(std::string(c.tar) + ".out/");
    tv::tUnpackResult r = tv::UntarFile(dir.File(c.tar), Into(out));
    EXPECT_TRUE(r.Succeeded()) << c.tar << ": " << (r.problems.empty() ? "" : r.problems.front());
    EXPECT_EQ(tvtest::ReadFile(out + c.file), data) << c.tar;
    EXPECT_EQ(tvtest::ReadFile(out + "after.txt"), "after\n") << c.tar;
    // Just the two files: the header without a name must leave nothing behind. This count comes
    // before GNU tar's output is put into the same folder.
    EXPECT_EQ(Listing(out).size(), 2u) << c.tar;
    struct stat st {};
    ASSERT_EQ(stat((out + c.file).c_str(), &st), 0) << c.tar;
    EXPECT_EQ((long long)st.st_mtime, 1000000000LL) << c.tar;
    // GNU tar reads the same bytes from the size fields.
    if (std::string(c.tar) != "nameless-block.tar") {
      const std::string theirs = out + "gnu-tar.bytes";
      // -O sends the contents of all members to standard output one after the other, hence the
      // expected data followed by "after\n".
      ASSERT_EQ(tvtest::RunCommand("tar -xOf '" + dir.File(c.tar) + "' > '" + theirs + "' 2>/dev/null"), 0)
          << c.tar;
      EXPECT_EQ(tvtest::ReadFile(theirs), data + "after\n") << c.tar;
      fs::remove(theirs);
    }
  }
}

TEST(Archives, ZipReportsEachEntryAndFailsOnlyTheEntryWhoseHeaderPassesTheEnd) {
  tvtest::TempDir dir;
  // In events.zip the last "secret.dem" is the name in the central directory; its record starts 46
  // bytes before, with the flags at offset 8. One data byte of bad.dem is changed too. In
  // big-header.zip the patched local header is the one at offset 0, that of first.dem: it claims
  // 65535 bytes of name and 65535 of extra field, 131070 in all.
  Python(dir.Path(), R"PY(
import sys, struct, zipfile
d = sys.argv[1]
with zipfile.ZipFile(d + "events.zip", "w") as z:
    z.writestr("a.dem", b"a" * 100)
    z.writestr("secret.dem", b"s")
    z.writestr("bad.dem", b"b" * 100)
    z.writestr("last.dem", b"l")
raw = bytearray(open(d + "events.zip", "rb").read())
i = raw.rfind(b"secret.dem") - 46
struct.pack_into("<H", raw, i + 8, 1)           # encrypted: skipped
j = raw.find(b"b" * 100); raw[j] ^= 1            # CRC error: failed
open(d + "events.zip", "wb").write(bytes(raw))
# The last entry's local header claims a name and extra field far past the
# end of the file.
with zipfile.ZipFile(d + "big-header.zip", "w") as z:
    z.writestr("first.dem", b"1")
    z.writestr("second.dem", b"2")
raw = bytearray(open(d + "big-header.zip", "rb").read())
k = 0
struct.pack_into("<HH", raw, k + 26, 0xFFFF, 0xFFFF)
open(d + "big-header.zip", "wb").write(bytes(raw))
)PY");
  std::vector<std::string> events;
  tv::tUnpackOptions options = Into(dir.File("out/"));
  // Keeps the event number and only the last part of the name, so the expected list does not
  // depend on the temporary folder.
  options.entryEvent = [&](int event, const std::string& name) {
    events.push_back(std::to_string(event) + " " + fs::path(name).filename().string());
  };
  tv::tUnpackResult r = tv::UnzipFile(dir.File("events.zip"), options);
  EXPECT_EQ(r.filesWritten, 2);
  // Each entry gives -1000 and then one result: -1002 for the two written, -1001 for the encrypted
  // one and -1003 for the CRC error. The archive's own name comes with -1004 at the start and
  // -1005 at the end.
  EXPECT_EQ(events, (std::vector<std::string>{
                        "-1004 events.zip", "-1000 a.dem", "-1002 a.dem", "-1000 secret.dem",
                        "-1001 secret.dem", "-1000 bad.dem", "-1003 bad.dem", "-1000 last.dem",
                        "-1002 last.dem", "-1005 events.zip"}));

  // The callback holds a reference to this vector and goes on appending, so the events of the
  // first archive must be removed before the options are used again.
  events.clear();
  options.targetFolder = dir.File("big/");
  r = tv::UnzipFile(dir.File("big-header.zip"), options);
  // A header that reaches past the end of the file costs only its own entry. second.dem is found
  // through its own record and still comes out.
  EXPECT_FALSE(r.stopped);
  EXPECT_EQ(tvtest::ReadFile(dir.File("big/second.dem")), "2");
  EXPECT_FALSE(fs::exists(dir.File("big/first.dem")));
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_EQ(r.problems[0].rfind("(-13) first.dem", 0), 0u) << r.problems[0];
  // Events 0 and 1 are the archive's start and the entry's -1000, so index 2 is the result for
  // first.dem: the same -1001 that the encrypted entry gave, not the -1003 of a CRC error.
  EXPECT_EQ(events[2], "-1001 first.dem");
}

}  // namespace
