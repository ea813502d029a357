/*
 * Turns an action into its name, using the macro list that also generates the enumerators, so
 * indexes and names agree.
 */
#include "map/gui/map_actions.h"

namespace tv::gui {

const char* MapActionName(tMapAction action) {
  static const char* const kNames[] = {
#define TV_MAP_ACTION_NAME(name) #name,
      TV_MAP_ACTIONS(TV_MAP_ACTION_NAME)
#undef TV_MAP_ACTION_NAME
  };
  const int i = int(action);
  return i >= 0 && i < kMapActionCount ? kNames[i] : "";
}

}  // namespace tv::gui
