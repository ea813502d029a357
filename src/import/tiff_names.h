// Names of TIFF codes for the directory listing and the reader's messages.
#pragma once

#include <string>

namespace tv::tiff {

// The listing's column for a field type (padded to one width).
const char* FieldTypeListingName(int type);
// The name of a tag; "" for a tag the listing does not name.
std::string TagName(int tag);
// The name of a compression, or "code N".
std::string CompressionName(int code);
// The name of a GeoKey with the code tables it takes its values from;
// "Unspecified" for others.
std::string GeoKeyName(int key);

}  // namespace tv::tiff
