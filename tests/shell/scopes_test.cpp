// The progress box and restored state follow the scope that owns them, also
// when the work in it throws.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "shell/flags.h"
#include "shell/progress_scope.h"
#include "shell/scope_exit.h"
#include "support/scripted_session.h"

namespace {

using tv::ScriptedSession;
using tv::tProgressKind;
using tv::tProgressScope;

// The first block closes its box through the destructor, the second through End().
TEST(ProgressScope, EndsAtScopeEndOrOnceAtEnd) {
  ScriptedSession s;
  tv::ScopedSession use(s);
  {
    tProgressScope scope("Thinning DEM");
    EXPECT_TRUE(s.progressVisible);
  }
  EXPECT_FALSE(s.progressVisible);
  {
    tProgressScope scope("Checking DEM");
    scope.End();
    EXPECT_FALSE(s.progressVisible);
    // A box raised after End() makes a second ending visible: if the destructor ended progress
    // again, it would hide this one.
    s.ShowProgress("shown by someone else", false);
  }
  // End() already ended this scope's box; leaving the scope ends nothing more.
  EXPECT_TRUE(s.progressVisible);
  EXPECT_EQ(s.progressCaptions, (std::vector<std::string>{"Thinning DEM", "Checking DEM", "shown by someone else"}));
}

// Unwinding destroys the scope before EXPECT_THROW catches the exception, so the box must already
// be gone when the check runs.
TEST(ProgressScope, EndsWhenTheWorkThrows) {
  ScriptedSession s;
  tv::ScopedSession use(s);
  EXPECT_THROW(
      {
        tProgressScope scope("Reading");
        throw std::runtime_error("cut short");
      },
      std::runtime_error);
  EXPECT_FALSE(s.progressVisible);
}

TEST(ProgressScope, KindsClearAbortOrShowNothing) {
  ScriptedSession s;
  tv::ScopedSession use(s);
  // The flag is raised first so that both kinds can be told apart: None must leave it set and show
  // no caption, while WithAbort must clear it on opening, or the new job would stop at once on an
  // old request.
  tv::Flags().abortRequested = true;
  { tProgressScope none("Drawing map", tProgressKind::None); }
  EXPECT_TRUE(s.progressCaptions.empty());
  EXPECT_TRUE(tv::Flags().abortRequested.load());
  { tProgressScope abortable("Drawing map", tProgressKind::WithAbort); }
  EXPECT_EQ(s.progressCaptions, std::vector<std::string>{"Drawing map"});
  EXPECT_FALSE(tv::Flags().abortRequested.load());
  EXPECT_FALSE(s.progressVisible);
}

// The guard is built after the change and holds the old value by copy and the slot by reference,
// so leaving the block writes 1 back over 2.
TEST(ScopeExit, RestoresOnReturnAndOnThrow) {
  int slot = 1;
  {
    const int previous = slot;
    slot = 2;
    tv::tScopeExit restore([&slot, previous] { slot = previous; });
    EXPECT_EQ(slot, 2);
  }
  EXPECT_EQ(slot, 1);
  // The exception has to be caught here: for an uncaught one the language does not promise that
  // destructors run.
  try {
    const int previous = slot;
    slot = 3;
    tv::tScopeExit restore([&slot, previous] { slot = previous; });
    throw std::runtime_error("dialog failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(slot, 1);
}

}  // namespace
