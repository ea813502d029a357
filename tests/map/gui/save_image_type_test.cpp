// "Save image" with a bare file name: the file type selected in the save
// dialog decides the extension and the picture writer.
#include <QtTest>

#include <string>

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "geodesy/datum_tables.h"
#include "map/gui/map_form.h"
#include "map/picture_save_choice.h"
#include "shell/log.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

using tv::gui::TMapForm;

namespace {

int AddSlope() {
  int slot = 0;
  tv::tDEMDataSet& dem = tv::NewDEMSlot(slot);
  dem.DEMHeader.ColCount = 40;
  dem.DEMHeader.RowCount = 30;
  dem.DEMHeader.SpacingX = dem.DEMHeader.SpacingY = 30;
  dem.DEMHeader.SWCornerX = 500000;
  dem.DEMHeader.SWCornerY = 4000000;
  dem.DEMHeader.UTMZone = 11;
  dem.DEMHeader.DatumIndex = tv::kDatumWGS84;
  dem.DEMName = "SLOPE";
  dem.AllocateGrid();
  // The highest value is 100 + 3 * 39 + 29 = 246, at the last column and row, so the slope has no
  // flat or overflowing part.
  for (int c = 0; c < 40; ++c)
    for (int r = 0; r < 30; ++r) dem.SetZ(c, r, std::int16_t(100 + 3 * c + r));
  dem.ComputeElevExtremes();
  dem.SetUpGeometry();
  return slot;
}

}  // namespace

class SaveImageTypeTest : public QObject {
  Q_OBJECT
private:
  tvtest::FreshHome* home_ = nullptr;
  tvtest::TempDir* dir_ = nullptr;
  tv::ScriptedSession script_;

private slots:
  void init() {
    home_ = new tvtest::FreshHome;
    dir_ = new tvtest::TempDir;
    tv::ResetSettings(false);
    tv::Settings().PrimaryDatumCode = "WGS84";
    tv::LoadDatumTables("", "");
    tv::SetSessionLogFile(dir_->File("session.log"));
    tv::SetSession(&script_);
  }
  void cleanup() {
    tv::CloseAllDEMs(true);
    QApplication::processEvents();
    tv::SetSession(nullptr);
    tv::SetSessionLogFile("");
    delete dir_;
    delete home_;
  }

  // The type is the number of the selected filter, counted from 1. The extensions are upper case
  // because that is how they are added to the bare name, which matters where file names are
  // case-sensitive.
  void bareNameTakesTheSelectedType_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QByteArray>("format");  // what Qt reads the file as
    QTest::newRow("BMP") << 1 << "BMP" << QByteArray("bmp");
    QTest::newRow("JPEG") << 2 << "JPG" << QByteArray("jpeg");
    QTest::newRow("GIF") << 3 << "GIF" << QByteArray("gif");
    QTest::newRow("PNG") << 4 << "PNG" << QByteArray("png");
  }
  // Triggering the menu action runs the whole path: the save dialog answers with the bare name and
  // the type, the extension is added and the matching writer makes the file. The answers must be
  // queued before trigger(), which asks for them at once.
  void bareNameTakesTheSelectedType() {
    QFETCH(int, type);
    QFETCH(QString, extension);
    QFETCH(QByteArray, format);
    const int slot = AddSlope();
    TMapForm form;
    form.SetUpDEMMap(slot, tv::kMapElevGrey, true, "");
    form.show();
    form.DrawColoredMap();
    const std::string bare = dir_->File("picture");
    script_.ExpectSaveFileOfType(tv::kSavePictureTitle, bare, type);
    // Only the JPEG row is asked for a compression. Queued for another type, the answer would stay
    // unused and Done() would fail.
    if (type == 2) script_.ExpectInput("Compression (1-100)", "80");
    QAction* save = form.findChild<QAction*>(QStringLiteral("Saveimage1"));
    QVERIFY(save);
    save->trigger();
    QVERIFY2(script_.Done(), script_.Remaining().c_str());
    const QString written = QString::fromStdString(bare) + "." + extension;
    QVERIFY2(QFileInfo::exists(written), qPrintable(written));
    QVERIFY(!QFileInfo::exists(QString::fromStdString(bare)));
    // The reader checks the file's contents and not just its name, so PNG data under a .BMP name
    // would show up here as png.
    QCOMPARE(QImageReader(written).format(), format);
    // Only the size is compared, as JPEG and GIF need not keep the exact colours.
    QCOMPARE(QImage(written).size(), form.ImageWidget()->Image().size());
  }

  // The extension in the name wins over the selected type: type 2 is JPEG, yet shot.png comes back
  // unchanged.
  void aTypedExtensionIsKept() {
    std::string path = dir_->File("");
    script_.ExpectSaveFileOfType(tv::kSavePictureTitle, dir_->File("shot.png"), 2);
    QVERIFY(tv::ChoosePictureFile(path));
    QCOMPARE(QString::fromStdString(path), QString::fromStdString(dir_->File("shot.png")));
  }

  void filterPairExtensions() {
    // Three pairs of name and pattern, numbered from 1. Pair 2 has two patterns and the first one
    // gives JPG; pair 3 has a bare star and so no extension; 4 and 0 lie outside the list and also
    // give an empty string.
    const char* filter = "BMP|*.BMP|JPEG|*.JPG;*.JPEG|All files|*";
    QCOMPARE(QString::fromStdString(tv::FilterPairExtension(filter, 1)), QStringLiteral("BMP"));
    QCOMPARE(QString::fromStdString(tv::FilterPairExtension(filter, 2)), QStringLiteral("JPG"));
    QCOMPARE(QString::fromStdString(tv::FilterPairExtension(filter, 3)), QString());
    QCOMPARE(QString::fromStdString(tv::FilterPairExtension(filter, 4)), QString());
    QCOMPARE(QString::fromStdString(tv::FilterPairExtension(filter, 0)), QString());
  }
};

QTEST_MAIN(SaveImageTypeTest)
#include "save_image_type_test.moc"
