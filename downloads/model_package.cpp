#include "downloads/model_package.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <thread>

#include "downloads/output_file.h"
#include "downloads/server_address.h"
#include "platform/text_encoding.h"
#include "settings/product_data.h"

namespace torv::downloads {
namespace {

using platform::MessageButton;
using platform::MessageKind;

constexpr char kFtpPort[] = "2121";
constexpr char kFtpDirectory[] = "autocad";
constexpr char kArchiveName[] = "3D.7z";
constexpr char kScriptName[] = "unpack.cmd";
constexpr char kSevenZip[] = "7zG.exe";
constexpr char kMarkerFolder[] = "CB\\ТОРВ\\";
constexpr double kMegabyte = 1024.0 * 1024.0;
// Bytes gathered before they go to the archive file.
constexpr std::size_t kWriteBuffer = 1 << 20;
// The longest the window goes without showing the progress and handling
// its events during a transfer.
constexpr std::chrono::milliseconds kProgressInterval{50};

constexpr char kNoFolder[] = "Не задан путь для установки 3D моделей";
constexpr char kNoSpace[] =
    "Недостаточно места на диске для установки 3D моделей! Необходимо 4,73 Гб свободного пространства.";
constexpr char kUnsafeFolder[] =
    "Путь для распаковки 3D моделей не может содержать кавычки, знак %, перевод строки и символы вне "
    "кодировки Windows-1251: \r\n\r\n";
constexpr char kDeleteArchive[] = "Удалить загруженный архив с 3д моделями?";
constexpr char kUnpacked[] = "Распаковка завершена успешно!";

int Rounded(double value) { return static_cast<int>(std::nearbyint(value)); }

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

char LowerLatin(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsLatinIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerLatin(a[i]) != LowerLatin(b[i])) return false;
  }
  return true;
}

std::string_view FileNamePart(std::string_view path) {
  const auto slash = path.find_last_of("\\/");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

void Download(ModelTransfer& transfer, const ModelPackageContext& context, ModelPackageView& view,
              const std::string& folder) {
  // Released however the step ends: its connections close with it.
  const auto client = context.network.NewFtpClient(ServerHost(context.downloadServer), kFtpPort, context.ftp);
  if (!client->Login()) return;
  client->ChangeDirectory(kFtpDirectory);
  transfer.remoteSize = client->FileSize(kArchiveName);
  const double total = static_cast<double>(transfer.remoteSize) / 1024 / 1024;
  view.SetMaximum(Rounded(total));
  const int widths[] = {60, 45, 95, 50};
  for (int panel = 1; panel <= 4; ++panel) view.SetPanelWidth(panel, widths[panel - 1]);
  view.SetStatusPanelText(1, "Скачано:");
  view.SetStatusPanelText(3, " из " + MegabytesText(total, context.locale.DecimalSeparator()) + " Мб");
  client->SetBinaryMode(true);
  OutputFile archive(context.files, folder + kArchiveName, kWriteBuffer);
  platform::FtpReceivers receivers;
  receivers.data = [&archive](std::string_view bytes) { archive.Append(bytes); };
  receivers.readCount = [&](std::size_t count) { SockGetCallBack(transfer, context.locale, view, count); };
  client->Retrieve(kArchiveName, receivers);
  archive.Flush();
  client->ChangeToParentDirectory();
}

}  // namespace

std::string MegabytesText(double megabytes, const std::string& decimalSeparator) {
  const long long hundredths = std::llrint(megabytes * 100);
  const unsigned long long magnitude = hundredths < 0 ? 0ULL - static_cast<unsigned long long>(hundredths)
                                                      : static_cast<unsigned long long>(hundredths);
  char digits[32];
  const auto whole = std::to_chars(digits, digits + sizeof digits, magnitude / 100);
  std::string text = (hundredths < 0 ? "-" : "") + std::string(digits, whole.ptr);
  unsigned fraction = static_cast<unsigned>(magnitude % 100);
  if (fraction == 0) return text;
  text += decimalSeparator;
  text += static_cast<char>('0' + fraction / 10);
  if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
  return text;
}

std::string UnpackScript(const std::string& archivePath, const std::string& targetFolder) {
  return platform::Utf8ToWindows1251("chcp 1251\r\ncd 7z\r\n7zG.exe x -r \"" + archivePath + "\" -o\"" +
                                     targetFolder + "\" -y\r\n");
}

bool SafeInScript(const std::string& text) {
  if (text.find_first_of("\"%\r\n") != std::string::npos) return false;
  try {
    platform::Utf8ToWindows1251(text);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool IsProcessRunning(const platform::ProcessList& processes, std::string_view name) {
  bool found = false;
  for (const auto& executable : processes.ExecutableNames()) {
    if (EqualsLatinIgnoreCase(FileNamePart(executable), name) || EqualsLatinIgnoreCase(executable, name)) {
      found = true;
    }
  }
  return found;
}

void SockGetCallBack(ModelTransfer& transfer, const platform::Locale& locale, ModelPackageView& view,
                     std::size_t bytesRead) {
  transfer.receivedBytes += static_cast<double>(bytesRead);
  const double megabytes = transfer.receivedBytes / 1024 / 1024;
  const int position = Rounded(megabytes);
  const auto now = std::chrono::steady_clock::now();
  if (transfer.shown) {
    const int step = std::max(1, Rounded(static_cast<double>(transfer.remoteSize) / 1024 / 1024) / 100);
    const bool complete =
        transfer.remoteSize >= 0 && transfer.receivedBytes >= static_cast<double>(transfer.remoteSize);
    if (position - transfer.shown->position < step && now - transfer.shown->at < kProgressInterval &&
        !complete) {
      return;
    }
  }
  transfer.shown = ModelTransfer::Shown{position, now};
  view.SetPosition(position);
  view.SetStatusPanelText(2, MegabytesText(megabytes, locale.DecimalSeparator()));
  view.ProcessPendingEvents();
}

ModelPackageReport RunModelPackage(const ModelPackageContext& context, ModelPackageView& view) {
  ModelPackageReport report;
  if (!view.ModelsWanted()) return report;
  const std::string folder = view.Edit4Text();
  if (folder.empty()) {
    context.dialogs.Show({MessageKind::Confirmation, kNoFolder, {MessageButton::Yes}});
    return report;
  }
  const auto free = [&context](const char* root) { return context.disks.FreeBytes(root); };
  // Case-sensitive, as the drives are named in the folder text.
  if (free("C:\\") < FreeSpaceThreshold && Contains(folder, "C:\\")) context.dialogs.Error(kNoSpace);
  if (free("D:\\") < FreeSpaceThreshold && Contains(folder, "D:\\")) context.dialogs.Error(kNoSpace);
  const bool onC = free("C:\\") > FreeSpaceThreshold && Contains(folder, "C:\\");
  const bool onD = free("D:\\") > FreeSpaceThreshold && Contains(folder, "D:\\");
  if (!onC && !onD) return report;
  // The folder goes into the unpack script between quotes: a quote, a
  // variable or a line break there would run something else.
  if (!SafeInScript(folder + kArchiveName)) {
    context.dialogs.Error(kUnsafeFolder + folder);
    return report;
  }

  view.SetPosition(0);
  Download(report.transfer, context, view, folder);
  view.SetPosition(0);
  for (const int panel : {1, 3, 2}) view.SetStatusPanelText(panel, "");

  const UnpackJob job{folder + kArchiveName, folder};
  const std::string script = context.executableDirectory + kScriptName;
  context.files.WriteFileAtomic(script, UnpackScript(job.archivePath, job.folder));
  context.shell.Open(script, "", "");
  std::this_thread::sleep_for(context.startDelay);
  view.EnableUnpackTimer(true);
  report.unpack = job;
  return report;
}

bool Timer1Timer(const ModelPackageContext& context, ModelPackageView& view, const UnpackJob& job) {
  if (IsProcessRunning(context.processes, kSevenZip)) return true;
  view.EnableUnpackTimer(false);
  const std::string script = context.executableDirectory + kScriptName;
  if (context.files.FileExists(script)) context.files.DeleteFile(script);
  const auto answer = context.dialogs.Show(
      {MessageKind::Information, kDeleteArchive, {MessageButton::Yes, MessageButton::Cancel}});
  if (answer == MessageButton::Yes && context.files.FileExists(job.archivePath)) {
    context.files.DeleteFile(job.archivePath);
  }
  settings::ProductData product;
  try {
    product = settings::LoadProductData(context.files);
  } catch (const settings::ProductDataError& error) {
    context.dialogs.Error(error.what());
    return false;
  }
  const std::string marker = job.folder + kMarkerFolder + product.modelMarkerFile;
  if (context.files.FileSize(marker) == product.modelMarkerSize) {
    context.dialogs.Show({MessageKind::Confirmation, kUnpacked, {MessageButton::Yes}});
  }
  return false;
}

}  // namespace torv::downloads
