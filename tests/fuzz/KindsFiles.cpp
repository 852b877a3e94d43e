// Files that come from outside whole: HTML packages, table files and order files.
#include "TFuzzKind.h"

#include "SearchTestSupport.h"
#include "TestSupport.h"

#include "MskHabit/SearchFrame/UMskHabitSearchFrame.h"
#include "common/UParamDepotFrame.h"
#include "common/USearchTabFrame.h"

#include "VymFrameLib/VymInterfaces.h"

#include "com/UComRuntime.h"
#include "datalayer/IDataLayer.h"
#include "datalayer/UDataLayerFactory.h"
#include "ui/UScriptedDialogs.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UHtmlPackage.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"
#include "vantrel/UVantrelPtr.h"
#include "xml/UXmlDom.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <zip.h>

#include <set>

namespace {

// Every file below Folder, relative to it.
std::set<QString> FilesBelow(const QString& folder) {
  std::set<QString> files;
  for (QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
       it.hasNext();)
    files.insert(QDir(folder).relativeFilePath(it.next()));
  return files;
}

// A package written from "name TAB content" lines; entries libzip refuses are left out, as a packer
// would not write them either.
void WritePackage(const QString& file, const QByteArray& manifest) {
  int error = 0;
  zip_t* archive = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  std::vector<QByteArray> contents;  // the buffers live until the archive is written
  for (const QByteArray& line : manifest.split('\n')) {
    const qsizetype tab = line.indexOf('\t');
    const QByteArray name = tab < 0 ? line : line.left(tab);
    if (name.isEmpty()) continue;
    if (name.endsWith('/')) {
      zip_dir_add(archive, name.constData(), ZIP_FL_ENC_GUESS);
      continue;
    }
    contents.push_back(tab < 0 ? QByteArray() : line.mid(tab + 1));
    zip_source_t* source =
        zip_source_buffer(archive, contents.back().constData(), zip_uint64_t(contents.back().size()), 0);
    if (zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_GUESS) < 0) zip_source_free(source);
  }
  ASSERT_EQ(zip_close(archive), 0);
}

constexpr char kManifest[] = "entries\n";

class TPackageKind : public TFuzzKind {
 public:
  TPackageKind() : Folder(ExePath() + QStringLiteral("fuzz-packages/")) {}
  QList<QByteArray> Samples() override {
    const QByteArray pages = QByteArray(kManifest) +
                             "index.html\t<html><head><meta name=\"linked-dic\" "
                             "content=\"linked.dic\"></head><body>1</body></html>\n"
                             "css/\n"
                             "img/a.png\tPNG\n"
                             "sub\\Page2.HTM\t<p>2</p>\n"
                             "\x81\xa0\xad\xad\xa5\xe0.html\t<p>3</p>\n";
    const QString zip = Folder + QStringLiteral("sample.dic");
    ForceDirectories(Folder);
    WritePackage(zip, pages);
    return {pages, FileToBytes(zip), QByteArray(kManifest) + "a/b/c/d.html\t<p/>\n../up.html\tx\n"};
  }
  void Feed(const QByteArray& input) override {
    QDir(Folder).removeRecursively();
    QDir(ExePath() + QStringLiteral("unpacked/fuzz-packages")).removeRecursively();
    const QString dic = Folder + QStringLiteral("p.dic");
    ForceDirectories(Folder);
    if (input.startsWith(kManifest))
      WritePackage(dic, input.mid(qsizetype(sizeof kManifest - 1)));
    else
      BytesToFile(input, dic);
    WritePackage(Folder + QStringLiteral("linked.dic"), "linked.html\t<p>linked</p>\n");
    const std::set<QString> before = FilesBelow(ExePath());
    const QString unpacked = DicPath(dic);
    QStringList pages;
    try {
      pages = ExtractHTMLPackage(dic);
    } catch (const EVymError&) {
      // A refused package leaves nothing behind.
      EXPECT_EQ(FilesBelow(ExePath()), before);
      throw;
    }
    // Whatever was unpacked lies in the package's own folder.
    for (const QString& file : FilesBelow(ExePath())) {
      EXPECT_TRUE(before.count(file) || (ExePath() + file).startsWith(unpacked)) << file.toStdString();
    }
    for (const QString& page : pages) {
      EXPECT_TRUE(QFileInfo(unpacked + page).isFile()) << page.toStdString();
      UnpackLinkedDics(unpacked, unpacked + page);
    }
  }

 private:
  QString Folder;
};

const QString kTableFields = QStringLiteral(
    "<field name=\"n\" type=\"int\"/><field name=\"f\" type=\"float\"/><field name=\"t\" type=\"text\"/>"
    "<field name=\"b\" type=\"bin\"/>");

TComPtr<IDataLayer> TableLayer(const QString& table) {
  return CreateDataLayer(
      TXmlDocument::Parse(QStringLiteral("<data-layer class=\"DL.DataLayer\">%1</data-layer>").arg(table))
          .DocumentElement());
}

// A table file read as the online source and as the user's own table.
class TTableFileKind : public TFuzzKind {
 public:
  QList<QByteArray> Samples() override {
    const QString file = Folder.File(QStringLiteral("sample.zeb"));
    {
      const TComPtr<IDataLayer> layer = TableLayer(
          QStringLiteral(
              "<table class=\"DL.ZEBFile\" create=\"1\"><file>%1</file><fields>%2</fields></table>")
              .arg(file, kTableFields));
      for (int i = 0; i < 40; ++i) {
        layer->EditRec(-2);
        layer->SetFieldValue(layer->FieldIdByName(QStringLiteral("n")), i * 37 - 500);
        if (i % 3) layer->SetFieldValue(layer->FieldIdByName(QStringLiteral("f")), i / 7.0);
        layer->SetFieldValue(layer->FieldIdByName(QStringLiteral("t")), QStringLiteral("Улица %1").arg(i));
        layer->PostChanges();
      }
    }
    return {FileToBytes(file)};
  }
  void Feed(const QByteArray& input) override {
    const QString file = Folder.File(QStringLiteral("t.zeb"));
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(file + QLatin1String(suffix));
    BytesToFile(input, file);
    ReadAll(
        TableLayer(QStringLiteral("<table class=\"DL.RemoteTable\" source=\"%1\" chunk=\"7\"/>").arg(file)));
    // The user's table is only read here: a damaged one stays as it was.
    try {
      ReadAll(
          TableLayer(QStringLiteral("<table class=\"DL.ZEBFile\"><file>%1</file><fields>%2</fields></table>")
                         .arg(file, kTableFields)));
    } catch (const EVymError&) {
      EXPECT_EQ(FileToBytes(file), input);
      throw;
    }
  }

 private:
  static void ReadAll(const TComPtr<IDataLayer>& layer) {
    layer->SetLimXmlEx(
        QStringLiteral("<lim><limit class=\"DL.IntLimit\" field=\"n\" min=\"-100\"/>"
                       "<limit class=\"DL.StrLimit\" field=\"t\" eq=\"у\" eq-subst-pos=\"-1\"/></lim>"),
        lfQuiet);
    layer->SetSortXML(QStringLiteral(
        "<sort><cmp class=\"DL.FloatCmp\" field=\"f\"/><cmp class=\"DL.StrCmp\" field=\"t\"/></sort>"));
    for (int i = 0; i < layer->RecordCount(); ++i) {
      const std::optional<int> id = layer->RecIdByIdx(i);
      ASSERT_TRUE(id);
      for (int f = 0; f < layer->FieldCount(); ++f) layer->GetFieldValue(*id, f);
    }
  }
  TTempFolder Folder;
};

// Order files opened through the Moscow flats search tab and saved back.
class TOrderKind : public TFuzzKind {
 public:
  TOrderKind() {
    UpdateVendorFiles(BuiltDefinitionDir(), ExePath());
    Root = TXmlDocument::Load(ExePath() + QStringLiteral("vym.xml"));
    SetXMLDefRootNode(Root.DocumentElement());
    Def = TXmlDocument::Load(ExePath() + QStringLiteral("MskHabit/MskHabit.xml"));
    Desc.Url = QStringLiteral("tolvar://vym5/iwant/msk/habit/");
    Desc.Kind = 2;
    SavePtrToAttr(Def.DocumentElement(), QStringLiteral("page-desc"), &Desc);
    const TComObjectFactory* factory = FindFactory(QStringLiteral("MskHabitSearchFrameClass"));
    EXPECT_TRUE(factory);
    OleCheck(
        const_cast<TComObjectFactory*>(factory)->CreateInstance(nullptr, IVCLClass::IID, Class.PutVoid()));
    Page.setObjectName(QStringLiteral("TMskHabitFrame"));
    Tab.reset(TSearchTabFrame::Create(&Page, Def.DocumentElement(), TXmlNode(), Class.Get()));
    Tab->OnFind = [](TSearchTabFrame*) {};
  }
  QList<QByteArray> Samples() override {
    const QByteArray vendor = FileToBytes(ExePath() + QStringLiteral("MskHabit/MskHabit.zk5.vendor"));
    QByteArray full = vendor;
    full.replace("<prc_min/>", "<prc_min>100</prc_min>")
        .replace("<tlrmqt_min/>", "<tlrmqt_min>2</tlrmqt_min>")
        .replace("<bldtp/>", "<bldtp>1,3</bldtp>")
        .replace("<phones/>", "<phones>123-45-67</phones>");
    // The vendor file is windows-1251.
    const QByteArray placement = QStringEncoder("windows-1251")(QStringLiteral(
        R"(<placement><area>1</area><metro value="3,5" caption="Арбатская, Сокол">)"
        R"(<street value="12" caption="Арбат"/></metro><submoscow value="2" caption="ЦАО"/></placement>)"));
    full.replace(R"(<placement><area/><metro value="" caption=""><street value="" caption=""/></metro>)"
                 R"(<submoscow value="" caption=""/></placement>)",
                 placement);
    return {vendor, full,
            "<qry unit=\"1\"><prc max=\"250\"/><tlrmqt min=\"1\" max=\"2\"/><fltsqtl "
            "min=\"33.5\"/><footfar>7</footfar>"
            "<bldtp>2,4</bldtp><phones>555-12-12</phones><metro>3,17</metro><street>12</street></qry>"};
  }
  void Feed(const QByteArray& input) override {
    const QString in = Folder.File(QStringLiteral("in.zk5"));
    BytesToFile(input, in);
    TScriptedDialogs person;
    person.OnUnexpected = [](const QString&) {};
    Tab->SetParams(Empty());
    person.AnswerFile(in);
    Tab->ActionOpenExecute();
    SaveAndReopen(person);
  }

 protected:
  // Whatever the tab holds is saved as an order that opens again to the same conditions.
  void SaveAndReopen(TScriptedDialogs& person) {
    const QString out = Folder.File(QStringLiteral("out.zk5"));
    QFile::remove(out);
    // Whatever was opened is saved as an order that opens again to the same conditions.
    const QString opened = Conditions();
    person.AnswerFile(out);
    Tab->ActionSaveExecute(false);
    ASSERT_TRUE(IsOrderFile(out));
    Tab->SetParams(Empty());
    person.AnswerFile(out);
    Tab->ActionOpenExecute();
    EXPECT_EQ(Conditions(), opened);
    for (const TDialogRecord& r : person.Records())
      EXPECT_FALSE(r.Text.contains(QStringLiteral("Assertion failed"))) << r.Text.toStdString();
  }

  // The tab's order without what saving adds: the stylesheet and the page it was made for.
  QString Conditions() {
    TXmlNode params = Tab->GetParams();
    for (const char* added : {"xsl-file-name", "check-url"})
      for (TXmlNode n : params.SelectNodes(QLatin1String(added))) n.Remove();
    return params.Xml();
  }
  QString Empty() {
    if (EmptyOrder.isEmpty())
      EmptyOrder = LoadOrderDoc(ExePath() + QStringLiteral("MskHabit/MskHabit.zk5.vendor"))->Xml();
    return EmptyOrder;
  }
  TXmlDocument Root, Def;
  TPageDesc Desc;
  TComPtr<IVCLClass> Class;
  QWidget Page;
  std::unique_ptr<TSearchTabFrame> Tab;
  TTempFolder Folder;
  QString EmptyOrder;
};

// What the placement form answers, as the Moscow flats frame takes it, and the order saved after.
class TPlacementKind : public TOrderKind {
 public:
  QList<QByteArray> Samples() override {
    return {R"(<placement><area>1</area><metro value="3,5" caption="Арбатская, Сокол"><street value="12" )"
            R"(caption="Арбат"/></metro><submoscow value="2" caption="ЦАО"/></placement>)",
            R"(<placement><area>2</area><road value="4" caption="Ленинградское ш."><rgn value="7,9" )"
            R"(caption="Химки, Зеленоград"/></road><extra keep="1">как пришло</extra></placement>)",
            R"(<placement><area/><metro value="" caption=""><street value="" caption=""/></metro>)"
            R"(<submoscow value="" caption=""/></placement>)"};
  }
  void Feed(const QByteArray& input) override {
    TScriptedDialogs person;
    person.OnUnexpected = [](const QString&) {};
    Tab->SetParams(Empty());
    const TXmlDocument reply = TXmlDocument::ParseBytes(input);
    auto* frame = qobject_cast<TMskHabitSearchFrame*>(Tab->InnerFrame());
    ASSERT_TRUE(frame);
    frame->SetPlacement(reply.DocumentElement());
    SaveAndReopen(person);
  }
};

}  // namespace

std::unique_ptr<TFuzzKind> MakePackageKind() {
  return std::make_unique<TPackageKind>();
}
std::unique_ptr<TFuzzKind> MakeTableFileKind() {
  return std::make_unique<TTableFileKind>();
}
std::unique_ptr<TFuzzKind> MakePlacementKind() {
  return std::make_unique<TPlacementKind>();
}
std::unique_ptr<TFuzzKind> MakeOrderKind() {
  return std::make_unique<TOrderKind>();
}
