// Cancelling one of the "Other" ellipsoid's boxes keeps the record's axis and
// eccentricities as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geodesy/map_projection.h"
#include "support/scripted_session.h"

namespace {

using Kind = tv::ScriptedSession::Kind;

// Cancels the first, second and third box in turn. The boxes before it are answered with values
// that differ from the record, such as 6378000 against 6370000, so a value stored before all three
// are accepted would show up.
TEST(EllipsoidCancel, AnyCancelledBoxKeepsTheRecord) {
  const std::vector<std::string> boxes = {"a (equatorial radius)", "e (eccentricity)", "e2"};
  const std::vector<std::string> answers = {"6378000", "0.08", "0.0064"};
  for (std::size_t cancelled = 0; cancelled < boxes.size(); ++cancelled) {
    SCOPED_TRACE(boxes[cancelled]);
    tv::ScriptedSession s;
    for (std::size_t i = 0; i < cancelled; ++i) s.ExpectInput(boxes[i], answers[i]);
    s.ExpectEscape(Kind::Input, boxes[cancelled]);
    tv::SessionServices* old = tv::SetSession(&s);
    tv::tMapProjection p;
    p.rec.ellipsoid = tv::kEllipsoidOther;
    p.rec.a = 6370000;
    p.rec.e2 = 0.006;
    p.rec.e = 0.0774597;
    const bool taken = p.SetEllipsoid();
    // The old session returns before the checks, as the scripted one lives only for this pass of
    // the loop.
    tv::SetSession(old);
    EXPECT_FALSE(taken);
    EXPECT_TRUE(s.Done()) << s.Remaining();
    EXPECT_EQ(p.rec.a, 6370000);
    EXPECT_EQ(p.rec.e2, 0.006);
    EXPECT_EQ(p.rec.e, 0.0774597);
  }
}

}  // namespace
