// The Moscow flat own-adverts page imports an advert file chosen in its open dialog, and each imported
// advert opens in its editor.
#include "EditDialogDriver.h"
#include "MakTestSupport.h"
#include "OwnAdvertsFixture.h"

#include "USampleTables.h"

#include "AdvEd/MskHabitEd/UMskHabitEdFrame.h"

#include "datalayer/UDataLayerWrap.h"
#include "ui/UActions.h"
#include "utils/UFileUtils.h"

#include <QDir>
#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

TEST(ImportThroughPage, AFileChosenInTheDialogIsImportedAndEachAdvertOpensInItsEditor) {
  TOwnAdvertsFixture f;
  const QString data = f.Home.File(QStringLiteral("data/"));
  const std::vector<TFieldDef> dictionary = {SampleField("name", TFieldType::Text),
                                             SampleField("rgn_id", TFieldType::Int)};
  FillTable(*FreshTable(data + QStringLiteral("dic_metro.zeb"), dictionary),
            {{QStringLiteral("Соколиная Гора"), 1}, {QStringLiteral("Сокол"), 2}});
  FillTable(*FreshTable(data + QStringLiteral("dic_street.zeb"), dictionary),
            {{QStringLiteral("Тверская-Ямская 1-я ул."), 1}, {QStringLiteral("Тверская ул."), 1}});
  auto* page = f.Open<TMskHabitEdWithImportFrame>(kFlatsUrl);
  ASSERT_TRUE(page);
  const int before = page->MainLayer()->RecordCount();

  QString text;
  for (int i = 0; i < 3; ++i)
    text += MakBlock({{3, QStringLiteral("кв")},
                      {6, QStringLiteral("Тверская ул. д.%1").arg(i + 1)},
                      {7, QStringLiteral("Сокол")},
                      {10, QStringLiteral("2")},
                      {11, QStringLiteral("54,5")},
                      {12, QStringLiteral("32")},
                      {16, QStringLiteral("120000")},
                      {20, QStringLiteral("3")},
                      {21, QStringLiteral("9")},
                      {38, QStringLiteral("тел. 123-45-6%1").arg(i)}});
  QDir(f.Home.Path()).mkpath(QStringLiteral("import"));
  const QString file = f.Home.Write(QStringLiteral("import/flats.mak"), QStringEncoder("IBM866")(text));

  // Cancelling the dialog imports nothing.
  f.Dialogs.AnswerFile(std::nullopt);
  ASSERT_TRUE(page->ActionImportMak->Execute());
  EXPECT_EQ(page->MainLayer()->RecordCount(), before);
  ASSERT_FALSE(f.Dialogs.Records().empty());
  EXPECT_EQ(f.Dialogs.Records().back().Kind, TDialogKind::OpenFile);
  EXPECT_EQ(f.Dialogs.Records().back().Caption, QStringLiteral("Импорт из формата \"МАКЛЕР\""));

  f.Dialogs.AnswerFile(file);
  ASSERT_TRUE(page->ActionImportMak->Execute());
  TDataLayerWrap& layer = *page->MainLayer();
  ASSERT_EQ(layer.RecordCount(), before + 3);
  EXPECT_EQ(NormalDir(page->GetImportLastPath()), NormalDir(f.Home.File(QStringLiteral("import"))));
  EXPECT_TRUE(f.Dialogs.Texts(TDialogKind::Exception).isEmpty());

  std::vector<int> imported;
  for (int i = 0; i < layer.RecordCount(); ++i) {
    const int id = *layer.RecIdByIdx(i);
    if (layer.GetFieldValue(id, QStringLiteral("street_id")).value_or(QVariant()).toInt() == 2)
      imported.push_back(id);
  }
  ASSERT_EQ(imported.size(), 3u);
  for (int id : imported) {
    EXPECT_EQ(layer.GetFieldValue(id, QStringLiteral("rgn_id"))->toInt(), 2);
    EXPECT_EQ(layer.GetFieldValue(id, QStringLiteral("sqtl"))->toDouble(), 545);
    EXPECT_EQ(layer.GetFieldValue(id, QStringLiteral("prc"))->toInt(), 120);
    EXPECT_TRUE(
        layer.GetFieldValue(id, QStringLiteral("phones"))->toString().startsWith(QStringLiteral("123-45-6")));
  }

  for (size_t i = 0; i < imported.size(); ++i) {
    bool shown = false;
    OnEditDialog(page, [&](TAdvEditForm& form) {
      shown = true;
      EXPECT_EQ(EditKindOf(form), TAdvKind::CityFlat);
      QWidget* frame = form.EditFrame();
      const auto text = [&](const char* name) {
        auto* edit = frame->findChild<QLineEdit*>(QString::fromLatin1(name));
        return edit ? edit->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
      };
      EXPECT_EQ(text("bldaddrEdit"),
                layer.GetFieldValue(imported[i], QStringLiteral("bldaddr")).value_or(QVariant()).toString());
      EXPECT_EQ(text("tlrmqtEdit"), QStringLiteral("2"));
      EXPECT_EQ(text("bldflrEdit"), QStringLiteral("3"));
      EXPECT_EQ(text("prcEdit").remove(u' '), QStringLiteral("120"));
      // The price list's items are roubles, dollars and euro.
      auto* units = frame->findChild<QComboBox*>(QStringLiteral("prcunitComboBox"));
      ASSERT_TRUE(units);
      EXPECT_EQ(units->currentIndex(), 1);
    });
    page->EditRec(imported[i], false);
    EXPECT_TRUE(shown) << "advert " << imported[i];
    EXPECT_TRUE(f.Dialogs.Texts(TDialogKind::Exception).isEmpty()) << "advert " << imported[i];
  }
}

}  // namespace
