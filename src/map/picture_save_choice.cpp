#include "map/picture_save_choice.h"

#include "shell/session.h"

namespace tv {

namespace {
// The filter pair selected when a picture was last saved (1-based).
int& LastPictureType() {
  static int type = 1;
  return type;
}
}  // namespace

bool ChoosePictureFile(std::string& path) {
  int type = LastPictureType();
  if (!SaveFileDialogOfType(kSavePictureTitle, kPictureFileFilter, path, type)) return false;
  LastPictureType() = type;
  return true;
}

}  // namespace tv
