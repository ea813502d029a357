// The pictures of the map window's speed buttons: 24-pixel icons drawn for
// this program, kept here as SVG text.
#pragma once

#include <QIcon>
#include <QString>

#include "map/gui/map_actions.h"

namespace tv::gui {

// The SVG text of a speed button's picture; empty for actions without one.
QString ToolbarIconSvg(tMapAction action);
QIcon ToolbarIcon(tMapAction action);

}  // namespace tv::gui
