/*
 * Feeds manifest texts to ParseUpdateManifest and checks both outcomes: a filled manifest whose
 * date, file list and Find lookup are read back, or a ManifestError whose text gives the cause.
 * The first test covers the variations the parser accepts, the second walks a table of texts it
 * must reject.
 */
#include "downloads/update_manifest.h"

#include <gtest/gtest.h>

namespace torv::downloads {
namespace {

const std::string kHash(64, 'a');

TEST(UpdateManifest, DateAndFilesAsTheMakersToolWritesThem) {
  // One text mixes CRLF and LF endings, an empty line, a size of 0 and a name with blanks. The
  // first hash goes in as 64 capital letters and must come out equal to kHash, so hex digits are
  // lowered.
  const auto manifest =
      ParseUpdateManifest("date=2024-03-15\r\n7 " + std::string(64, 'A') + " TORV_AE_install.7z\r\n\r\n0 " +
                          kHash + " 7z/7z dll with blanks.dll\n");

  EXPECT_EQ(manifest.date, (platform::Date{2024, 3, 15}));
  ASSERT_EQ(manifest.files.size(), 2u);
  EXPECT_EQ(manifest.files[0].size, 7);
  EXPECT_EQ(manifest.files[0].sha256, kHash);
  ASSERT_NE(manifest.Find("7z/7z dll with blanks.dll"), nullptr);
  EXPECT_EQ(manifest.Find("7z/7z dll with blanks.dll")->size, 0);
  EXPECT_EQ(manifest.Find("7z/7zG.exe"), nullptr);
}

TEST(UpdateManifest, AnythingElseIsAnErrorNamingTheLine) {
  struct Case {
    std::string text;
    // Near misses: 2024-02-30 has the right shape but is no calendar day, substr(1) leaves 63 hash
    // digits, and the 20-digit size exceeds even an unsigned 64-bit integer.
    std::string message;
  } cases[] = {
      {"", "манифест пуст"},
      {"date=15.03.2024\n", "строка 1 не называет дату выпуска в виде date=ГГГГ-ММ-ДД: «date=15.03.2024»"},
      {"date=2024-02-30\n", "строка 1 не называет дату выпуска в виде date=ГГГГ-ММ-ДД: «date=2024-02-30»"},
      {"7 " + kHash + " a.7z\n",
       "строка 1 не называет дату выпуска в виде date=ГГГГ-ММ-ДД: «7 " + kHash + " a.7z»"},
      {"date=2024-03-15\n7 " + kHash.substr(1) + " a.7z\n",
       "строка 2 не имеет вида «<размер> <SHA-256> <имя>»: «7 " + kHash.substr(1) + " a.7z»"},
      {"date=2024-03-15\n-7 " + kHash + " a.7z\n",
       "строка 2 не имеет вида «<размер> <SHA-256> <имя>»: «-7 " + kHash + " a.7z»"},
      {"date=2024-03-15\n99999999999999999999 " + kHash + " a.7z\n",
       "строка 2 не имеет вида «<размер> <SHA-256> <имя>»: «99999999999999999999 " + kHash + " a.7z»"},
      {"date=2024-03-15\n7 " + kHash + "\n",
       "строка 2 не имеет вида «<размер> <SHA-256> <имя>»: «7 " + kHash + "»"},
      {"date=2024-03-15\n7 " + kHash + " a.7z\n8 " + kHash + " a.7z\n",
       "файл «a.7z» назван дважды, второй раз в строке 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseUpdateManifest(c.text);
      // Reached when nothing was thrown; it records the failure and lets the remaining cases run.
      ADD_FAILURE() << "no error";
    } catch (const ManifestError& error) {
      EXPECT_EQ(error.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace torv::downloads
