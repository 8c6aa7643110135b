/*
 * Pins the exact text that the number formatters give, across rounding, sign and width.
 */
#include "platform/format.h"

#include <gtest/gtest.h>

namespace budaya {
namespace {

TEST(Format, TwoDigitsRoundsHalfUpAndPadsToTwo) {
  // The sign adds to the two digits, so -1.6 gives "-02", while -0.4 rounds to a zero without one.
  const struct {
    double value;
    const char* text;
  } cases[] = {{0, "00"},     {0.49, "00"}, {0.5, "01"},  {5.4, "05"},  {9.5, "10"},
               {59.49, "59"}, {59.5, "60"}, {125, "125"}, {-0.4, "00"}, {-1.6, "-02"}};
  for (const auto& c : cases) EXPECT_EQ(twoDigits(c.value), c.text) << c.value;
}

TEST(Format, DecimalIsPlain) {
  EXPECT_EQ(decimal(0), "0");
  EXPECT_EQ(decimal(-12), "-12");
  EXPECT_EQ(decimal(1234567), "1234567");
}

}  // namespace
}  // namespace budaya
