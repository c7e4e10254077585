#include "app/form1.h"

#include <QCoreApplication>
#include <QStringList>
#include <exception>

#include "app/combo_text.h"
#include "app/product_groups.h"
#include "app/window_texts.h"
#include "catalog/connection_test.h"
#include "catalog/database_operations.h"
#include "catalog/footprint_generation.h"
#include "catalog/installation.h"
#include "catalog/removal.h"
#include "downloads/manual_update.h"
#include "environment/target_selection.h"
#include "platform/errors.h"
#include "settings/installer_settings.h"
#include "settings/product_data.h"
#include "support_files/project_template.h"

// The pictures live in the static library's resources, which the linker
// keeps only when something names them.
static void LoadPictures() { Q_INIT_RESOURCE(resources); }

namespace torv::app {

namespace {

// Tahoma as designed; where it is missing, a face that has Cyrillic letters.
QFont Tahoma(int pixelSize) {
  QFont font;
  font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
  font.setPixelSize(pixelSize);
  return font;
}

template <typename Widget>
Widget* Place(Widget* widget, const QString& name, int left, int top, int width, int height) {
  widget->setObjectName(name);
  widget->setGeometry(left, top, width, height);
  return widget;
}

QLabel* MakeLabel(QWidget* page, const QString& name, const QString& text, int left, int top, int width) {
  auto* label = Place(new QLabel(text, page), name, left, top, width, 24);
  label->setFont(Tahoma(16));
  return label;
}

TBCButton* MakeButton(QWidget* page, const QString& name, const QString& text, TBCButton::Scheme scheme,
                      int left, int top, int width, int height) {
  auto* button = new TBCButton(name, text, scheme, page);
  button->setGeometry(left, top, width, height);
  return button;
}

TEdit* MakeEdit(QWidget* page, const QString& name, int left, int top, int width, int height) {
  auto* edit = new TEdit(name, page);
  edit->setGeometry(left, top, width, height);
  return edit;
}

QString Joined(const std::vector<std::string>& lines) {
  QStringList list;
  for (const std::string& line : lines) list << QString::fromStdString(line);
  return list.join(QLatin1Char('\n'));
}

// A drop is accepted only from another list box.
bool DropAccepted(QObject* source, QObject* target) {
  auto* from = qobject_cast<TListBox*>(source);
  auto* to = qobject_cast<TListBox*>(target);
  return from != nullptr && to != nullptr && from->objectName() != to->objectName();
}

void Move(void (*move)(ListItems&, ListItems&), TListBox* source, TListBox* target) {
  ListItems from = source->Items();
  ListItems to = target->Items();
  move(from, to);
  source->SetItems(from);
  target->SetItems(to);
}

constexpr int kClientWidth = 682;
constexpr int kClientHeight = 688;

}  // namespace

TForm1::TForm1(platform::Services& services, QWidget* parent) : QMainWindow(parent), services_(services) {
  LoadPictures();
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("ТОРВ AutoCAD Installer"));
  setWindowIcon(QIcon(QStringLiteral(":/torv/icon.png")));
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAutoFillBackground(true);

  MainMenu1 = menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  MenuItem1 = MainMenu1->addMenu(QStringLiteral("Главное меню"));
  MenuItem1->setObjectName(QStringLiteral("MenuItem1"));
  MenuItem2 = MenuItem1->addAction(QStringLiteral("Заполнить таблицу габаритных чертежей"));
  MenuItem2->setObjectName(QStringLiteral("MenuItem2"));
  MenuItem3 = MenuItem1->addAction(QStringLiteral("Тест подключения к базе"));
  MenuItem3->setObjectName(QStringLiteral("MenuItem3"));

  auto* client = new QWidget(this);
  setCentralWidget(client);

  Image1 = Place(new QLabel(client), QStringLiteral("Image1"), kClientWidth - 10 - 142, 10, 142, 44);
  // The picture is 145 pixels wide; the box shows its left 142 as designed.
  Image1->setPixmap(QPixmap(QStringLiteral(":/torv/logo.png")));
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  // The page control ends where the progress bar and the status bar begin.
  PageControl1 = Place(new QTabWidget(client), QStringLiteral("PageControl1"), 0,
                       kClientHeight - 23 - 16 - 611, kClientWidth, 611);
  // The logo sits in the free part of the tab row.
  Image1->raise();
  CreatePage1();
  CreatePage2();
  CreatePage3();
  PageControl1->setCurrentIndex(0);

  ProgressBar1 = Place(new QProgressBar(client), QStringLiteral("ProgressBar1"), 0, kClientHeight - 23 - 16,
                       kClientWidth, 16);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);
  StatusBar1 = new TStatusBar(QStringLiteral("StatusBar1"), client);
  StatusBar1->setGeometry(0, kClientHeight - 23, kClientWidth, 23);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(1000);

  // The designed outer size, 682 x 708, is the window without its system
  // frame: the 20-pixel menu bar above a 682 x 688 client area. A Qt window's
  // size likewise leaves out the frame and takes in the menu bar, so the
  // client area is fixed at 682 x 688 and the window at that plus the menu
  // bar as this style draws it. Minimum and maximum are equal: the window
  // can be neither resized nor maximised, and it offers no maximise button.
  client->setFixedSize(kClientWidth, kClientHeight);
  setFixedSize(kClientWidth, kClientHeight + MainMenu1->sizeHint().height());
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  move(822, 307);

  ConnectHandlers();
  CreateDatabases();
  RunHandler("FormCreate", [this] { FormCreate(); });
}

void TForm1::CreatePage1() {
  TabSheet1 = new QWidget;
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  PageControl1->addTab(TabSheet1, QStringLiteral("Управление базой данных"));
  QWidget* page = TabSheet1;

  // Version and language rows on the left, labels right-aligned to the selectors.
  Label2 = MakeLabel(page, QStringLiteral("Label2"), QStringLiteral("Версия программы:"), 8, 12, 170);
  ComboBox1 = Place(new QComboBox(page), QStringLiteral("ComboBox1"), 193, 12, 90, 24);
  ComboBox1->addItems(
      {QStringLiteral("2019"), QStringLiteral("2018"), QStringLiteral("2017"), QStringLiteral("2016")});
  ComboBox1->setCurrentIndex(-1);
  ComboBox3 = Place(new QComboBox(page), QStringLiteral("ComboBox3"), 290, 12, 60, 24);
  ComboBox3->setVisible(false);
  Label3 = MakeLabel(page, QStringLiteral("Label3"), QStringLiteral("Язык программы:"), 8, 51, 170);
  ComboBox2 = Place(new QComboBox(page), QStringLiteral("ComboBox2"), 193, 51, 90, 24);
  ComboBox2->addItems({QStringLiteral("rus"), QStringLiteral("enu")});
  ComboBox2->setCurrentIndex(-1);
  for (QLabel* label : {Label2, Label3}) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  for (QComboBox* combo : {ComboBox1, ComboBox2, ComboBox3}) combo->setFont(Tahoma(16));

  // The template path at the top right.
  Label4 = MakeLabel(page, QStringLiteral("Label4"), QStringLiteral("Выберите файл шаблона проекта:"), 372,
                     12, 294);
  Edit1 = MakeEdit(page, QStringLiteral("Edit1"), 372, 40, 250, 24);
  Edit1->setReadOnly(true);
  BCButton8 = MakeButton(page, QStringLiteral("BCButton8"), QStringLiteral("..."), TBCButton::Scheme::Orange,
                         626, 40, 40, 24);

  // The two lists with the arrows between them.
  ListBox1 = new TListBox(QStringLiteral("ListBox1"), page);
  ListBox1->setGeometry(8, 90, 289, 325);
  ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  for (const ProductGroup& group : ProductGroupTable()) {
    ListBox1->addItem(QString::fromStdString(group.caption));
  }
  ListBox1->selectionModel()->setCurrentIndex(ListBox1->model()->index(0, 0), QItemSelectionModel::NoUpdate);
  ListBox2 = new TListBox(QStringLiteral("ListBox2"), page);
  ListBox2->setGeometry(378, 90, 288, 325);
  ListBox2->setSelectionMode(QAbstractItemView::SingleSelection);
  const QString arrows[] = {QStringLiteral(">"), QStringLiteral(">>"), QStringLiteral("<"),
                            QStringLiteral("<<")};
  TBCButton** arrowButtons[] = {&BCButton4, &BCButton5, &BCButton6, &BCButton7};
  for (int i = 0; i < 4; ++i) {
    *arrowButtons[i] = MakeButton(page, QStringLiteral("BCButton%1").arg(4 + i), arrows[i],
                                  TBCButton::Scheme::Orange, 317, 150 + 50 * i, 40, 25);
  }

  // Catalog path, unpack folder, check box and the action buttons.
  Label5 = MakeLabel(page, QStringLiteral("Label5"), QStringLiteral("Путь к базе изделий:"), 8, 420, 400);
  Edit2 = MakeEdit(page, QStringLiteral("Edit2"), 8, 444, 612, 24);
  Edit2->setReadOnly(true);
  BCButton9 = MakeButton(page, QStringLiteral("BCButton9"), QStringLiteral("..."), TBCButton::Scheme::Orange,
                         626, 444, 40, 24);
  Label6 = MakeLabel(page, QStringLiteral("Label6"), QStringLiteral("Путь для распаковки 3D моделей:"), 8,
                     470, 400);
  Edit4 = MakeEdit(page, QStringLiteral("Edit4"), 8, 494, 612, 24);
  BCButton10 = MakeButton(page, QStringLiteral("BCButton10"), QStringLiteral("..."),
                          TBCButton::Scheme::Orange, 626, 494, 40, 24);
  BCButton10->setCursor(Qt::ArrowCursor);
  CheckBox1 = Place(new QCheckBox(QStringLiteral("скачать 3D модели для Autodesk Inventor (~2.5 гб)"), page),
                    QStringLiteral("CheckBox1"), 8, 522, 380, 22);
  QPalette highlighted = CheckBox1->palette();
  highlighted.setColor(QPalette::Window, highlighted.color(QPalette::Highlight));
  CheckBox1->setPalette(highlighted);
  CheckBox1->setAutoFillBackground(true);
  for (QWidget* widget : std::initializer_list<QWidget*>{ListBox1, ListBox2, Edit2, Edit4, CheckBox1}) {
    widget->setFont(Tahoma(13));
  }

  BCButton2 = MakeButton(page, QStringLiteral("BCButton2"), QStringLiteral("Установить базу"),
                         TBCButton::Scheme::Blue, 8, 550, 150, 28);
  BCButton3 = MakeButton(page, QStringLiteral("BCButton3"), QStringLiteral("Очистить"),
                         TBCButton::Scheme::Blue, 166, 550, 150, 28);
  BCButton1 = MakeButton(page, QStringLiteral("BCButton1"), QStringLiteral("Ручное обновление"),
                         TBCButton::Scheme::Blue, 166, 550, 150, 28);
  BCButton1->setVisible(false);
  BCButton11 =
      MakeButton(page, QStringLiteral("BCButton11"), QStringLiteral("Комментарии по работе с БД ТОРВ"),
                 TBCButton::Scheme::Orange, 406, 550, 260, 28);
}

void TForm1::CreatePage2() {
  TabSheet2 = new QWidget;
  TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
  PageControl1->addTab(TabSheet2, QStringLiteral("Новости обновлений"));
  Memo1 = Place(new QPlainTextEdit(TabSheet2), QStringLiteral("Memo1"), 0, 0, 674, 440);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setPlainText(Joined(NewsLines(NewsProductLines())));
  Edit3 = MakeEdit(TabSheet2, QStringLiteral("Edit3"), 0, 440, 674, 143);
  Edit3->setText(QStringLiteral("Edit3"));
}

void TForm1::CreatePage3() {
  TabSheet3 = new QWidget;
  TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
  PageControl1->addTab(TabSheet3, QStringLiteral("Инструкция"));
  Memo2 = Place(new QPlainTextEdit(TabSheet3), QStringLiteral("Memo2"), 0, 0, 674, 583);
  Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo2->setPlainText(Joined(InstructionLines()));
}

// The news is informative only: without the product data (an unreadable or
// damaged file included) the lines that name the products are left out.
std::vector<std::string> TForm1::NewsProductLines() const {
  if (services_.files == nullptr) return {};
  try {
    return settings::LoadProductData(*services_.files).newsProductLines;
  } catch (const settings::ProductDataError&) {
    return {};
  }
}

template <typename Sender, typename Signal>
void TForm1::Bind(Sender* sender, Signal signal, const char* name, void (TForm1::*handler)()) {
  connect(sender, signal, this,
          [this, name, handler] { RunHandler(name, [this, handler] { (this->*handler)(); }); });
}

void TForm1::ConnectHandlers() {
  const std::pair<TBCButton*, std::pair<const char*, void (TForm1::*)()>> clicks[] = {
      {BCButton1, {"BCButton1Click", &TForm1::BCButton1Click}},
      {BCButton2, {"BCButton2Click", &TForm1::BCButton2Click}},
      {BCButton3, {"BCButton3Click", &TForm1::BCButton3Click}},
      {BCButton4, {"BCButton4Click", &TForm1::BCButton4Click}},
      {BCButton5, {"BCButton5Click", &TForm1::BCButton5Click}},
      {BCButton6, {"BCButton6Click", &TForm1::BCButton6Click}},
      {BCButton7, {"BCButton7Click", &TForm1::BCButton7Click}},
      {BCButton8, {"BCButton8Click", &TForm1::BCButton8Click}},
      {BCButton9, {"BCButton9Click", &TForm1::BCButton9Click}},
      {BCButton10, {"BCButton10Click", &TForm1::BCButton10Click}},
      {BCButton11, {"BCButton11Click", &TForm1::BCButton11Click}},
  };
  for (const auto& [button, handler] : clicks) {
    Bind(button, &QAbstractButton::clicked, handler.first, handler.second);
  }
  Bind(Edit2, &QLineEdit::textChanged, "Edit2Change", &TForm1::Edit2Change);
  Bind(Edit2, &TEdit::clicked, "Edit2Click", &TForm1::Edit2Click);
  // User choices only: text set by code runs no handler.
  Bind(ComboBox1, &QComboBox::activated, "ComboBox1Change", &TForm1::ComboBox1Change);
  Bind(ComboBox2, &QComboBox::activated, "ComboBox2Change", &TForm1::ComboBox2Change);
  Bind(Memo1, &QPlainTextEdit::textChanged, "Memo1Change", &TForm1::Memo1Change);
  Bind(MenuItem2, &QAction::triggered, "MenuItem2Click", &TForm1::MenuItem2Click);
  Bind(MenuItem3, &QAction::triggered, "MenuItem3Click", &TForm1::MenuItem3Click);
  Bind(Timer1, &QTimer::timeout, "Timer1Timer", &TForm1::Timer1Timer);

  ListBox1->OnMouseDown = [this] { RunHandler("ListBox1MouseDown", [this] { ListBox1MouseDown(); }); };
  const std::pair<TListBox*, std::pair<void (TForm1::*)(QObject*, bool&), const char*>> overs[] = {
      {ListBox1, {&TForm1::ListBox1DragOver, "ListBox1DragOver"}},
      {ListBox2, {&TForm1::ListBox2DragOver, "ListBox2DragOver"}},
  };
  for (const auto& [list, handler] : overs) {
    list->OnDragOver = [this, handler](QObject* source) {
      bool accept = false;
      RunHandler(handler.second, [&] { (this->*handler.first)(source, accept); });
      return accept;
    };
  }
  const std::pair<TListBox*, std::pair<void (TForm1::*)(QObject*, const QPoint&), const char*>> drops[] = {
      {ListBox1, {&TForm1::ListBox1DragDrop, "ListBox1DragDrop"}},
      {ListBox2, {&TForm1::ListBox2DragDrop, "ListBox2DragDrop"}},
  };
  for (const auto& [list, handler] : drops) {
    list->OnDragDrop = [this, handler](QObject* source, const QPoint& point) {
      RunHandler(handler.second, [&] { (this->*handler.first)(source, point); });
    };
  }
}

void TForm1::RunHandler(const char* name, const std::function<void()>& handler) {
  if (handlerDepth_ > 0) {
    // Called by code of a running handler: its caller sees what it throws.
    ++handlerDepth_;
    struct Leave {
      int& depth;
      ~Leave() { --depth; }
    } leave{handlerDepth_};
    if (HandlerTrace) HandlerTrace(name);
    handler();
    return;
  }
  handlerDepth_ = 1;
  try {
    if (HandlerTrace) HandlerTrace(name);
    handler();
  } catch (const std::exception& error) {
    handlerDepth_ = 0;
    services_.dialogs->Error(error.what());
  }
  handlerDepth_ = 0;
}

void TForm1::ProcessMessages() {
  const int depth = handlerDepth_;
  handlerDepth_ = 0;
  QCoreApplication::processEvents();
  handlerDepth_ = depth;
}

void TForm1::BCButton4Click() { Move(MoveSelected, ListBox1, ListBox2); }
void TForm1::BCButton5Click() { Move(MoveAll, ListBox1, ListBox2); }
void TForm1::BCButton6Click() { Move(MoveSelected, ListBox2, ListBox1); }
void TForm1::BCButton7Click() { Move(MoveAll, ListBox2, ListBox1); }

void TForm1::ListBox1DragOver(QObject* Source, bool& Accept) { Accept = DropAccepted(Source, ListBox1); }
void TForm1::ListBox2DragOver(QObject* Source, bool& Accept) { Accept = DropAccepted(Source, ListBox2); }
void TForm1::ListBox1DragDrop(QObject* Source, const QPoint& point) { DropOn(ListBox1, Source, point); }
void TForm1::ListBox2DragDrop(QObject* Source, const QPoint& point) { DropOn(ListBox2, Source, point); }

void TForm1::DropOn(TListBox* target, QObject* source, const QPoint& point) {
  if (!DropAccepted(source, target)) return;
  auto* from = static_cast<TListBox*>(source);
  const int row = target->ItemAtPoint(point);
  ListItems sourceItems = from->Items();
  ListItems targetItems = target->Items();
  DropSelected(sourceItems, targetItems,
               row < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(row)));
  from->SetItems(sourceItems);
  target->SetItems(targetItems);
}

// The driver is an administrator's setting of config.ini; a file that cannot
// be read leaves the default here, and the startup reports it when it reads
// the same file.
void TForm1::CreateDatabases() {
  settings::InstallerSettings configured;
  platform::IgnoringFailure([&] { configured = ConfiguredSettings(); });
  const auto environment = std::make_shared<platform::odbc::Environment>();
  const std::string driver =
      catalog::ChooseDriver(configured.driver.empty() ? services_.defaultDatabaseDriver : configured.driver,
                            environment->InstalledDrivers());
  Databases = std::make_unique<catalog::ConnectionSets>(
      catalog::DatabaseDriver{driver, services_.databasePath}, environment);
}

std::string TForm1::Edit2Text() const { return Edit2->text().toStdString(); }
void TForm1::SetEdit2Text(const std::string& text) { Edit2->setText(QString::fromStdString(text)); }
void TForm1::SetEdit4Text(const std::string& text) { Edit4->setText(QString::fromStdString(text)); }
std::string TForm1::ComboBox1Text() const { return ComboBox1->currentText().toStdString(); }
void TForm1::SetComboBox1Text(const std::string& text) {
  SetComboText(ComboBox1, QString::fromStdString(text));
}
std::string TForm1::ComboBox2Text() const { return ComboBox2->currentText().toStdString(); }
void TForm1::SetComboBox2Text(const std::string& text) {
  SetComboText(ComboBox2, QString::fromStdString(text));
}
std::string TForm1::ComboBox3Text() const { return ComboBox3->currentText().toStdString(); }

void TForm1::SetMaximum(int maximum) { ProgressBar1->setMaximum(maximum); }
void TForm1::SetPosition(int position) { ProgressBar1->setValue(position); }
void TForm1::ProcessPendingEvents() { ProcessMessages(); }

void TForm1::Edit2Change() {
  environment::FollowCatalogPath(
      Edit2Text(), *this,
      [this](const std::string& path) {
        return catalog::OpenCatalog(Databases->catalog, path, *services_.dialogs);
      },
      State.LocalUpdateDate < State.RemoteUpdateDate, *services_.dialogs);
}

void TForm1::BCButton9Click() {
  environment::PickCatalogDatabase(
      {*services_.files, *services_.dialogs, services_.executableDirectory, State.UserProfileDir,
       State.AcadVersion, State.SettingsIni, State.WorkingDirectory},
      *this);
}

void TForm1::ComboBox1Change() { environment::SwitchVersion(*services_.files, State, *this); }
void TForm1::ComboBox2Change() { environment::SwitchLanguage(*services_.files, State, *this); }

void TForm1::BCButton11Click() {
  environment::OpenDatabaseNotes(*services_.shell, services_.executableDirectory);
}

void TForm1::BCButton8Click() {
  ChooseProjectTemplate(*services_.files, *services_.dialogs,
                        {openDialog1FileName_, State.WorkingDirectory, State.TemplatePath, State.LibsDir,
                         State.MenuFilePath, State.SupportDir},
                        [this](const std::string& path) { Edit1->setText(QString::fromStdString(path)); });
}

void TForm1::MenuItem2Click() {
  catalog::GenerateFootprintTable(
      *Databases, {Edit2Text(), State.UserProfileDir, State.AcadVersion, services_.executableDirectory},
      *services_.files, *services_.locale, *services_.dialogs, *this);
}

void TForm1::MenuItem3Click() {
  catalog::RunConnectionTest(*Databases, Edit2Text(), *services_.dialogs, *services_.files,
                             services_.executableDirectory);
}

void TForm1::BCButton1Click() { downloads::OpenManualUpdate(*services_.shell, ConfiguredSettings().server); }

// Read at each use, so that an administrator's change applies without a restart.
settings::InstallerSettings TForm1::ConfiguredSettings() const {
  return settings::ReadInstallerSettings(
      settings::IniFile(*services_.files, services_.executableDirectory + "config.ini"));
}

void TForm1::BCButton2Click() { RunCatalogCommand(catalog::InstallCatalog); }
void TForm1::BCButton3Click() { RunCatalogCommand(catalog::RemoveCatalog); }

void TForm1::RunCatalogCommand(void (*command)(const catalog::CatalogCommand&)) {
  if (catalogCommandRunning_) return;
  catalogCommandRunning_ = true;
  struct Done {
    bool& running;
    ~Done() { running = false; }
  } done{catalogCommandRunning_};
  command(CatalogCommandOnWindow());
}

catalog::CatalogCommand TForm1::CatalogCommandOnWindow() {
  return {*Databases,
          *services_.files,
          *services_.dialogs,
          *this,
          *this,
          {State.MenuFilePath, State.SelectedGroupCodes, State.SupportDir, State.ImagesDir, State.LibsDir,
           State.UserProfileDir, State.AcadVersion, State.AcadRelease}};
}

std::string TForm1::Edit1Text() const { return Edit1->text().toStdString(); }
std::string TForm1::Edit4Text() const { return Edit4->text().toStdString(); }

std::vector<std::string> TForm1::ListBox2Items() const {
  std::vector<std::string> items;
  for (int row = 0; row < ListBox2->count(); ++row)
    items.push_back(ListBox2->item(row)->text().toStdString());
  return items;
}

std::optional<std::string> TForm1::ExecuteOpenDialog3() { return services_.dialogs->OpenFile(OpenDialog3); }

void TForm1::SetStatusPanelText(int panel, const std::string& text) {
  StatusBar1->SetPanelText(panel, QString::fromStdString(text));
}

// The "..." button's own handler, run from inside the running command.
void TForm1::PickCatalogDatabase() {
  RunHandler("BCButton9Click", [this] { BCButton9Click(); });
}

// Bound, and doing nothing by design.
void TForm1::Edit2Click() {}
void TForm1::ListBox1MouseDown() {}
void TForm1::Memo1Change() {}
void TForm1::ODBCConnection1AfterConnect() {}
void TForm1::ODBCConnection3AfterConnect() {}

}  // namespace torv::app
