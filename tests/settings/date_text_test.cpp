#include "settings/date_text.h"

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/posix/posix_locale.h"

namespace torv::settings {
namespace {

// The tests run with LC_ALL=ru_RU.UTF-8.
TEST(DateTextTest, RussianShortDate) {
  const platform::posix::PosixLocale locale;
  EXPECT_EQ(FormatDateText(locale, {2024, 3, 5}), "05.03.2024");
}

}  // namespace
}  // namespace torv::settings
