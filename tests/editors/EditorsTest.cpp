#include "TestDialogs.h"
#include "TestSupport.h"

#include "AdvEd/MskCommreEd/UCommreEditFrame.h"
#include "AdvEd/MskHabitEd/UBrokerSelectForm.h"
#include "AdvEd/MskHabitEd/UBrokersFrame.h"
#include "AdvEd/MskHabitEd/UMskHabitEditFrame.h"
#include "AdvEd/MskHabitEd/UMskHabitRentEditFrame.h"
#include "AdvEd/MskHabitEd/USpbHabitEditFrame.h"
#include "AdvEd/Photo/UPhotoSelectionFrame.h"
#include "AdvEd/common/UAdvEditForm.h"
#include "AdvEd/common/UAdvUtils.h"
#include "common/GoogleMap/UGoogleMapFrame.h"
#include "common/photo/UPhotoUtils.h"

#include "datalayer/UDataLayerFactory.h"
#include "datalayer/UDataLayerWrap.h"
#include "datalayer/USqlite.h"
#include "grid/UDataLayerGrid.h"
#include "log/ULog.h"
#include "ui/UXMLDepot.h"
#include "utils/UFileUtils.h"
#include "vantrel/UVantrelFactory.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

const QString kAgentsLayer = QStringLiteral("MyBaseDataModule.brokers");

// The shipped stylesheets by their aliases, the advert settings and the photo page of the process.
class TEditorsEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    VantrelFactory()->RegisterFileAliases(
        TXmlDocument::Load(BuiltDefinitionDir() + QStringLiteral("vym.xml")).DocumentElement());
    Folder.Write(QStringLiteral("setup.xml"), "<setup/>");
    GetAdvSetup(
        TXmlDocument::Load(
            Folder.Write(QStringLiteral("page.xml"),
                         "<page><setup><mount src='setup.xml'/></setup><brokers-frame><mount src='" +
                             (BuiltDefinitionDir() + QStringLiteral("brokers/brokers-frame.xml")).toUtf8() +
                             "'/></brokers-frame></page>"))
            .DocumentElement());
    Folder.Write(QStringLiteral("photo.xml"),
                 QStringLiteral("<photo><store-path>Store</store-path>"
                                "<selection-html>%1photo/PhotoSelection.html</selection-html></photo>")
                     .arg(BuiltDefinitionDir())
                     .toUtf8());
    Photo = TXmlDocument::Load(
        Folder.Write(QStringLiteral("vym.xml"), "<vym><photo><mount src='photo.xml'/></photo></vym>"));
    PhotoSetup(Photo.DocumentElement());
  }
  TTempFolder Folder;
  TXmlDocument Photo;
};
const auto* const kEnvironment = testing::AddGlobalTestEnvironment(new TEditorsEnvironment);

// The fields the shipped table of the user's base declares; the rental table adds its own.
QString AdvertFields(bool rent, const char* table = "msk_habit") {
  const TXmlDocument def = TXmlDocument::Load(BuiltDefinitionDir() + QStringLiteral("MyBase/MyBaseDef.xml"));
  QString fields =
      def.AsNode().SelectSingleNode(QStringLiteral("//%1//fields").arg(QLatin1String(table))).Xml();
  if (rent)
    fields.replace(
        QStringLiteral("</fields>"),
        QStringLiteral("<field name='fltfnt_id' type='int'/><field name='commission_agency' type='int'/>"
                       "<field name='commission_client' type='int'/></fields>"));
  return fields;
}

using TCreate = TBaseEditFrame* (*)(IDataLayer*, int&, TPageDesc*, TDataLayerGrid*);

// A family's CreateInstance as the rows hold it.
template <auto Create>
TBaseEditFrame* As(IDataLayer* agents, int& recId, TPageDesc* pageDesc, TDataLayerGrid* grid) {
  return Create(agents, recId, pageDesc, grid);
}

// One row of the editors: how the page makes it, for which kind, and what class comes out. A further
// editor is a row here.
struct TEditorRow {
  const char* Name;
  TCreate Create;
  TAdvKind Kind;
  const char* Class;
  bool Rent;
  // The table of the user's base, and the page's operation (1 sale, 2 let) and area kind.
  const char* Table = "msk_habit";
  int Operation = 0;
  int AreaKind = 0;
};

const TEditorRow kRows[] = {
    {"MskCityFlat", &As<&TMskHabitEditFrame::CreateInstance>, TAdvKind::CityFlat, "TMskHabitEditFrame",
     false},
    {"MskRegionRoom", &As<&TMskHabitEditFrame::CreateInstance>, TAdvKind::RegionRoom,
     "TMskHabitEditRoomFrame", false},
    {"SpbCityRoom", &As<&TSpbHabitEditFrame::CreateInstance>, TAdvKind::CityRoom, "TSpbHabitEditRoomFrame",
     false},
    {"SpbRegionFlat", &As<&TSpbHabitEditFrame::CreateInstance>, TAdvKind::RegionFlat, "TSpbHabitEditFrame",
     false},
    {"RentCityFlat", &As<&TMskHabitRentEditFrame::CreateInstance>, TAdvKind::CityFlat,
     "TMskHabitRentEditFrame", true},
    {"RentRegionRoom", &As<&TMskHabitRentEditFrame::CreateInstance>, TAdvKind::RegionRoom,
     "TMskHabitRentEditRoomFrame", true},
    // Commercial property: sale and let, city and region, both cities (rows 6 to 9).
    {"MskCommreCitySale", &As<&TCommreEditFrame::CreateInstance>, TAdvKind::None, "TCommreEditFrame", false,
     "msk-commre-ed", 1, 0},
    {"MskCommreRegionLet", &As<&TCommreEditFrame::CreateInstance>, TAdvKind::None, "TCommreEditFrame", false,
     "msk-commre-ed", 2, 1},
    {"SpbCommreCityLet", &As<&TSpbCommreEditFrame::CreateInstance>, TAdvKind::None, "TSpbCommreEditFrame",
     false, "spb-commre-ed", 2, 0},
    {"SpbCommreRegionSale", &As<&TSpbCommreEditFrame::CreateInstance>, TAdvKind::None, "TSpbCommreEditFrame",
     false, "spb-commre-ed", 1, 1},
};

// What a person types into each kind of field; combo boxes take an item.
const std::map<QString, QString> kTyped = {
    {QStringLiteral("tlrmqtEdit"), QStringLiteral("3")},
    {QStringLiteral("slrmqtEdit"), QStringLiteral("1")},
    {QStringLiteral("bldflrEdit"), QStringLiteral("5")},
    {QStringLiteral("bldhtEdit"), QStringLiteral("9")},
    {QStringLiteral("sqtlEdit"), QStringLiteral("54.5")},
    {QStringLiteral("sqlfEdit"), QStringLiteral("32")},
    {QStringLiteral("sqktEdit"), QStringLiteral("8.5")},
    {QStringLiteral("prcEdit"), QStringLiteral("12000")},
    {QStringLiteral("bldaddrEdit"), QStringLiteral("12к1")},
    {QStringLiteral("sqdlEdit"), QStringLiteral("20+12")},
    {QStringLiteral("cmEdit"), QStringLiteral("тихий двор")},
    {QStringLiteral("strComboBox"), QStringLiteral("ул. Лесная")},
    {QStringLiteral("commission_agencyEdit"), QStringLiteral("50")},
    {QStringLiteral("commission_clientEdit"), QStringLiteral("3")},
    {QStringLiteral("ePhones"), QStringLiteral("8-495-123-4567")},
    {QStringLiteral("BldAddrEdit"), QStringLiteral("12к1")},
    {QStringLiteral("StrEdit"), QStringLiteral("ул. Лесная")},
    {QStringLiteral("MinSqEdit"), QStringLiteral("100")},
    {QStringLiteral("MaxSqEdit"), QStringLiteral("250.5")},
    {QStringLiteral("CmEdit"), QStringLiteral("тихий двор")},
    {QStringLiteral("PrcEdit"), QStringLiteral("1234.567")},
};

// Typing, key by key, Russian letters too: the test library sends Latin keys only.
void Type(QWidget* w, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, c.unicode() < 128 ? QChar(c).toUpper().unicode() : 0, Qt::NoModifier,
                    QString(c));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &release);
  }
}

class TTestPage : public IAdvEditPage {
 public:
  QWidget* PageWidget() override { return &Widget; }
  void NotifyBaseChanged() override { ++Changes; }
  QWidget Widget;
  int Changes = 0;
};

class Editors : public testing::Test {
 protected:
  // Without: a field the table lacks.
  void Open(const TEditorRow& row, const QString& records = QString(), const QString& without = QString()) {
    Row = &row;
    const QString table =
        Folder.Write(QStringLiteral("brokers/brokers-table.xml"),
                     FileToBytes(BuiltDefinitionDir() + QStringLiteral("brokers/brokers-table.xml")));
    Agents = CreateDataLayer(
        TXmlDocument::Load(table).DocumentElement().FirstChildElement(QStringLiteral("data-layer")));
    DataLayerFactory().RegisterLayer(kAgentsLayer, Agents.Get(), false);
    Wrap = std::make_unique<TDataLayerWrap>();
    Wrap->SetInitXml(
        QStringLiteral("<data-layer class='DL.DataLayer'><table class='DL.XMLTable'>%1<records>%2</records>"
                       "</table></data-layer>")
            .arg(AdvertFields(row.Rent, row.Table)
                     .remove(QRegularExpression(QStringLiteral("<field name=\"%1\"[^>]*/>").arg(without))),
                 records));
    Wrap->SetActive(true);
    Grid = std::make_unique<TDataLayerGrid>();
    Grid->SetContent(Wrap.get());
    Grid->SetViewXML(QStringLiteral(
        "<data-layer class='DL.DataLayer'><table class='DL.XMLTable'><fields><field name='order'/>"
        "<field name='fieldname'/><field name='caption'/></fields><records>"
        "<record order='0' fieldname='cm' caption='Примечание'/></records></table></data-layer>"));
    Desc.Kind = int(row.Kind);
    Desc.Operation = row.Operation;
    Desc.AreaKind = row.AreaKind;
    Desc.Title = QStringLiteral("Квартиры");
  }
  IDataLayer* Layer() const { return Wrap->DataLayer(); }
  // The flat editors' controls; null for the other families.
  TMskHabitEditFrame* Flat() const { return qobject_cast<TMskHabitEditFrame*>(Frame.get()); }
  // The page refreshes its list after the dialog; so does the test before it counts.
  int Count() const {
    Layer()->Refresh();
    return Layer()->RecordCount();
  }

  // The page's way: the frame for the record, the dialog around it, shown.
  void Edit(int recId) {
    Form.reset();
    Frame.reset();
    int id = recId;
    Frame.reset(Row->Create(Agents.Get(), id, &Desc, Grid.get()));
    Form = std::make_unique<TAdvEditForm>(&Page, Frame.get(), &Desc, Grid.get());
    Form->show();
    QApplication::processEvents();
  }
  // The dialog opened on its record without an error.
  void ExpectLoaded() {
    EXPECT_FALSE(Form->PanelError->isVisibleTo(Form.get())) << Log.join(u'\n').toStdString();
  }
  template <class T = QWidget>
  T* Control(const QString& name) {
    return Frame->findChild<T*>(name);
  }
  // Every visible bound control, filled as a person would.
  void FillAll() {
    QStringList names = Frame->Depot->BoundControls();
    names << QStringLiteral("ePhones");
    for (const QString& name : names) {
      QWidget* w = Control(name);
      ASSERT_TRUE(w) << name.toStdString();
      // What the page fixes is shown, not chosen.
      if (!w->isVisibleTo(Frame.get()) || !w->isEnabled()) continue;
      if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        ASSERT_TRUE(kTyped.count(name)) << name.toStdString();
        edit->clear();
        edit->setFocus();
        Type(edit, kTyped.at(name));
        Expected[name] = kTyped.at(name);
      } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        ASSERT_GT(combo->count(), 0) << name.toStdString();
        // Roubles keep the price of every editor inside its bounds.
        const int index = name.compare(u"prcunitComboBox", Qt::CaseInsensitive) == 0 ? 0 : combo->count() - 1;
        if (combo->isEditable()) {
          combo->lineEdit()->clear();
          Type(combo->lineEdit(), combo->itemText(index));
        } else {
          combo->setCurrentIndex(index);
        }
        Expected[name] = combo->itemText(index);
      }
    }
    Frame->memoUserMemo->setPlainText(QStringLiteral("своя заметка"));
  }
  QString Shown(const QString& name) {
    QWidget* w = Control(name);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
    return QStringLiteral("?");
  }
  QString Field(int recId, const char* field) {
    return Layer()
        ->GetFieldValue(recId, Layer()->FieldIdByName(QString::fromLatin1(field)))
        .value_or(QVariant())
        .toString();
  }
  std::map<QString, QString> Snapshot(int recId) {
    std::map<QString, QString> values;
    for (int f = 1; f <= Layer()->FieldCount(); ++f)
      values[Layer()->FieldName(f)] =
          Layer()->GetFieldValue(recId, f).value_or(QVariant(QStringLiteral("<null>"))).toString();
    return values;
  }
  void Save() { Form->OKButton->click(); }

  void TearDown() override {
    Form.reset();
    Frame.reset();
    if (Agents) DataLayerFactory().Unregister(kAgentsLayer);
  }
  void SetUp() override {
    QObject::connect(&TLogger::Instance(), &TLogger::MessageLogged, &Page.Widget,
                     [this](int, const QString& text) { Log << text; });
  }

  QStringList Log;
  TTempFolder Folder;
  TTestDialogs Dialogs;
  const TEditorRow* Row = nullptr;
  TComPtr<IDataLayer> Agents;
  std::unique_ptr<TDataLayerWrap> Wrap;
  std::unique_ptr<TDataLayerGrid> Grid;
  TPageDesc Desc;
  TTestPage Page;
  std::unique_ptr<TBaseEditFrame> Frame;
  std::unique_ptr<TAdvEditForm> Form;
  std::map<QString, QString> Expected;
};

class EditorRows : public Editors, public testing::WithParamInterface<TEditorRow> {};

TEST_P(EditorRows, WhatIsTypedIsSavedAndShownAgainAndAnUntouchedSaveChangesNothing) {
  const TEditorRow& row = GetParam();
  Open(row);
  Edit(-2);
  ExpectLoaded();
  EXPECT_STREQ(Frame->metaObject()->className(), row.Class);
  EXPECT_TRUE(Form->windowTitle().endsWith(QStringLiteral("добавление")));
  auto* commre = qobject_cast<TCommreEditFrame*>(Frame.get());
  if (TMskHabitEditFrame* flat = Flat()) {
    const bool region = flat->IsRegionKind();
    EXPECT_EQ(flat->LabelRgn->text(), region ? QStringLiteral("Населенный пункт") : QStringLiteral("М&етро"));
    EXPECT_EQ(flat->farComboBox->isVisibleTo(Frame.get()), !region);
    // The region types its street: an edit stands in the list's place under the list's name.
    EXPECT_EQ(bool(qobject_cast<QLineEdit*>(flat->strComboBox)), region);
  } else {
    ASSERT_TRUE(commre);
    const bool region = row.AreaKind != 0;
    EXPECT_EQ(commre->RgnLabel->text(),
              region ? QStringLiteral("Населенный пункт") : QStringLiteral("Метро"));
    EXPECT_EQ(commre->StrEdit->isVisibleTo(Frame.get()), region);
    EXPECT_EQ(commre->StrComboBox->isVisibleTo(Frame.get()), !region);
    // A sale is typed in thousands; a let is monthly, and says so once in each unit.
    EXPECT_EQ(commre->PriceLabel->text(),
              row.Operation == 1 ? QStringLiteral("Цена (в тыс)") : QStringLiteral("Цена"));
    EXPECT_EQ(commre->PrcunitComboBox->itemText(0),
              row.Operation == 1 ? QStringLiteral("руб.") : QStringLiteral("руб. в мес."));
    EXPECT_FALSE(commre->OptpComboBox->isEnabled());
    EXPECT_EQ(commre->OptpComboBox->currentData().toInt(), row.Operation);
  }
  FillAll();
  EXPECT_GE(Expected.size(), commre ? 12u : row.Rent ? 17u : 24u);
  // A let keeps whole units: what is shown again is the price without its fraction.
  if (commre && row.Operation != 1) Expected[QStringLiteral("PrcEdit")] = QStringLiteral("1234");
  ASSERT_TRUE(Frame->Changed());
  Save();
  EXPECT_EQ(Form->result(), QDialog::Accepted)
      << Dialogs.Texts(TDialogKind::Warning).join(u'\n').toStdString();
  ASSERT_EQ(Count(), 1);
  const int id = Frame->RecId;
  ASSERT_GE(id, 0);
  if (commre) {
    // The page's operation and area are written; a sale price goes into units exactly.
    EXPECT_EQ(Field(id, "optp_id").toInt(), row.Operation);
    EXPECT_EQ(Field(id, "area_id").toInt(), commre->GetAreaId());
    EXPECT_EQ(Field(id, "prc"), row.Operation == 1 ? QStringLiteral("1234567") : QStringLiteral("1234"));
    EXPECT_EQ(Field(id, "max_sq"), QStringLiteral("2505"));
  } else {
    // Areas are kept in tenths; the kind decides the pair.
    EXPECT_EQ(Field(id, "sqtl"), QStringLiteral("545"));
    const TAptpArea pair = AdvKindToAptpArea(row.Kind);
    EXPECT_EQ(Field(id, "aptp_id").toInt(), pair.Aptp);
    EXPECT_EQ(Field(id, "area_id").toInt(), pair.Area);
  }
  EXPECT_EQ(Field(id, "user_memo"), QStringLiteral("своя заметка"));
  EXPECT_FALSE(Field(id, "broker_ruid").isEmpty());

  Edit(id);
  ExpectLoaded();
  EXPECT_TRUE(Form->windowTitle().endsWith(QStringLiteral("редактирование")));
  for (const auto& [name, value] : Expected) EXPECT_EQ(Shown(name), value) << name.toStdString();
  EXPECT_EQ(Frame->memoUserMemo->toPlainText(), QStringLiteral("своя заметка"));
  EXPECT_FALSE(Frame->Changed());

  const auto before = Snapshot(id);
  Save();
  EXPECT_EQ(Form->result(), QDialog::Accepted);
  EXPECT_EQ(Snapshot(id), before);
  EXPECT_TRUE(Dialogs.Records().empty()) << Dialogs.Records().front().Text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rows, EditorRows, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<TEditorRow>& info) { return info.param.Name; });

// One refused (or passing) entry at its bound: the controls set, the message and the focused control.
struct TCheckCase {
  int Row;
  std::vector<std::pair<const char*, const char*>> Set;
  const char* Message;  // empty: saved
  const char* Focus;
};

const TCheckCase kChecks[] = {
    {0, {{"sqtlEdit", "10.99"}}, "Значение поля \"Общая\" должно быть в пределах от 11 до 1000", "sqtlEdit"},
    {0, {{"sqtlEdit", "11"}, {"sqlfEdit", ""}}, "", ""},
    {0, {{"sqtlEdit", "1000.0"}}, "", ""},
    {0, {{"sqtlEdit", ""}}, "Значение поля \"Общая\" обязательно должно быть указано.", "sqtlEdit"},
    {0, {{"tlrmqtEdit", ""}}, "Значение поля \"Комнат\" обязательно должно быть указано.", "tlrmqtEdit"},
    {0, {{"tlrmqtEdit", "21"}}, "Значение поля \"Комнат\" должно быть в пределах от 1 до 20", "tlrmqtEdit"},
    {0,
     {{"bldhtEdit", "5"}, {"bldflrEdit", "6"}},
     "Этаж дома должен быть не меньше 1 и не больше этажности 5",
     "bldflrEdit"},
    {0,
     {{"bldhtEdit", "101"}},
     "Значение поля \"Этажность\" должно быть в пределах от 1 до 100",
     "bldhtEdit"},
    {0,
     {{"sqtlEdit", "50"}, {"sqlfEdit", "40"}, {"sqktEdit", "15"}},
     "Жилая площадь и площадь кухни не могут быть больше общей площади",
     ""},
    {0, {{"sqtlEdit", "50"}, {"sqlfEdit", ""}, {"sqktEdit", "45"}}, "", ""},
    {0,
     {{"prcEdit", "309.99"}},
     "Значение поля \"Цена\" должно быть в пределах от 310 тыс руб. до 450 млн руб.",
     "prcEdit"},
    {0, {{"prcEdit", "310"}}, "", ""},
    {0,
     {{"prcunitComboBox", ""}},
     "Значение поля \"Ед.цены\" обязательно должно быть указано.",
     "prcunitComboBox"},
    {0,
     {{"strComboBox", "раз два три четыре пять шесть семь"}},
     "Улица не может состоять более чем из 6 слов",
     "strComboBox"},
    {0, {{"strComboBox", "раз два три четыре пять шесть"}}, "", ""},
    {0,
     {{"ePhones", "звоните"}},
     "Непонятное значение поля \"Телефоны для связи\". Введите значение заново.",
     "ePhones"},
    {1, {{"tlrmqtEdit", ""}}, "Значение поля \"в кв-ре\" обязательно должно быть указано.", "tlrmqtEdit"},
    {1,
     {{"tlrmqtEdit", "3"}, {"slrmqtEdit", "4"}},
     "Значение поля \"Комнат\" должно быть в пределах от 1 до 3",
     "slrmqtEdit"},
    {1,
     {{"sqtlEdit", ""}, {"sqlfEdit", "5"}},
     "Значение поля \"Жилая\" должно быть в пределах от 6 до 150",
     "sqlfEdit"},
    {1,
     {{"sqtlEdit", ""}, {"sqlfEdit", ""}},
     "Значение поля \"Жилая\" обязательно должно быть указано.",
     "sqlfEdit"},
    {2,
     {{"ePhones", "123-4567"}},
     "Непонятное значение поля \"Телефоны для связи\". Введите значение заново.\r\nПример: 8-812-ХХХ-ХХХХ, "
     "+7-812-ХХХ-ХХХХ",
     "ePhones"},
    {4,
     {{"commission_agencyEdit", "101"}},
     "размер комиссии дожен быть в пределах от 0 до 100%",
     "commission_agencyEdit"},
    {4, {{"prcunitComboBox", ""}}, "", ""},
    {4,
     {{"prcEdit", "199"}},
     "Значение поля \"Цена\" должно быть в пределах от 200 руб. до 5 млн руб.",
     "prcEdit"},
    // Commercial property (rows 6 to 9: Moscow city sale, Moscow region let, St Petersburg city let,
    // St Petersburg region sale).
    {6,
     {{"MinSqEdit", "100"}, {"MaxSqEdit", "50"}},
     "\"Площадь max\" не может быть меньше \"Площадь min\"",
     "MaxSqEdit"},
    {6,
     {{"MinSqEdit", ""}, {"MaxSqEdit", ""}},
     "Значение одного из полей \"Площадь min (кв.м)\" или \"Площадь max (кв.м)\" обязательно должно быть "
     "указано.",
     "MinSqEdit"},
    {6, {{"MinSqEdit", ""}, {"MaxSqEdit", "40"}}, "", ""},
    {6,
     {{"MinSqEdit", "0.5"}},
     "Значение поля \"Площадь min (кв.м)\" должно быть в пределах от 1 до 100000",
     "MinSqEdit"},
    {6,
     {{"MaxSqEdit", "100000.1"}},
     "Значение поля \"Площадь max (кв.м)\" должно быть в пределах от 1 до 100000",
     "MaxSqEdit"},
    {6, {{"StrComboBox", ""}}, "Значение поля \"Улица\" обязательно должно быть указано.", "StrComboBox"},
    {6, {{"RgnComboBox", ""}}, "Значение поля \"Метро\" обязательно должно быть указано.", "RgnComboBox"},
    {6,
     {{"ObtpComboBox", ""}},
     "Значение поля \"Тип объекта\" обязательно должно быть указано.",
     "ObtpComboBox"},
    {6, {{"PrcEdit", ""}}, "Значение поля \"Цена\" обязательно должно быть указано.", "PrcEdit"},
    {6, {{"PrcEdit", "1750000"}}, "", ""},
    {6,
     {{"PrcEdit", "1750001"}},
     "Значение поля \"Цена\" должно быть в пределах от 1 тыс руб. до 1750000 тыс руб.",
     "PrcEdit"},
    {6,
     {{"PrcEdit", "70001"}, {"PrcunitComboBox", "$"}},
     "Значение поля \"Цена\" должно быть в пределах от $1 тыс до $70000 тыс",
     "PrcEdit"},
    {6,
     {{"PrcEdit", "0.5"}, {"PrcunitComboBox", "евро"}},
     "Значение поля \"Цена\" должно быть в пределах от 1 тыс евро до 50000 тыс евро",
     "PrcEdit"},
    {6, {{"PrcEdit", "9999999"}, {"PrcunitComboBox", ""}}, "", ""},
    {7,
     {{"PrcEdit", "17500001"}},
     "Значение поля \"Цена\" должно быть в пределах от 1 руб. до 17 500 000 руб. в мес.",
     "PrcEdit"},
    {7,
     {{"PrcEdit", "7000001"}, {"PrcunitComboBox", "$ в мес."}},
     "Значение поля \"Цена\" должно быть в пределах от $1 до $7 000 000 в мес.",
     "PrcEdit"},
    {7,
     {{"PrcEdit", "5000001"}, {"PrcunitComboBox", "евро в мес."}},
     "Значение поля \"Цена\" должно быть в пределах от 1 евро до 5 000 000 евро в мес.",
     "PrcEdit"},
    {7, {{"StrEdit", ""}}, "", ""},
    {7,
     {{"StrEdit", "раз два три четыре пять шесть семь"}},
     "Улица не может состоять более чем из 6 слов",
     "StrEdit"},
    {7,
     {{"RgnComboBox", ""}},
     "Значение поля \"Населенный пункт\" обязательно должно быть указано.",
     "RgnComboBox"},
    {8,
     {{"ePhones", "123-4567"}},
     "Непонятное значение поля \"Телефоны для связи\". Введите значение заново.\r\nПример: 8-812-ХХХ-ХХХХ, "
     "+7-812-ХХХ-ХХХХ",
     "ePhones"},
    {9, {{"StrEdit", "раз два три четыре пять шесть"}}, "", ""},
};

class Checks : public Editors, public testing::WithParamInterface<TCheckCase> {};

TEST_P(Checks, ARefusedFieldNamesItselfKeepsWhatWasTypedAndWritesNothing) {
  const TCheckCase& c = GetParam();
  Open(kRows[c.Row]);
  Edit(-2);
  FillAll();
  for (const auto& [name, value] : c.Set) {
    QWidget* w = Control(QString::fromUtf8(name));
    ASSERT_TRUE(w) << name;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(QString::fromUtf8(value));
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
      // A list takes the item of that text.
      combo->setCurrentIndex(combo->isEditable() ? -1 : combo->findText(QString::fromUtf8(value)));
      if (combo->isEditable()) combo->setEditText(QString::fromUtf8(value));
    }
  }
  Save();
  const QStringList boxes = Dialogs.Texts(TDialogKind::Warning);
  if (!*c.Message) {
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    EXPECT_EQ(Count(), 1);
    return;
  }
  ASSERT_EQ(boxes, QStringList{QString::fromUtf8(c.Message)});
  EXPECT_EQ(Count(), 0);
  EXPECT_TRUE(Form->isVisible());
  EXPECT_TRUE(Frame->Changed());
  if (*c.Focus) {
    QWidget* focused = Form->focusWidget();
    ASSERT_TRUE(focused);
    // An editable combo box gives the focus to its line edit.
    if (auto* combo = qobject_cast<QComboBox*>(focused->parentWidget());
        combo && combo->lineEdit() == focused)
      focused = combo;
    EXPECT_EQ(focused->objectName(), QString::fromUtf8(c.Focus));
  }
  for (const auto& [name, value] : c.Set)
    EXPECT_EQ(Shown(QString::fromUtf8(name)), QString::fromUtf8(value)) << name;
}

INSTANTIATE_TEST_SUITE_P(Bounds, Checks, testing::ValuesIn(kChecks));

// A stored advert every check lets pass.
QString Advert(const QString& extra = QString()) {
  return QStringLiteral(
             "<record aptp_id='1' area_id='1' tlrmqt='2' rgn_id='1' street_id='1' bldflr='2' bldht='5' "
             "sqtl='500' prc='5000' prcunit_id='1' phones='8-495-123-4567' %1/>")
      .arg(extra);
}

void PressKey(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(w, &press);
}

TEST_F(Editors, ANewAdvertOffersAnotherAndThePageListsTheSavedOne) {
  Open(kRows[0]);
  Edit(-2);
  EXPECT_TRUE(Form->addButton->isVisibleTo(Form.get()));
  EXPECT_FALSE(Form->prevButton->isVisibleTo(Form.get()));
  EXPECT_FALSE(Form->nextButton->isVisibleTo(Form.get()));
  FillAll();
  Form->addButton->click();
  EXPECT_EQ(Page.Changes, 1);
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(Frame->RecId, -2);
  EXPECT_TRUE(Form->isVisible());
  EXPECT_TRUE(Form->windowTitle().endsWith(QStringLiteral("добавление")));
  EXPECT_TRUE(Flat()->tlrmqtEdit->text().isEmpty());
  EXPECT_FALSE(Frame->Changed());
  // The second one is saved and closes the dialog.
  FillAll();
  Save();
  EXPECT_EQ(Form->result(), QDialog::Accepted);
  EXPECT_EQ(Count(), 2);
  EXPECT_TRUE(Form->SavedAny());
}

TEST_F(Editors, MovingSavesFirstAndAFailedCheckStaysOnTheRecord) {
  Open(kRows[0], Advert(QStringLiteral("cm='первая'")) + Advert(QStringLiteral("cm='вторая'")) +
                     Advert(QStringLiteral("cm='третья'")));
  const int first = *Layer()->RecIdByIdx(0), second = *Layer()->RecIdByIdx(1),
            third = *Layer()->RecIdByIdx(2);
  Grid->SetCurRecId(first);
  Edit(first);
  ExpectLoaded();
  EXPECT_FALSE(Form->addButton->isVisibleTo(Form.get()));
  EXPECT_FALSE(Form->prevButton->isEnabled());
  EXPECT_TRUE(Form->nextButton->isEnabled());

  Flat()->sqtlEdit->setText(QStringLiteral("5"));
  Form->nextButton->click();
  EXPECT_EQ(Dialogs.Texts(TDialogKind::Warning),
            QStringList{QStringLiteral("Значение поля \"Общая\" должно быть в пределах от 11 до 1000")});
  EXPECT_EQ(Frame->RecId, first);
  EXPECT_EQ(Grid->GetCurRecId(), first);
  EXPECT_EQ(Flat()->cmEdit->text(), QStringLiteral("первая"));

  Flat()->sqtlEdit->setText(QStringLiteral("50.5"));
  Form->nextButton->click();
  EXPECT_EQ(Field(first, "sqtl"), QStringLiteral("505"));
  EXPECT_EQ(Frame->RecId, second);
  EXPECT_EQ(Grid->GetCurRecId(), second);
  EXPECT_EQ(Flat()->cmEdit->text(), QStringLiteral("вторая"));
  EXPECT_TRUE(Form->prevButton->isEnabled());
  Form->nextButton->click();
  EXPECT_EQ(Frame->RecId, third);
  EXPECT_FALSE(Form->nextButton->isEnabled());
  Form->prevButton->click();
  EXPECT_EQ(Flat()->cmEdit->text(), QStringLiteral("вторая"));
  EXPECT_TRUE(Form->windowTitle().endsWith(QStringLiteral("редактирование")));
}

TEST_F(Editors, ARecordKeepsItsOwnKindAndOneOfNoKindTakesThePages) {
  // A flat frame that moves on to a room and to a record of no known kind.
  Open(kRows[0], Advert() +
                     Advert(QStringLiteral("slrmqt='1'"))
                         .replace(QStringLiteral("aptp_id='1' area_id='1'"),
                                  QStringLiteral("aptp_id='2' area_id='1'")) +
                     Advert().remove(QStringLiteral("aptp_id='1' area_id='1'")));
  const int room = *Layer()->RecIdByIdx(1), none = *Layer()->RecIdByIdx(2);
  Edit(*Layer()->RecIdByIdx(0));
  Form->nextButton->click();
  ASSERT_EQ(Frame->RecId, room);
  Flat()->cmEdit->setText(QStringLiteral("комната"));
  Form->nextButton->click();
  EXPECT_EQ(Field(room, "cm"), QStringLiteral("комната"))
      << Dialogs.Texts(TDialogKind::Warning).join(u'\n').toStdString();
  EXPECT_EQ(Field(room, "aptp_id"), QStringLiteral("2"));
  EXPECT_EQ(Field(room, "area_id"), QStringLiteral("1"));
  ASSERT_EQ(Frame->RecId, none);
  Save();
  EXPECT_EQ(Field(none, "aptp_id"), QStringLiteral("1"));
  EXPECT_EQ(Field(none, "area_id"), QStringLiteral("1"));
}

TEST_F(Editors, ClosingAChangedAdvertAsksAndNoKeepsEveryEntry) {
  Open(kRows[0], Advert());
  const int id = *Layer()->RecIdByIdx(0);
  Edit(id);
  // Unchanged: nothing is asked.
  PressKey(Form.get(), Qt::Key_Escape);
  EXPECT_FALSE(Form->isVisible());
  EXPECT_TRUE(Dialogs.Records().empty());

  Edit(id);
  Flat()->cmEdit->setText(QStringLiteral("передумал"));
  EXPECT_TRUE(Frame->Changed());
  Dialogs.Answer(TDialogAnswer::No);
  PressKey(Form.get(), Qt::Key_Escape);
  EXPECT_TRUE(Form->isVisible());
  EXPECT_EQ(Flat()->cmEdit->text(), QStringLiteral("передумал"));
  EXPECT_EQ(Dialogs.Records().back().Text, QStringLiteral("Отменить изменения?"));
  Dialogs.Answer(TDialogAnswer::Yes);
  Form->Button1->click();
  EXPECT_FALSE(Form->isVisible());
  EXPECT_EQ(Field(id, "cm"), QString());
}

TEST_F(Editors, CtrlEnterSavesAsTheButtonDoes) {
  Open(kRows[0], Advert());
  const int id = *Layer()->RecIdByIdx(0);
  Edit(id);
  Flat()->bldhtEdit->setText(QStringLiteral("1"));
  PressKey(Form.get(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_TRUE(Form->isVisible());
  EXPECT_EQ(Dialogs.Texts(TDialogKind::Warning).size(), 1);
  Flat()->bldhtEdit->setText(QStringLiteral("17"));
  PressKey(Form.get(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(Form->result(), QDialog::Accepted);
  EXPECT_EQ(Field(id, "bldht"), QStringLiteral("17"));
}

TEST_F(Editors, AfterAFailedLoadNothingIsSavedOrMovedUntilALoadSucceeds) {
  // A table without "broker_ruid": the agent block cannot load.
  Open(kRows[0], Advert() + Advert(), QStringLiteral("broker_ruid"));
  const int first = *Layer()->RecIdByIdx(0);
  const auto before = Snapshot(first);
  Edit(first);
  // Just opened: nothing to repeat.
  EXPECT_TRUE(Form->PanelError->isVisibleTo(Form.get()));
  EXPECT_TRUE(Form->ErrorLabel->text().startsWith(QStringLiteral("Ошибка с кодом ")));
  EXPECT_FALSE(Form->RestartButton->isVisibleTo(Form.get()));
  Save();
  Form->nextButton->click();
  EXPECT_TRUE(Form->isVisible());
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(Snapshot(first), before);
  EXPECT_TRUE(Dialogs.Records().empty());
}

TEST_F(Editors, AFailedSaveWritesNothingAndLeavesTheAdvertChanged) {
  // A table without "area_id": the save stops at its fixed fields.
  Open(kRows[0], QString(), QStringLiteral("area_id"));
  Edit(-2);
  FillAll();
  Save();
  ASSERT_EQ(Dialogs.Records().size(), 1u);
  EXPECT_EQ(Dialogs.Records()[0].Caption, QStringLiteral("Неверные данные"));
  EXPECT_EQ(Count(), 0);
  EXPECT_TRUE(Frame->Changed());
  EXPECT_FALSE(Layer()->Editing());
  EXPECT_EQ(Flat()->tlrmqtEdit->text(), QStringLiteral("3"));
  // So closing still asks.
  Dialogs.Answer(TDialogAnswer::No);
  Form->Button1->click();
  EXPECT_TRUE(Form->isVisible());
}

TEST_F(Editors, TheRentalEditorHandsAFailedSaveToTheErrorPanelWithARetry) {
  Open(kRows[4], QString(), QStringLiteral("area_id"));
  Edit(-2);
  FillAll();
  Save();
  EXPECT_TRUE(Dialogs.Records().empty());
  EXPECT_TRUE(Form->PanelError->isVisibleTo(Form.get()));
  EXPECT_TRUE(Form->RestartButton->isVisibleTo(Form.get()));
  EXPECT_TRUE(Frame->Changed());
  Form->RestartButton->click();
  EXPECT_TRUE(Form->PanelError->isVisibleTo(Form.get()));
  EXPECT_EQ(Count(), 0);
}

TEST_F(Editors, TheRentalEditorWritesPhonesNormalised) {
  Open(kRows[4]);
  Edit(-2);
  FillAll();
  Frame->ePhones->setText(QStringLiteral("1234567, 8 495 1234567"));
  Save();
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(Field(Frame->RecId, "phones"), QStringLiteral("123-4567, 8-495-123-4567"));
}

TEST_F(Editors, ANoteOfANewBuildingAsksForItsStatus) {
  Open(kRows[0]);
  Edit(-2);
  FillAll();
  Flat()->fltstComboBox->setCurrentIndex(0);
  Flat()->cmEdit->setText(QStringLiteral("Новостройка у парка"));
  Dialogs.Answer(TDialogAnswer::No);
  Save();
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(Flat()->fltstComboBox->currentText(), QStringLiteral("НОВОСТРОЙКА"));
  EXPECT_EQ(Form->focusWidget(), Flat()->fltstComboBox);
  EXPECT_TRUE(Frame->Changed());
  // With the status chosen the note passes.
  Save();
  EXPECT_EQ(Count(), 1);
}

TEST_F(Editors, NumericEditsTakeOnlyNumbersAndListsCompleteWhatIsTyped) {
  Open(kRows[0]);
  Edit(-2);
  Type(Flat()->tlrmqtEdit, QStringLiteral("2a -5"));
  EXPECT_EQ(Flat()->tlrmqtEdit->text(), QStringLiteral("25"));
  Type(Flat()->sqtlEdit, QStringLiteral("54,5,7"));
  EXPECT_EQ(Flat()->sqtlEdit->text(), QStringLiteral("54.57"));
  // Pasted text that is no number does not stay.
  Flat()->bldhtEdit->setText(QStringLiteral("девять"));
  EXPECT_TRUE(Flat()->bldhtEdit->text().isEmpty());

  auto* far = Flat()->farComboBox;
  Type(far->lineEdit(), QStringLiteral("1"));
  EXPECT_EQ(far->currentText(), QStringLiteral("10 мин пешком"));
  EXPECT_EQ(far->lineEdit()->selectedText(), QStringLiteral("0 мин пешком"));
  far->lineEdit()->clear();
  Type(far->lineEdit(), QStringLiteral("ф"));
  EXPECT_TRUE(far->currentText().isEmpty());
  // A street that the list lacks stays as typed.
  auto* street = qobject_cast<QComboBox*>(Flat()->strComboBox);
  ASSERT_TRUE(street);
  Type(street->lineEdit(), QStringLiteral("ул. Чк"));
  EXPECT_EQ(street->currentText(), QStringLiteral("ул. Чкалова"));
  street->lineEdit()->clear();
  Type(street->lineEdit(), QStringLiteral("Безымянная"));
  EXPECT_EQ(street->currentText(), QStringLiteral("Безымянная"));
}

TEST_F(Editors, PhotosMemoAndAgencyOfAnAdvertStayAsTheyWere) {
  Open(kRows[0], Advert(QStringLiteral("photos='3,17' user_memo='звонить вечером' agency='Дом'")));
  const int id = *Layer()->RecIdByIdx(0);
  Edit(id);
  EXPECT_EQ(Frame->PhotoSelectionFrame->GetPhotoIds(), QStringLiteral("3,17"));
  EXPECT_EQ(Frame->memoUserMemo->toPlainText(), QStringLiteral("звонить вечером"));
  Save();
  EXPECT_EQ(Field(id, "photos"), QStringLiteral("3,17"));
  EXPECT_EQ(Field(id, "user_memo"), QStringLiteral("звонить вечером"));
  EXPECT_EQ(Field(id, "agency"), QStringLiteral("Дом"));
  // The agency is remembered for adverts that have none.
  EXPECT_EQ(GetAdvSetup().AgencyName(), QStringLiteral("Дом"));
  Edit(-2);
  FillAll();
  Save();
  EXPECT_EQ(Field(Frame->RecId, "agency"), QStringLiteral("Дом"));
}

TEST_F(Editors, ALockedTableRefusesTheSaveWithItsErrorAndKeepsWhatWasTyped) {
  Open(kRows[0]);
  const QString def =
      Folder.Write(QStringLiteral("adverts.xml"),
                   QStringLiteral("<data-layer class='DL.DataLayer'><table class='DL.ZEBFile' create='1'>"
                                  "<local-path>.</local-path><file>adverts.zeb</file>%1</table></data-layer>")
                       .arg(AdvertFields(false))
                       .toUtf8());
  Wrap->SetInitNode(TXmlDocument::Load(def).DocumentElement());
  Wrap->SetActive(true);
  Grid->SetContent(Wrap.get());
  Edit(-2);
  ExpectLoaded();
  FillAll();
  // Another program holds the file for writing.
  TSqlConnection other(Folder.File(QStringLiteral("adverts.zeb")), TSqlConnection::TMode::ReadWrite);
  TSqlStatement(other, QStringLiteral("BEGIN EXCLUSIVE")).Run();
  Save();
  TSqlStatement(other, QStringLiteral("ROLLBACK")).Run();
  ASSERT_EQ(Dialogs.Records().size(), 1u);
  EXPECT_EQ(Dialogs.Records()[0].Caption, QStringLiteral("Неверные данные"));
  EXPECT_FALSE(Dialogs.Records()[0].Text.isEmpty());
  EXPECT_TRUE(Form->isVisible());
  EXPECT_TRUE(Frame->Changed());
  EXPECT_EQ(Count(), 0);
  for (const auto& [name, value] : Expected) EXPECT_EQ(Shown(name), value) << name.toStdString();
  // Once the file is free the same entries are saved.
  Save();
  EXPECT_EQ(Count(), 1);
}

// A commercial advert as stored: a sale price in units.
QString CommreAdvert(const QString& extra) {
  return QStringLiteral(
             "<record obtp_id='1' str_id='1' min_sq='1000' prcunit_id='1' act_id='1' "
             "phones='8-495-123-4567' %1/>")
      .arg(extra);
}

TEST(CommrePrices, GoBetweenUnitsAndThousandsInExactDecimals) {
  EXPECT_EQ(UnitsToThousands(QStringLiteral("1500000")), QStringLiteral("1500"));
  EXPECT_EQ(UnitsToThousands(QStringLiteral("1234567")), QStringLiteral("1234.567"));
  EXPECT_EQ(UnitsToThousands(QStringLiteral("5")), QStringLiteral("0.005"));
  EXPECT_EQ(UnitsToThousands(QStringLiteral("9999999999")), QStringLiteral("9999999.999"));
  EXPECT_FALSE(UnitsToThousands(QStringLiteral("1500.5")));
  EXPECT_EQ(ShiftDecimalTruncated(QStringLiteral("1234.567"), 3), QStringLiteral("1234567"));
  EXPECT_EQ(ShiftDecimalTruncated(QStringLiteral("1500,5"), 3), QStringLiteral("1500500"));
  EXPECT_EQ(ShiftDecimalTruncated(QStringLiteral("0.0019"), 3), QStringLiteral("1"));
  EXPECT_EQ(ShiftDecimalTruncated(QStringLiteral("250.7"), 0), QStringLiteral("250"));
  EXPECT_FALSE(ShiftDecimalTruncated(QStringLiteral("1e3"), 3));
}

TEST_F(Editors, ACommercialSaleIsShownInThousandsAndStoredInUnitsUnrounded) {
  Open(kRows[6], CommreAdvert(QStringLiteral("prc='1500000' optp_id='2' area_id='2' rgn_id='1'")) +
                     CommreAdvert(QStringLiteral("prc='1234567' optp_id='1' area_id='1' rgn_id='1'")));
  const int first = *Layer()->RecIdByIdx(0);
  const int second = *Layer()->RecIdByIdx(1);
  Edit(first);
  ExpectLoaded();
  auto* frame = qobject_cast<TCommreEditFrame*>(Frame.get());
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->PrcEdit->text(), QStringLiteral("1500"));
  frame->PrcEdit->setText(QStringLiteral("1500.5"));
  Save();
  ASSERT_EQ(Form->result(), QDialog::Accepted)
      << Dialogs.Texts(TDialogKind::Warning).join(u'\n').toStdString();
  EXPECT_EQ(Field(first, "prc"), QStringLiteral("1500500"));
  // The page's operation and area are written, whatever the record held.
  EXPECT_EQ(Field(first, "optp_id"), QStringLiteral("1"));
  EXPECT_EQ(Field(first, "area_id"), QStringLiteral("1"));
  // The edit still shows thousands: a second save keeps the price.
  EXPECT_EQ(frame->PrcEdit->text(), QStringLiteral("1500.5"));
  EXPECT_FALSE(frame->Changed());

  Edit(second);
  frame = qobject_cast<TCommreEditFrame*>(Frame.get());
  EXPECT_EQ(frame->PrcEdit->text(), QStringLiteral("1234.567"));
  Save();
  EXPECT_EQ(Field(second, "prc"), QStringLiteral("1234567"));
}

TEST_F(Editors, ACommercialLetIsMonthlyInWholeUnitsAndSaysSoOnce) {
  Open(kRows[7],
       CommreAdvert(QStringLiteral("prc='300' optp_id='2' area_id='2' rgn_id='10' str_text='Центральная'")));
  const int id = *Layer()->RecIdByIdx(0);
  for (int load = 0; load < 3; ++load) {
    Edit(id);
    ExpectLoaded();
  }
  auto* frame = qobject_cast<TCommreEditFrame*>(Frame.get());
  // Loading the same frame again adds nothing either.
  frame->LoadRecord();
  for (int i = 0; i < frame->PrcunitComboBox->count(); ++i)
    EXPECT_EQ(frame->PrcunitComboBox->itemText(i).count(QStringLiteral(" в мес.")), 1)
        << frame->PrcunitComboBox->itemText(i).toStdString();
  EXPECT_EQ(frame->PrcEdit->text(), QStringLiteral("300"));
  EXPECT_EQ(frame->StrEdit->text(), QStringLiteral("Центральная"));
  frame->PrcEdit->setText(QStringLiteral("250.7"));
  Save();
  ASSERT_EQ(Form->result(), QDialog::Accepted)
      << Dialogs.Texts(TDialogKind::Warning).join(u'\n').toStdString();
  EXPECT_EQ(Field(id, "prc"), QStringLiteral("250"));
}

TEST_F(Editors, ACommercialSalePriceThatIsNoIntegerCannotBeOpened) {
  Open(kRows[6], CommreAdvert(QStringLiteral("prc='1500.5' optp_id='1' area_id='1'")));
  Edit(*Layer()->RecIdByIdx(0));
  EXPECT_TRUE(Form->PanelError->isVisibleTo(Form.get()));
  EXPECT_TRUE(Log.join(u'\n').contains(QStringLiteral("TCommreEditFrame.CorrectPrice: ")))
      << Log.join(u'\n').toStdString();
}

TEST_F(Editors, AStPetersburgRegionAdvertIsStoredInItsOwnArea) {
  Open(kRows[9]);
  Edit(-2);
  FillAll();
  Save();
  ASSERT_EQ(Form->result(), QDialog::Accepted)
      << Dialogs.Texts(TDialogKind::Warning).join(u'\n').toStdString();
  EXPECT_EQ(Field(Frame->RecId, "area_id"), QStringLiteral("6"));
  auto* frame = qobject_cast<TCommreEditFrame*>(Frame.get());
  // The settlements of the region, not the stations.
  EXPECT_EQ(frame->RgnComboBox->findText(QStringLiteral("Гатчина")) >= 0, true);
}

TEST_F(Editors, AChosenAgentBringsHisPhonesOnceAndIsSaved) {
  Open(kRows[0], Advert());
  Agents->EditRec(-2);
  Agents->SetFieldValue(Agents->FieldIdByName(QStringLiteral("name")), QStringLiteral("Пётр"));
  Agents->SetFieldValue(Agents->FieldIdByName(QStringLiteral("phones")), QStringLiteral("765-4321"));
  const int petr = Agents->PostChanges();
  Agents->Refresh();
  const int id = *Layer()->RecIdByIdx(0);
  Edit(id);
  const auto choose = [&] {
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<TBrokerSelectForm*>(QApplication::activeModalWidget());
      ASSERT_TRUE(form);
      form->BrokersFrame->Grid->SetCurRecId(petr);
      form->cbAddPhones->setChecked(true);
      form->SelectButton->click();
    });
    Frame->PhsButton->click();
  };
  choose();
  EXPECT_EQ(Frame->brokerComboBox->currentText(), QStringLiteral("Пётр"));
  EXPECT_EQ(Frame->ePhones->text(), QStringLiteral("8-495-123-4567, 765-4321"));
  EXPECT_TRUE(Frame->Changed());
  // His phones are there already: nothing is added twice.
  choose();
  EXPECT_EQ(Frame->ePhones->text(), QStringLiteral("8-495-123-4567, 765-4321"));
  Save();
  EXPECT_EQ(Field(id, "broker_ruid"),
            Agents->GetFieldValue(petr, Agents->FieldIdByName(QStringLiteral("ruid")))->toString());
  EXPECT_EQ(Field(id, "phones"), QStringLiteral("8-495-123-4567, 765-4321"));
}

TEST(GoogleMapForm, IsAMapWindowThatItsCloseButtonEnds) {
  TGoogleMapForm form(nullptr);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Карта"));
  EXPECT_EQ(form.minimumSize(), QSize(700, 600));
  EXPECT_EQ(form.FormStorage().SectionName(), QStringLiteral("GoogleMapForm"));
  EXPECT_TRUE(form.FormStorage().IniFile().endsWith(QStringLiteral("VymGUI.ini")));
  form.setResult(QDialog::Accepted);
  form.MapFrame->CloseButton->click();
  EXPECT_EQ(form.result(), QDialog::Rejected);
}

}  // namespace
