// Saving a picture over an existing file: the new picture replaces the old
// file whole, and a save that fails leaves the old file as it was, with no
// temporary file left beside it.
#include <QtTest>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "map/gui/picture_file.h"
#include "support/test_env.h"

namespace {

const std::string kOldContent = "the picture saved before";

QImage Gradient(int w, int h) {
  QImage img(w, h, QImage::Format_RGB888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
  return img;
}

int FilesIn(const std::string& folder) {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

// Limits the size of any file this process writes while it lives; a write
// past the limit then fails with EFBIG (the signal it would raise is
// ignored meanwhile).
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldSignal_ = signal(SIGXFSZ, SIG_IGN);
    rlimit lower = old_;
    lower.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldSignal_);
  }

private:
  rlimit old_{};
  void (*oldSignal_)(int) = nullptr;
};

}  // namespace

class PictureFileTest : public QObject {
  Q_OBJECT

private slots:
  void savingOverAFileReplacesIt_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"map.bmp", "map.png", "map.jpg", "map.gif"}) QTest::newRow(name) << name;
  }
  void savingOverAFileReplacesIt() {
    QFETCH(QString, name);
    tvtest::TempDir dir;
    const std::string path = dir.File(name.toStdString());
    tvtest::WriteFile(path, kOldContent);
    const QImage picture = Gradient(40, 30);
    QVERIFY(tv::gui::SavePictureFile(picture, path, 90));
    QImage back(QString::fromStdString(path));
    QCOMPARE(back.size(), picture.size());
    if (name.endsWith(QLatin1String(".bmp")) || name.endsWith(QLatin1String(".png")))
      QCOMPARE(back.convertToFormat(QImage::Format_RGB888), picture);
    QCOMPARE(FilesIn(dir.Path()), 1);
  }

  void failedSaveLeavesTheOldFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("failure");
    for (const char* name : {"map.bmp", "map.png", "map.jpg", "map.gif"}) {
      QTest::newRow((std::string(name) + ", disk refuses the data").c_str()) << name << "file size limit";
      QTest::newRow((std::string(name) + ", read-only folder").c_str()) << name << "read-only folder";
      QTest::newRow((std::string(name) + ", no picture").c_str()) << name << "null image";
    }
  }
  void failedSaveLeavesTheOldFile() {
    QFETCH(QString, name);
    QFETCH(QString, failure);
    tvtest::TempDir dir;
    const std::string folder = dir.File("pictures");
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/" + name.toStdString();
    tvtest::WriteFile(path, kOldContent);
    // Large enough that even a compressed picture passes the size limit.
    const QImage picture = Gradient(600, 400);
    bool saved = false;
    if (failure == QLatin1String("file size limit")) {
      FileSizeLimit limit(4096);
      saved = tv::gui::SavePictureFile(picture, path);
    } else if (failure == QLatin1String("read-only folder")) {
      if (geteuid() == 0) QSKIP("the superuser writes into read-only folders");
      chmod(folder.c_str(), 0555);
      saved = tv::gui::SavePictureFile(picture, path);
      chmod(folder.c_str(), 0755);
    } else {
      saved = tv::gui::SavePictureFile(QImage(), path);
    }
    QVERIFY(!saved);
    QCOMPARE(tvtest::ReadFile(path), kOldContent);
    QCOMPARE(FilesIn(folder), 1);
  }
};

QTEST_MAIN(PictureFileTest)
#include "picture_file_test.moc"
