#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <string>

#include "app/bc_button.h"
#include "app/edit.h"
#include "app/installer_state.h"
#include "app/list_box.h"
#include "app/status_bar.h"
#include "catalog/catalog_command_steps.h"
#include "catalog/catalog_command_view.h"
#include "catalog/connection_set.h"
#include "downloads/model_package.h"
#include "environment/target_controls.h"
#include "platform/dialogs.h"
#include "platform/services.h"
#include "settings/installer_settings.h"
#include "support_files/progress_view.h"

namespace torv::app {

// The installer's one window. The components keep their designer names (also
// their Qt object names); every event runs the handler named after component
// and event through RunHandler, the general error report.
class TForm1 : public QMainWindow,
               private environment::TargetControls,
               private ProgressView,
               private catalog::CatalogCommandView,
               private downloads::ModelPackageView {
  Q_OBJECT

 public:
  // The services are not owned and must outlive the window. Runs FormCreate.
  explicit TForm1(platform::Services& services, QWidget* parent = nullptr);

  // Runs one handler. An exception that escapes it ends it there; when no
  // other handler called it, the exception is shown as an error box with its
  // message and the window stays open. Inside another handler (a text set by
  // code runs the field's change handler at once) it goes on to that caller.
  void RunHandler(const char* name, const std::function<void()>& handler);
  // Lets the window handle its waiting events in the middle of a long
  // handler; handlers run from there are reported as if run from the loop.
  void ProcessMessages();
  // The startup asked the application to end (an update was started); the
  // window is then not to be shown for use.
  bool TerminateRequested() const { return terminateRequested_; }

  // Called with a handler's name as each handler starts, inside its error
  // report; lets tests watch and disturb the handlers.
  std::function<void(const std::string& name)> HandlerTrace;

  InstallerState State;
  // The three database sets: install (ODBCConnection1 with SQLTransaction1
  // and SQLQuery1), catalog (ODBCConnection2...) and footprint
  // (ODBCConnection3...). They live as long as the window.
  std::unique_ptr<catalog::ConnectionSets> Databases;

  // The menu file dialog as "description|pattern" pairs; OpenDialog1 and
  // OpenDialog2 are asked by the template choice and the database picker.
  const platform::FileDialogRequest OpenDialog3{"Файл меню AutoCad Electrical|*.dat", {}, {}};

  // Components.
  QMenuBar* MainMenu1;
  QMenu* MenuItem1;
  QAction* MenuItem2;
  QAction* MenuItem3;
  QLabel* Image1;
  QTabWidget* PageControl1;
  QWidget* TabSheet1;
  QWidget* TabSheet2;
  QWidget* TabSheet3;
  QLabel* Label2;
  QComboBox* ComboBox1;
  QComboBox* ComboBox3;
  QLabel* Label3;
  QComboBox* ComboBox2;
  QLabel* Label4;
  TEdit* Edit1;
  TBCButton* BCButton8;
  TListBox* ListBox1;
  TBCButton* BCButton4;
  TBCButton* BCButton5;
  TBCButton* BCButton6;
  TBCButton* BCButton7;
  TListBox* ListBox2;
  QLabel* Label5;
  TEdit* Edit2;
  TBCButton* BCButton9;
  QLabel* Label6;
  TEdit* Edit4;
  TBCButton* BCButton10;
  QCheckBox* CheckBox1;
  TBCButton* BCButton1;
  TBCButton* BCButton2;
  TBCButton* BCButton3;
  TBCButton* BCButton11;
  QPlainTextEdit* Memo1;
  TEdit* Edit3;
  QPlainTextEdit* Memo2;
  QProgressBar* ProgressBar1;
  TStatusBar* StatusBar1;
  QTimer* Timer1;

  // Handlers.
  void FormCreate();
  void BCButton1Click();
  void BCButton2Click();
  void BCButton3Click();
  void BCButton4Click();
  void BCButton5Click();
  void BCButton6Click();
  void BCButton7Click();
  void BCButton8Click();
  void BCButton9Click();
  void BCButton10Click();
  void BCButton11Click();
  void Edit2Change();
  void Edit2Click();
  void ComboBox1Change();
  void ComboBox2Change();
  void ListBox1MouseDown();
  void ListBox1DragOver(QObject* Source, bool& Accept);
  void ListBox2DragOver(QObject* Source, bool& Accept);
  // 'point' in the list's viewport.
  void ListBox1DragDrop(QObject* Source, const QPoint& point);
  void ListBox2DragDrop(QObject* Source, const QPoint& point);
  void Memo1Change();
  void MenuItem2Click();
  void MenuItem3Click();
  void Timer1Timer();
  void ODBCConnection1AfterConnect();
  void ODBCConnection3AfterConnect();

 private:
  // Drives the 3D step, which the installation reaches only at its end.
  friend class ModelPackageWindowTest;

  // What the 3D step and Timer1 need from outside; 'downloadServer' only
  // matters to the step.
  downloads::ModelPackageContext ModelPackageServices(std::string downloadServer = {}) const;

  void CreatePage1();
  void CreatePage2();
  void CreatePage3();
  void ConnectHandlers();
  // Runs a parameterless handler on each signal.
  template <typename Sender, typename Signal>
  void Bind(Sender* sender, Signal signal, const char* name, void (TForm1::*handler)());
  void DropOn(TListBox* target, QObject* source, const QPoint& point);
  std::vector<std::string> NewsProductLines() const;
  void CreateDatabases();
  // The installer's own settings of config.ini beside the executable.
  settings::InstallerSettings ConfiguredSettings() const;

  // The controls as discovery and target selection see them.
  std::string Edit2Text() const override;
  void SetEdit2Text(const std::string& text) override;
  void SetEdit4Text(const std::string& text) override;
  std::string ComboBox1Text() const override;
  void SetComboBox1Text(const std::string& text) override;
  std::string ComboBox2Text() const override;
  void SetComboBox2Text(const std::string& text) override;
  std::string ComboBox3Text() const override;

  // The window as the installation and the removal see it.
  catalog::CatalogCommand CatalogCommandOnWindow();
  // Runs the installation or the removal unless one of them is running: the
  // window handles clicks in their loops, and two of them on the same
  // connections would work through each other's tables.
  void RunCatalogCommand(void (*command)(const catalog::CatalogCommand&));
  std::string Edit1Text() const override;
  std::string Edit4Text() const override;
  std::vector<std::string> ListBox2Items() const override;
  std::optional<std::string> ExecuteOpenDialog3() override;
  void SetStatusPanelText(int panel, const std::string& text) override;
  void PickCatalogDatabase() override;
  // The 3D model step of the installation (form_model_package.cpp).
  void RunModelPackageStep() override;

  // ProgressBar1 as the long commands move it.
  void SetMaximum(int maximum) override;
  void SetPosition(int position) override;
  void ProcessPendingEvents() override;

  // CheckBox1, StatusBar1's widths and Timer1 as the 3D step sees them; the
  // overrides above serve it for Edit4, ProgressBar1 and the panel texts.
  bool ModelsWanted() const override;
  void SetPanelWidth(int panel, int width) override;
  void EnableUnpackTimer(bool enabled) override;

  platform::Services& services_;
  bool terminateRequested_ = false;
  // OpenDialog1's file name, remembered across runs and cancels.
  std::string openDialog1FileName_;
  int handlerDepth_ = 0;
  bool catalogCommandRunning_ = false;
};

}  // namespace torv::app
