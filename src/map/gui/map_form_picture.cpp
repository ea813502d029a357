// The map window's commands on the picture itself: saving, editing and
// loading it as a file, turning it grey, fading and clearing it, copying it.
#include "map/gui/map_form.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QUrl>
#include <algorithm>

#include "map/gui/picture_file.h"
#include "map/gui/qt_picture.h"
#include "map/picture_edits.h"
#include "map/picture_save_choice.h"
#include "shell/gui/qt_text.h"
#include "shell/paths.h"
#include "shell/progress_scope.h"
#include "shell/prompts.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv::gui {

bool TMapForm::SaveImageFile(const QImage& image, const std::string& path, int jpegQuality) {
  return SavePictureFile(image, path, jpegQuality);
}

void TMapForm::SaveImage() {
  std::string path = Paths().imagesFolder;
  if (!ChoosePictureFile(path)) return;
  // The extension is settled before the JPEG test, so a bare name becomes a bitmap and no quality
  // is asked for.
  if (SplitPath(path).ext.empty()) path += ".BMP";
  std::int32_t quality = kDefaultJpegQuality;
  if (IsJpegPath(path)) {
    if (!AskInt32(kPromptCompression, quality)) return;
    // An answer of 250 is saved as 100 and one of 0 as 1.
    quality = std::clamp(quality, 1, 100);
  }
  if (!SaveImageFile(image_->Image(), path, quality)) ShowInfo("Could not write " + path);
}

// Writes to a fixed name in the temporary folder, which LoadImage reads back after the user has
// edited it there. A second edit overwrites the first.
void TMapForm::EditImage() {
  std::string path = TempFolder() + "WORKING1.BMP";
  if (SaveImageFile(image_->Image(), path))
    QDesktopServices::openUrl(QUrl::fromLocalFile(PathToQt(path)));
}

void TMapForm::LoadImage() {
  std::string path = TempFolder() + "WORKING1.BMP";
  QImage img;
  // A missing or unreadable file leaves the present picture as it is.
  if (FileExists(path) && img.load(PathToQt(path))) image_->SetImage(img.convertToFormat(QImage::Format_RGB888));
}

void TMapForm::GrayscaleMap() {
  // Works on a copy of the pixels, so the widget changes just once, through SetImage.
  tRGBImage picture = FromQImage(image_->Image());
  GreyscalePicture(picture);
  image_->SetImage(ToQImage(picture));
}

void TMapForm::SubdueBaseMap() {
  // Redraws first so that fading starts from fresh colours; using the command twice does not fade
  // the map twice.
  DrawColoredMap();
  tRGBImage picture = FromQImage(image_->Image());
  {
    // The inner block ends the progress scope before the finished picture is shown.
    tProgressScope progress("Recoloring");
    SubduePicture(picture, [](double fraction) { SetProgress(fraction); });
  }
  image_->SetImage(ToQImage(picture));
}

void TMapForm::ClearMap() {
  // Keeps the present width and height, so the window's layout does not change.
  tRGBImage picture(image_->Image().width(), image_->Image().height());
  ClearPicture(picture);
  image_->SetImage(ToQImage(picture));
}

void TMapForm::CopyToClipboard() { QApplication::clipboard()->setImage(image_->Image()); }

}  // namespace tv::gui
