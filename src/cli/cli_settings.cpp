/*
 * Prints or edits the one settings record that Settings() hands out. RunSettingsCommand picks the
 * action from the first positional argument and passes the rest on. Show and Get only read the
 * record, while Set and Reset hold a SettingsLock from before their change until after the save.
 */
#include "cli/cli_settings.h"

#include <ostream>

#include "shell/settings.h"

namespace tv::cli {

const char* const kSettingsUsage =
    "Usage: tolvane-cli settings show | get NAME | set NAME=VALUE... | reset\n"
    "Shows or edits the settings file (KARTOVEX.DEF in the program folder).\n"
    "  show            every field as NAME=VALUE\n"
    "  get NAME        one field's value\n"
    "  set NAME=VALUE  checks each value against its field's range and saves;\n"
    "                  nothing is written when any value is refused; runs at\n"
    "                  the same time take turns, so every change lands\n"
    "  reset           saves the standard defaults\n"
    "Numbers are decimal, switches 0 or 1, lists comma-separated.\n"
    "A damaged settings file (cut short, empty, or holding values no version\n"
    "saves) is kept as KARTOVEX.DEF.bad and replaced by the defaults, once,\n"
    "with a warning naming it.\n";

namespace {

// Each line has the NAME=VALUE shape that Set splits.
int Show(Context& ctx) {
  for (const auto& f : SettingsFields())
    ctx.out << f.name << "=" << SettingsFieldText(Settings(), f) << "\n";
  return kExitDone;
}

// Prints bare values, one a line, in the order asked. Names are looked up as they come, so values
// before an unknown name are already printed when the command fails.
int Get(Context& ctx, const std::vector<std::string>& names) {
  if (names.empty()) {
    ctx.err << "tolvane-cli settings get: name a field (see settings show)\n";
    return kExitFailed;
  }
  for (const auto& name : names) {
    const SettingsField* f = FindSettingsField(name);
    if (!f) {
      ctx.err << "tolvane-cli settings: no field named \"" << name << "\"\n";
      return kExitFailed;
    }
    ctx.out << SettingsFieldText(Settings(), *f) << "\n";
  }
  return kExitDone;
}

int Set(Context& ctx, const std::vector<std::string>& assignments) {
  if (assignments.empty()) {
    ctx.err << "tolvane-cli settings set: give NAME=VALUE\n";
    return kExitFailed;
  }
  // Runs that change the settings take turns; each edits the file as the
  // run before it left it, so every change lands.
  SettingsLock lock;
  // Has to come after the lock: a record read earlier could lack what another run saved in the
  // meantime, and saving it would undo that change.
  LoadSettingsReadOnly();
  // All or nothing: the record is edited on a copy and saved only when every
  // value was accepted.
  ProgramSettings edited = Settings();
  for (const auto& a : assignments) {
    // Only the first '=' splits, so a value may hold more of them: "A=1=2" is field A with the
    // value "1=2".
    auto eq = a.find('=');
    if (eq == std::string::npos) {
      ctx.err << "tolvane-cli settings set: \"" << a << "\" is not NAME=VALUE\n";
      return kExitFailed;
    }
    const SettingsField* f = FindSettingsField(a.substr(0, eq));
    if (!f) {
      ctx.err << "tolvane-cli settings: no field named \"" << a.substr(0, eq) << "\"\n";
      return kExitFailed;
    }
    std::string why;
    if (!SetSettingsFieldText(edited, *f, a.substr(eq + 1), why)) {
      ctx.err << "tolvane-cli settings set: " << why << "\n";
      return kExitFailed;
    }
  }
  // SaveSettings takes no record, so the edit must be in Settings() before the call. The copy puts
  // the old values back when the file cannot be written.
  ProgramSettings before = Settings();
  Settings() = edited;
  if (!SaveSettings()) {
    Settings() = before;
    ctx.err << "tolvane-cli settings: cannot write " << SettingsFileName() << "\n";
    return kExitFailed;
  }
  return kExitDone;
}

// Shares its lock with Set, so a set in another run falls wholly before or wholly after the reset.
int Reset(Context& ctx) {
  SettingsLock lock;
  ResetSettings(true);
  if (!SaveSettings()) {
    ctx.err << "tolvane-cli settings: cannot write " << SettingsFileName() << "\n";
    return kExitFailed;
  }
  return kExitDone;
}

}  // namespace

int RunSettingsCommand(Context& ctx) {
  const auto& pos = ctx.args.Positionals();
  if (pos.empty()) {
    ctx.err << kSettingsUsage;
    return kExitFailed;
  }
  std::vector<std::string> rest(pos.begin() + 1, pos.end());
  // Like reset below, show matches only without further words. "reset X" ends in the refusal, so a
  // stray word does not wipe the settings.
  if (pos[0] == "show" && rest.empty()) return Show(ctx);
  if (pos[0] == "get") return Get(ctx, rest);
  if (pos[0] == "set") return Set(ctx, rest);
  if (pos[0] == "reset" && rest.empty()) return Reset(ctx);
  ctx.err << "tolvane-cli settings: unknown action \"" << pos[0] << "\"\n" << kSettingsUsage;
  return kExitFailed;
}

}  // namespace tv::cli
