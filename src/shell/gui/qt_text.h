// The program keeps its texts as Latin-1 bytes and its file paths as the
// bytes the file system uses; Qt keeps both as QString. These are the only
// crossings between the two.
#pragma once

#include <QString>
#include <QStringList>
#include <string>

namespace tv::gui {

QString ToQt(const std::string& latin1);
std::string FromQt(const QString& text);  // characters outside Latin-1 become '?'

QString PathToQt(const std::string& path);
std::string PathFromQt(const QString& path);

// "DEM|*.DEM|All files|*.*" as Qt name filters: "DEM (*.DEM *.dem)",
// "All files (*)". File names on Linux keep their case, so each pattern also
// matches its lower-case spelling, and "*.*" matches names without a dot too.
QStringList QtNameFilters(const std::string& filter);

}  // namespace tv::gui
