#pragma once
// The main of a test that draws maps in another program: a QGuiApplication for the pictures, each of
// `arguments` (by the name the usage line gives it) from the command line in order, then gtest's; ctest's
// skip code 77 when nothing failed and something could not run here.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <initializer_list>
#include <utility>

namespace korvel {

inline int PictureTestMain(int argc, char** argv, std::initializer_list<std::pair<const char*, QString*>> arguments) {
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  if (argc < 1 + static_cast<int>(arguments.size())) {
    std::fprintf(stderr, "usage: %s", argv[0]);
    for (const auto& [name, value] : arguments) std::fprintf(stderr, " %s", name);
    std::fprintf(stderr, " [gtest options]\n");
    return 2;
  }
  int next = 1;
  for (const auto& [name, value] : arguments) *value = QString::fromLocal8Bit(argv[next++]);
  const int failed = RUN_ALL_TESTS();
  const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
  return failed == 0 && run.skipped_test_count() > 0 ? 77 : failed;
}

}  // namespace korvel
