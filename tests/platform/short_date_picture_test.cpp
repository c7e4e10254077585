/*
 * Runs tables of pictures through ShortDatePicture and compares formatted text, parsed dates and
 * refusals. Every case builds its own object, so no state passes between cases. Formatting yields
 * text, parsing yields an optional date that is empty on a bad text, and a picture that cannot be
 * supported throws from the constructor.
 */
#include "platform/short_date_picture.h"

#include <gtest/gtest.h>

#include "platform/errors.h"

namespace torv::platform {
namespace {

struct FormatCase {
  const char* picture;
  Date date;
  const char* text;
};

TEST(ShortDatePictureTest, FormatsThePicturesOfCommonLocales) {
  // The letter count sets the width: for 2009 a single y gives 9, for 2005 yy gives 05, and yyyyy
  // still gives four digits. Quoted text is copied, and two quotes inside it stand for one: 'd'''d
  // on the 29th becomes d'29.
  const FormatCase cases[] = {
      {"dd.MM.yyyy", {1999, 9, 9}, "09.09.1999"}, {"M/d/yyyy", {2018, 10, 5}, "10/5/2018"},
      {"d/M/yy", {2005, 3, 7}, "7/3/05"},         {"yyyy-MM-dd", {2017, 1, 22}, "2017-01-22"},
      {"d.M.y", {2009, 12, 31}, "31.12.9"},       {"dd.MM.yyyy' г.'", {2018, 6, 19}, "19.06.2018 г."},
      {"'d'''d", {2020, 2, 29}, "d'29"},          {"yyyyy/MM/dd", {2018, 10, 25}, "2018/10/25"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShortDatePicture(c.picture).Format(c.date), c.text) << c.picture;
  }
}

struct ParseCase {
  const char* picture;
  const char* text;
  std::optional<Date> date;
};

TEST(ShortDatePictureTest, ParsesOnlyTextsThatFollowThePicture) {
  // Parsing is looser than formatting in digit counts: dd takes 9, and yyyy takes 18 as 2018.
  // Two-digit years split between 29, read as 2029, and 30, read as 1930.
  const ParseCase cases[] = {
      {"dd.MM.yyyy", "09.09.1999", Date{1999, 9, 9}},
      {"dd.MM.yyyy", "9.9.1999", Date{1999, 9, 9}},
      {"dd.MM.yyyy", "25.10.18", Date{2018, 10, 25}},
      {"M/d/yyyy", "10/25/2018", Date{2018, 10, 25}},
      {"d/M/yy", "1/2/29", Date{2029, 2, 1}},
      {"d/M/yy", "1/2/30", Date{1930, 2, 1}},
      {"d/M/yy", "1/2/2003", Date{2003, 2, 1}},
      {"dd.MM.yyyy' г.'", "19.06.2018 г.", Date{2018, 6, 19}},
      {"dd.MM.yyyy", "29.02.2020", Date{2020, 2, 29}},
      // Separator of another locale, stray text, wrong digit counts.
      {"dd.MM.yyyy", "09/09/1999", std::nullopt},
      {"M/d/yyyy", "09.09.1999", std::nullopt},
      {"dd.MM.yyyy", "09.09.1999x", std::nullopt},
      {"dd.MM.yyyy", " 09.09.1999", std::nullopt},
      {"dd.MM.yyyy", "009.09.1999", std::nullopt},
      {"dd.MM.yyyy", "09.09.199", std::nullopt},
      {"dd.MM.yyyy", "09.09.19999", std::nullopt},
      {"dd.MM.yyyy", "", std::nullopt},
      // No such day.
      {"dd.MM.yyyy", "29.02.2019", std::nullopt},
      {"dd.MM.yyyy", "29.02.1900", std::nullopt},
      {"dd.MM.yyyy", "31.04.2018", std::nullopt},
      {"dd.MM.yyyy", "00.01.2018", std::nullopt},
      {"dd.MM.yyyy", "01.13.2018", std::nullopt},
      {"dd.MM.yyyy", "01.01.0000", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShortDatePicture(c.picture).Parse(c.text), c.date) << c.picture << " " << c.text;
  }
}

TEST(ShortDatePictureTest, RefusesNamesAndEras) {
  for (const char* picture : {"dddd, MMMM d, yyyy", "dd-MMM-yy", "gg yyyy.MM.dd"}) {
    try {
      ShortDatePicture{picture};
      // Reached only when the constructor did not throw; the loop then goes on to the other
      // pictures.
      ADD_FAILURE() << picture;
    } catch (const PlatformError& error) {
      EXPECT_EQ(std::string(error.what()), std::string("Формат краткой даты не поддерживается: ") + picture);
    }
  }
}

}  // namespace
}  // namespace torv::platform
