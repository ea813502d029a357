/*
 * Drives the projection picker through scripted dialogs and checks the record it leaves behind.
 * Each test queues its replies in the order the picker will ask for them, installs the session,
 * calls PickMapProjection, and asks the session whether every reply was used. SetUp follows where
 * the chosen projection is put to work.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/map_projection.h"
#include "geodesy/projection_picker.h"
#include "shell/settings.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

constexpr double kDeg = 0.01745329252;

// Installs a session for one block and puts the former one back at its end, also when a failed
// ASSERT returns early. It must be declared after the session it installs, so that it is destroyed
// first.
struct Scope {
  explicit Scope(tv::SessionServices& s) : old(tv::SetSession(&s)) {}
  ~Scope() { tv::SetSession(old); }
  tv::SessionServices* old;
};

// Every selectable type chosen through the dialog gives a projection that
// sets up and maps its own centre region.
TEST(ProjectionPicker, ScriptedSessionChoosesEachType) {
  tvtest::FreshHome home;
  for (int type = 0; type < tv::kProjectionTypeCount; ++type) {
    SCOPED_TRACE(tv::ProjectionName(type));
    tv::ScriptedSession s;
    s.ExpectDialog(tv::kProjectionPickerDialog, {{"Projection", std::to_string(type)}});
    if (type == tv::kProjStatePlane)
      s.ExpectDialog("State Plane Coordinate System (Transverse Mercator, NAD83)", {{"Zone", "26929"}});
    if (!tv::ProjectionTypeSelectable(type))
      s.ExpectInfo(tv::ProjectionPickerName(type) + " cannot be chosen");
    Scope scope(s);
    tv::tMapProjection p;
    const bool ok = tv::PickMapProjection(p, true);
    EXPECT_EQ(ok, tv::ProjectionTypeSelectable(type));
    if (!ok) {
      EXPECT_EQ(p.rec.type, 0);
      EXPECT_TRUE(s.Done());
      continue;
    }
    EXPECT_EQ(p.rec.type, type);
    p.SetUp(640, 480);
    EXPECT_TRUE(s.Done()) << s.Remaining();
    ASSERT_TRUE(p.Usable()) << p.Problem();
    // 0.01 rad is about 0.57 degrees, so the point lies off the centre in both directions.
    EXPECT_TRUE(p.Forward({p.rec.phi0 + 0.01, p.rec.lambda0 + 0.01}).has_value());
    EXPECT_NEAR(p.rec.maxLat, p.rec.phi0 + M_PI / 2, 1e-12);
  }
}

TEST(ProjectionPicker, PresetsAndChangedFields) {
  tvtest::FreshHome home;
  // The settings are shared by the whole program, so the zone is saved here and put back at the
  // end.
  const auto savedZone = tv::Settings().DefaultUTMZone;
  tv::Settings().DefaultUTMZone = 18;
  tv::ScriptedSession s;
  // One queued dialog for each of the four picks below. The third gets parallels of -40 and 40 and
  // is refused with the message, the fourth is cancelled by the false, so the record must stay as
  // the second pick left it.
  s.ExpectDialog(tv::kProjectionPickerDialog, {{"Projection", "14"}})
      .ExpectDialog(tv::kProjectionPickerDialog, {{"UTM Zone", "33"}, {"Grid", "Lines"}})
      .ExpectDialog(tv::kProjectionPickerDialog,
                    {{"Projection", "18"}, {"Lower standard parallel", "-40"},
                     {"Higher standard parallel", "40"}})
      .ExpectInfo("The standard parallels lie symmetric about the equator")
      .ExpectDialog(tv::kProjectionPickerDialog, {{"Central meridian", "abc"}}, false);
  Scope scope(s);
  tv::tMapProjection p;
  ASSERT_TRUE(tv::PickMapProjection(p, false));
  // UTM zone n has its central meridian at 6n - 183 degrees: 18 gives -75, and 33 in the next pick
  // gives 15.
  EXPECT_NEAR(p.rec.lambda0, -75 * kDeg, 1e-12);  // the settings' zone 18
  EXPECT_NEAR(p.rec.nwLat, 41 * kDeg, 1e-12);
  EXPECT_NEAR(p.rec.nwLong, -77 * kDeg, 1e-12);
  ASSERT_TRUE(tv::PickMapProjection(p, true));
  EXPECT_NEAR(p.rec.lambda0, 15 * kDeg, 1e-12);
  EXPECT_EQ(p.rec.gridStyle, 2);
  EXPECT_FALSE(tv::PickMapProjection(p, true));  // refused: nothing changes
  EXPECT_EQ(p.rec.type, tv::kProjUTM);
  EXPECT_FALSE(tv::PickMapProjection(p, true));  // cancelled
  EXPECT_TRUE(s.Done()) << s.Remaining();
  tv::Settings().DefaultUTMZone = savedZone;
}

TEST(ProjectionPicker, OtherEllipsoidAsksItsThreeNumbers) {
  tvtest::FreshHome home;
  tv::ScriptedSession s;
  s.ExpectDialog(tv::kProjectionPickerDialog, {{"Projection", "7"}, {"Datum", "Other"}})
      .ExpectInput("a (equatorial radius)", "3396190")
      .ExpectInput("e (eccentricity)", "0.1")
      .ExpectInput("e2", "0.01");
  Scope scope(s);
  tv::tMapProjection p;
  ASSERT_TRUE(tv::PickMapProjection(p, false));
  p.SetUp(640, 480);
  EXPECT_TRUE(s.Done()) << s.Remaining();
  EXPECT_EQ(p.rec.a, 3396190);
  EXPECT_EQ(p.rec.e2, 0.01);
  EXPECT_TRUE(p.Usable());
}

}  // namespace
