// torv-installer with the 3D models: it downloads them from the FTP service,
// waits for 7-Zip's unpack, answers the archive question and reports the
// marker check before it exits.
#include "tests/console/program_fixture.h"
#include "tests/downloads/ftp_server.h"
#include "tests/downloads/model_archive.h"

namespace torv::console {
namespace {

using namespace fixture;

const std::string kModels = "C:\\Users\\Public\\Documents\\Autodesk\\Inventor Electrical Library 2019\\";
// The marker of a complete unpack and its size, as data\product.json names them.
const std::string kMarker = "CB/ТОРВ/ВА-ТОРВ-250.ipt";
constexpr std::size_t kMarkerSize = 1843712;

class ConsoleModelsTest : public ConsoleProgramTest {
 protected:
  void Prepare(const Workstation& machine) override {
    machine.InstallSevenZip();
    // The download server's host is the FTP service's address, where port 9
    // is closed; its FTP service is on 2121.
    machine.WriteConfigIni("[Download]\r\nServer=" + ftp_.Address() + ":9\r\n");
    environment_["TORV_FREE_SPACE"] = "C=99999999999";
  }
  void PublishArchive(std::size_t markerSize) {
    downloads::testing::WriteModelArchive(
        ftp_.Root() / "autocad" / "3D.7z",
        {{kMarker, std::string(markerSize, 'M')}, {"MS/ТОРВ/КМ-ТОРВ-25.ipt", "x"}});
  }

  downloads::testing::FtpServer ftp_;
};

TEST_F(ConsoleModelsTest, WaitsForTheUnpackAndReportsTheMarkerCheck) {
  PublishArchive(kMarkerSize);

  const Result complete = Run({"install", "CB", "--models", "--delete-archive", "--unpack-timeout", "60"});

  EXPECT_EQ(complete.status, 0) << complete.errors;
  const auto question =
      std::find(complete.out.begin(), complete.out.end(), "Вопрос: Удалить загруженный архив с 3д моделями?");
  ASSERT_NE(question, complete.out.end());
  EXPECT_EQ(*(question + 1), "  Ответ: Да (--delete-archive)");
  EXPECT_EQ(*(question + 2), "Сообщение: Распаковка завершена успешно!");
  EXPECT_EQ(*(question + 3), "Проверка распаковки: файл-маркер 3D моделей на месте, распаковка полная.");
  EXPECT_EQ(machine_.ReadFile(kModels + "CB\\ТОРВ\\ВА-ТОРВ-250.ipt").size(), kMarkerSize);
  EXPECT_FALSE(machine_.Exists(kModels + "3D.7z"));
  // The question, its answer and the outcome reach the install log too.
  const std::string log = machine_.ReadFile(kLocalData + "install.log");
  EXPECT_NE(log.find("Вопрос: Удалить загруженный архив с 3д моделями?\r\n  Ответ: Да\r\n"
                     "Сообщение: Распаковка завершена успешно!\r\n"),
            std::string::npos)
      << log;

  PublishArchive(1000);
  const Result incomplete = Run({"install", "CB", "--models", "--unpack-timeout", "60"});

  EXPECT_EQ(incomplete.status, 1);
  EXPECT_TRUE(Printed(incomplete, "  Ответ: Отмена"));
  EXPECT_TRUE(
      Printed(incomplete,
              "Проверка распаковки: файл-маркер 3D моделей не найден или неполон, распаковка не завершена."));
  EXPECT_TRUE(machine_.Exists(kModels + "3D.7z"));
}

}  // namespace
}  // namespace torv::console
