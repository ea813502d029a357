// Test programs fill the tables of readers and writers once, before their
// first test, as the two programs do at start-up; no fixture registers
// anything itself. A suite names what its layer can register:
//   TVTEST_REGISTER_AT_START(tv::RegisterCoreReaders);
#pragma once

#include <gtest/gtest.h>

namespace tvtest {

class RegisterAtStart : public ::testing::Environment {
public:
  explicit RegisterAtStart(void (*registration)()) : registration_(registration) {}
  void SetUp() override { registration_(); }

private:
  void (*registration_)();
};

}  // namespace tvtest

// An environment that gtest runs before the first test (gtest owns it).
#define TVTEST_REGISTER_AT_START(registration)                             \
  [[maybe_unused]] static ::testing::Environment* const tvtestRegistration = \
      ::testing::AddGlobalTestEnvironment(new ::tvtest::RegisterAtStart(registration))
