/*
 * Holds one mode for the whole process. SetMouseMode stores it before asking MouseModeAnnounced,
 * so an unannounced mode still takes effect while panels and log stay as they were.
 */
#include "map/gui/mouse_mode_state.h"

#include "shell/log.h"
#include "shell/session.h"

namespace tv::gui {

namespace {
int gMouseMode = kMouseIdle;
}  // namespace

int MouseMode() { return gMouseMode; }

void SetMouseMode(int mode) {
  gMouseMode = mode;
  if (!MouseModeAnnounced(mode)) return;
  const std::string prompt = MouseModePrompt(mode);
  SetStatusPanel(0, prompt);
  SetStatusPanel(3, "");
  LogLine("Change to " + prompt);
}

void SetMouseModeQuietly(int mode) { gMouseMode = mode; }

}  // namespace tv::gui
