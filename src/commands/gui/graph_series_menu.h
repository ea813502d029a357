// "Graph of series file" on the Import menu: a series of values, as text
// (one value or one "x y" pair a line) or as the program's own 16-byte
// records, shown in a graph window, from which its power spectrum is one
// command away.
#pragma once

#include <string>

namespace tv::gui {

class Twmdem;

void ConnectGraphSeriesCommand(Twmdem& window);
// Shows the series in `path` in a graph window of the main window's area;
// false (after a message) when the file holds no series.
bool GraphSeriesFile(Twmdem& window, const std::string& path);

}  // namespace tv::gui
