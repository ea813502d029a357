// The file a window's picture is saved to, chosen in a save dialog that
// offers the picture types the program writes.
#pragma once

#include <string>

namespace tv {

// The save dialog's filter: one pair per picture type.
inline constexpr const char* kPictureFileFilter = "BMP|*.BMP|JPEG|*.JPG|GIF|*.GIF|PNG|*.PNG";
inline constexpr const char* kSavePictureTitle = "Save Image As";

// Shows the save dialog starting in `path` with the type chosen last time
// selected. On OK `path` is the chosen file; a name typed without an
// extension takes the selected type's, so the writer (chosen by extension)
// writes the type the user picked.
bool ChoosePictureFile(std::string& path);

}  // namespace tv
