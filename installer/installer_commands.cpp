/*
 * Runs the installer's commands on the AutoCAD Electrical catalog, its folders and the 3D models.
 * Most go through runner_ and work on the shared state_, with view_ for the choices shown and
 * dialogs_ for messages. A changed path, version or language passes through FollowCatalogPath and
 * FollowChosenVersion, which bring the dependent folders in step before Install or Remove builds a
 * CatalogCommand from the state. Unpacking outlives the command that began it: RunModelPackage
 * leaves a job in unpackJob_, CheckUnpack closes it later, and until then Remove and a second
 * wanted download are refused.
 */
#include "installer/installer.h"

#include <utility>

#include "catalog/connection_test.h"
#include "catalog/database_operations.h"
#include "catalog/footprint_generation.h"
#include "catalog/installation.h"
#include "catalog/removal.h"
#include "downloads/manual_update.h"
#include "environment/target_selection.h"
#include "installer/news.h"
#include "platform/errors.h"
#include "platform/process_names.h"
#include "settings/product_data.h"
#include "support_files/project_template.h"

namespace torv::installer {
namespace {

// The driver is an administrator's setting of config.ini; a file that cannot
// be read leaves the default here, and the startup reports it when it reads
// the same file.
catalog::ConnectionSets MakeConnectionSets(const platform::Services& services) {
  // Keeps its default values when the read below fails, so the driver is then empty and the
  // platform's default is offered to ChooseDriver instead.
  settings::InstallerSettings configured;
  platform::IgnoringFailure([&] {
    configured = settings::ReadInstallerSettings(
        settings::IniFile(services.files, services.executableDirectory + "config.ini"));
  });
  // One ODBC environment serves both the query for installed drivers and the connection sets,
  // which share its ownership.
  const auto environment = std::make_shared<platform::odbc::Environment>();
  const std::string driver =
      catalog::ChooseDriver(configured.driver.empty() ? services.defaultDatabaseDriver : configured.driver,
                            environment->InstalledDrivers());
  return catalog::ConnectionSets(catalog::DatabaseDriver{driver, services.databases}, environment);
}

// While 7-Zip unpacks into the model folders, nothing may delete them or
// download into them.
constexpr catalog::CommandOutcome kRetryLater{.retryLater = true};

// The progress bar's maximum as the window is designed.
constexpr int kProgressDesignMaximum = 100;

constexpr char kUnpackUnderWay[] =
    "Распаковка 3D моделей ещё не завершена. Дождитесь её окончания и повторите операцию.";

}  // namespace

// The dialogs are layered: recording_ wraps the front end's, dialogs_ wraps recording_, and
// services_ is a copy that carries dialogs_, so a box raised by a called module through services_
// passes the recording too. Members are constructed in the order the class declares them, not in
// the order of this list, so keep the two in step.
Installer::Installer(const platform::Services& services, const platform::FrontEnd& view)
    : recording_(services.dialogs),
      dialogs_(recording_),
      services_(services.WithDialogs(dialogs_)),
      view_(view),
      runner_(dialogs_, view.commands),
      commandView_(view.commands, runner_),
      databases_(MakeConnectionSets(services)),
      files_(services.files) {
  // The callback holds this, so the object must stay where it was constructed.
  recording_.LogOthersWith(
      [this](const platform::MessageBox& box, platform::MessageButton answer) { LogBox(box, answer); });
}

// Reads the file anew on each call, so an edited server takes effect with the next command that
// asks for it. Unlike MakeConnectionSets, it lets a failed read reach the caller.
settings::InstallerSettings Installer::ConfiguredSettings() const {
  return settings::ReadInstallerSettings(
      settings::IniFile(services_.files, services_.executableDirectory + "config.ini"));
}

// For a change that the front end made itself: the path goes into the state and is followed, but
// it is not shown again.
void Installer::CatalogPathChanged(const std::string& path) {
  runner_.Run([this, path] {
    state_.CatalogPath = path;
    FollowCatalogPath();
  });
}

// For a path that the core found or picked. Showing it runs no change handler, so the path has to
// be followed here explicitly; an equal path returns early and causes no second opening of the
// database.
void Installer::SetCatalogPath(const std::string& path) {
  if (path == state_.CatalogPath) return;
  state_.CatalogPath = path;
  view_.choices.ShowCatalogPath(path);
  runner_.Run([this] { FollowCatalogPath(); });
}

// The setter leads back to SetCatalogPath, so a path found by the environment code is stored,
// shown and followed in one way.
environment::TargetFields Installer::TargetFieldsOfState() {
  return {.catalogPath = state_.CatalogPath,
          .setCatalogPath = [this](const std::string& path) { SetCatalogPath(path); },
          .view = view_.choices};
}

void Installer::FollowCatalogPath() {
  // The callback opens the path on the shared catalog connection set. The comparison tells whether
  // newer data is known: local 1 March against remote 5 March gives true, equal dates give false.
  environment::FollowCatalogPath(
      state_.CatalogPath, view_.choices,
      [this](const std::string& path) {
        return catalog::OpenCatalog(databases_.catalog, path, services_.dialogs);
      },
      state_.LocalUpdateDate < state_.RemoteUpdateDate, services_.dialogs);
  // The call above is handed the selectors and can move them, so they are read again only after
  // it.
  FollowChosenVersion();
}

void Installer::PickCatalog() {
  runner_.Run([this] { PickCatalogFile(dialogs_); });
}

// Takes the dialogs as a parameter so that the same steps serve a real file dialog and UseCatalog,
// which supplies the answer. The settings file pointer starts null and ends with the call.
bool Installer::PickCatalogFile(platform::Dialogs& dialogs) {
  std::unique_ptr<settings::IniFile> settingsIni;
  return environment::PickCatalogDatabase(
      {services_.files, dialogs, services_.executableDirectory, state_.UserProfileDir, state_.AcadVersion,
       settingsIni, state_.WorkingDirectory},
      TargetFieldsOfState());
}

void Installer::FollowChosenVersion() {
  const std::string version = view_.choices.ChosenVersion();
  const std::string language = view_.choices.ChosenLanguage();
  // An empty text means that no item is chosen; the folders of the last complete choice then stay
  // in force.
  if (version.empty() || language.empty()) return;
  // The pair for which the folders were last resolved. One differing half is enough to go on:
  // after 2018 with rus, 2018 with enu resolves the folders again.
  if (version == foldersVersion_ && language == foldersLanguage_) return;
  foldersVersion_ = state_.AcadVersion = version;
  foldersLanguage_ = state_.AcadLanguage = language;
  // Holds a text only when folders were not found; FoldersMissing shows it when a command needs
  // them.
  missingFolders_ = environment::FollowVersion(
      services_.files,
      environment::FindUserFolders(services_.environment, services_.knownFolders, state_.UserProfileDir),
      state_.PublicDir, view_.choices.ChosenUnits(), state_);
  // The support, library and menu paths have just been resolved for another version, so the
  // confirmed template is applied again to the new ones.
  if (!state_.TemplatePath.empty()) {
    ApplyProjectTemplate(services_.files, state_.TemplatePath, TemplateFields());
  }
}

// True means that the command must stop, and the user has already been told why. Callers answer
// with a retry outcome, since closing the program is enough to go on.
bool Installer::AutoCadRunning() {
  if (!platform::IsProcessRunning(services_.processes, "acad.exe")) return false;
  dialogs_.Error("Закройте AutoCAD Electrical и повторите операцию.");
  return true;
}

// Relies on the result of the last FollowChosenVersion and does not look at the disk again.
// Callers return a plain outcome without a retry, because waiting does not make the folders
// appear.
bool Installer::FoldersMissing() {
  if (!missingFolders_) return false;
  dialogs_.Error("Не найдены папки AutoCAD Electrical для выбранной версии: " + *missingFolders_);
  return true;
}

// Works from what the selectors show, so a caller such as UseVersion must show the new version
// first. SwitchLanguage has the same rule.
void Installer::SwitchVersion() {
  runner_.Run([this] {
    environment::SwitchVersion(services_.files, state_, TargetFieldsOfState());
    FollowChosenVersion();
  });
}

void Installer::SwitchLanguage() {
  runner_.Run([this] {
    environment::SwitchLanguage(services_.files, state_, TargetFieldsOfState());
    FollowChosenVersion();
  });
}

void Installer::ChooseTemplate() {
  runner_.Run([this] { ChooseTemplateWith(dialogs_); });
}

void Installer::ChooseTemplateWith(platform::Dialogs& dialogs) {
  ChooseProjectTemplate(services_.files, dialogs, TemplateFields(),
                        [this](const std::string& path) { view_.choices.ShowTemplatePath(path); });
}

// Shared by the choice of a template and its repeated application in FollowChosenVersion, so both
// work on the same paths.
ProjectTemplateFields Installer::TemplateFields() {
  return {.dialogFileName = templateDialogFileName_,
          .workingDirectory = state_.WorkingDirectory,
          .templatePath = state_.TemplatePath,
          .libsDir = state_.LibsDir,
          .menuFilePath = state_.MenuFilePath,
          .supportDir = state_.SupportDir};
}

void Installer::ChooseModelFolder() {
  runner_.Run([this] { ChooseModelFolderWith(dialogs_); });
}

// A cancelled dialog leaves the shown folder alone. The answer must come without a trailing
// backslash, as one is added here: UseModelFolder cuts "D:\3D\" to "D:\3D", and it is shown as
// "D:\3D\" again.
void Installer::ChooseModelFolderWith(platform::Dialogs& dialogs) {
  // The folder dialog with its defaults.
  if (const auto folder = dialogs.SelectFolder({})) view_.choices.ShowModelFolder(*folder + "\\");
}

// The checks run inside Recorded, so a refusal is logged as well. An unpacking in progress is not
// checked here, because RunModelPackage does that and only when models are wanted.
catalog::CommandOutcome Installer::Install() {
  return Recorded("Установка", true, [this]() -> catalog::CommandOutcome {
    if (AutoCadRunning()) return kRetryLater;
    if (FoldersMissing()) return {};
    return catalog::InstallCatalog(CatalogCommandOnState());
  });
}

catalog::CommandOutcome Installer::Remove() {
  return Recorded("Удаление", true, [this]() -> catalog::CommandOutcome {
    if (AutoCadRunning()) return kRetryLater;
    if (FoldersMissing()) return {};
    if (unpackJob_) {
      dialogs_.Error(kUnpackUnderWay);
      return kRetryLater;
    }
    return catalog::RemoveCatalog(CatalogCommandOnState());
  });
}

// Builds the same command as Remove, so the plan rests on the same state, but it runs outside
// runner_ and leaves no record in the log.
catalog::RemovalPlan Installer::PlanRemoval() { return catalog::PlanRemoval(CatalogCommandOnState()); }

// Made anew for each command, so it reflects the paths of that moment. The run leaves the groups
// it took in SelectedGroupCodes, where Recorded reads them back, and the last callback has to be
// called before the first write.
catalog::CatalogCommand Installer::CatalogCommandOnState() {
  return {databases_,
          files_,
          dialogs_,
          view_.choices,
          commandView_,
          {.catalogPath = state_.CatalogPath,
           .chosenGroupCodes = state_.ChosenGroupCodes,
           .menuFilePath = state_.MenuFilePath,
           .selectedGroupCodes = state_.SelectedGroupCodes,
           .supportDir = state_.SupportDir,
           .imagesDir = state_.ImagesDir,
           .libsDir = state_.LibsDir,
           .userProfileDir = state_.UserProfileDir,
           .acadVersion = state_.AcadVersion,
           .acadRelease = state_.AcadRelease},
          [this] { return PickCatalogDatabase(); },
          [this] { RunModelPackage(); },
          [this](const std::vector<std::string>& files) { BackUpBeforeWriting(files); }};
}

// Called from within a running command, so this Run is nested in the outer one; picked stays false
// unless the picker reports a choice.
bool Installer::PickCatalogDatabase() {
  bool picked = false;
  runner_.Run([this, &picked] { picked = PickCatalogFile(dialogs_); });
  return picked;
}

catalog::CommandOutcome Installer::GenerateFootprints() {
  return Recorded("Заполнение таблицы габаритных чертежей", false, [this]() -> catalog::CommandOutcome {
    // The count is reported in the outcome, so it must start at zero for this run.
    dialogs_.ResetErrorCount();
    const bool finished = catalog::GenerateFootprintTable(
        databases_,
        {.catalogPath = state_.CatalogPath,
         .userProfileDir = state_.UserProfileDir,
         .acadVersion = state_.AcadVersion,
         .executableDirectory = services_.executableDirectory,
         .beforeFirstWrite = [this](const std::vector<std::string>& files) { BackUpBeforeWriting(files); }},
        services_.files, services_.locale, dialogs_, commandView_);
    return {finished, dialogs_.ErrorCount()};
  });
}

void Installer::TestConnection() {
  runner_.Run([this] {
    catalog::RunConnectionTest(databases_, state_.CatalogPath, services_.dialogs, services_.files,
                               services_.executableDirectory);
  });
}

// Carries services_ and so the recorded dialogs. CheckUnpack passes an empty server, which spares
// reading config.ini on every tick.
downloads::ModelPackageContext Installer::ModelPackageServices(std::string downloadServer) const {
  return {.files = services_.files,
          .disks = services_.disks,
          .processes = services_.processes,
          .shell = services_.shell,
          .locale = services_.locale,
          .dialogs = services_.dialogs,
          .network = services_.network,
          .executableDirectory = services_.executableDirectory,
          .downloadServer = std::move(downloadServer)};
}

// The download as a command of its own; an installation reaches RunModelPackage through its
// callback instead, inside the run that Recorded started.
downloads::ModelPackageReport Installer::DownloadModels() {
  downloads::ModelPackageReport report;
  runner_.Run([this, &report] { report = RunModelPackage(); }, HandlerRunner::Kind::kLong);
  return report;
}

downloads::ModelPackageReport Installer::RunModelPackage() {
  if (unpackJob_ && view_.choices.ModelsWanted()) {
    services_.dialogs.Error(kUnpackUnderWay);
    return {};
  }
  commandView_.NameProgressStep("Загрузка 3D моделей", 0);
  downloads::ModelPackageReport report = downloads::RunModelPackage(
      ModelPackageServices(ConfiguredSettings().server), view_.choices, commandView_);
  // Replaced only when a new unpacking began. A call without wanted models can pass the check
  // above while an earlier job is still pending, and that job must not be lost.
  if (report.unpack) unpackJob_ = report.unpack;
  // The step set the bar's maximum to the archive's megabytes; below half a
  // megabyte that is 0, which a window may draw as a busy bar for good.
  commandView_.SetProgressMaximum(kProgressDesignMaximum);
  commandView_.SetProgressPosition(0);
  return report;
}

void Installer::CheckUnpack() {
  runner_.Run(
      [this] {
        // The timer is stopped here, on the first tick that finds no job, and not at the moment
        // the job ends.
        if (!unpackJob_) {
          view_.commands.StopUnpackTimer();
          return;
        }
        // Done with the job once 7-Zip has ended, however the questions end;
        // the install log then keeps the question, its answer and the outcome.
        const downloads::UnpackJob job = *std::exchange(unpackJob_, std::nullopt);
        CommandRecord record{.command = "Распаковка 3D моделей", .started = services_.clock.Now()};
        recording_.RecordInto(&record.messages);
        bool waiting = false;
        try {
          waiting = downloads::UnpackTick(ModelPackageServices({}), commandView_, job);
        } catch (...) {
          // The record is local to this call, so the recording must let go of it on the failing
          // path too. The job is not put back then.
          recording_.RecordInto(nullptr);
          throw;
        }
        recording_.RecordInto(nullptr);
        // Still unpacking: the job returns for the next tick and the record is dropped, so sixty
        // ticks of waiting add nothing to the log and the final one adds a single record.
        if (waiting) {
          unpackJob_ = job;
        } else {
          AppendToLog(record);
        }
      },
      HandlerRunner::Kind::kWatcher);
}

void Installer::OpenManualUpdate() {
  runner_.Run([this] { downloads::OpenManualUpdate(services_.shell, ConfiguredSettings().server); });
}

void Installer::OpenDatabaseNotes() {
  runner_.Run([this] { environment::OpenDatabaseNotes(services_.shell, services_.executableDirectory); });
}

// The news is informative only: without the product data (an unreadable or
// damaged file included) the lines that name the products are left out.
std::vector<std::string> Installer::News() const {
  std::vector<std::string> productLines;
  // Only damaged or unreadable product data is absorbed; another failure reaches the caller, as no
  // runner_ stands in between.
  try {
    productLines = settings::LoadProductData(services_.files).newsProductLines;
  } catch (const settings::ProductDataError&) {
  }
  return NewsLines(productLines);
}

}  // namespace torv::installer
