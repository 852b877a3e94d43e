// What other programs hand over: the conversion service's reply to a spreadsheet, and advert files
// of the "МАКЛЕР" format.
#include "TFuzzKind.h"

#include "MakTestSupport.h"
#include "TestSupport.h"

#include "AdvEd/MskCommreEd/UImportErrorForm.h"
#include "AdvEd/MskCommreEd/URealtoImport.h"

#include "THostComponents.h"
#include "TLoopbackService.h"

#include "datalayer/IDataLayer.h"
#include "datalayer/UDataLayerFactory.h"
#include "ui/USplashForm.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "xml/UXmlDom.h"

#include <QApplication>
#include <QPushButton>
#include <QStringEncoder>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QString kCommreLayer = QStringLiteral("MyBaseDataModule.msk-commre-ed");

QString CommreFields() {
  QString fields;
  for (const char* f : {"act_id", "area_id", "max_sq", "min_sq", "obtp_id", "optp_id", "parking_id",
                        "guard_id", "prcunit_id", "prc", "rgn_id", "str_id", "dead", "archive"})
    fields += QStringLiteral("<field name=\"%1\" type=\"int\"/>").arg(QLatin1String(f));
  for (const char* f : {"phones", "str_text", "bldaddr", "cm"})
    fields += QStringLiteral("<field name=\"%1\" type=\"text\"/>").arg(QLatin1String(f));
  return fields;
}

class TConversionReplyKind : public TFuzzKind {
 public:
  TConversionReplyKind() {
    static const bool registered = (RegisterHostComponents(), true);
    (void)registered;
    Service.Start();
    Root = TXmlDocument::Parse(
        QStringLiteral("<vym><realto-import><service-host>%1</service-host></realto-import>"
                       "<http-transport class=\"VymHost.HTTPTransport\" timeout-ms=\"5000\"/></vym>")
            .arg(Service.ConversionHost()));
    SetXMLDefRootNode(Root.DocumentElement());
    File = Folder.Write(QStringLiteral("adverts.xls"), "spreadsheet bytes");
    // The import's error dialog is closed as soon as it shows.
    QObject::connect(&Closer, &QTimer::timeout, [] {
      if (auto* form = qobject_cast<TImportErrorForm*>(QApplication::activeModalWidget()))
        if (form->isVisible()) form->ButtonCancel->click();
    });
    Closer.start(0);
  }
  ~TConversionReplyKind() override { DataLayerFactory().Unregister(kCommreLayer); }
  QList<QByteArray> Samples() override {
    const QString advert = QStringLiteral(
        "<advert><aptp>5</aptp><area>1</area><optp_id>1</optp_id><act_id>1</act_id><phs>123-45-67</phs>"
        "<max_sq>120.5</max_sq><min_sq>80</min_sq><obtp_id>3</obtp_id><prc_unit_id>2</prc_unit_id><prc>1500</"
        "prc>"
        "<rgn_id>5</rgn_id><str_id>7</str_id><str>Тверская</str><bldaddr>1</bldaddr><cm>Офис &amp; склад</cm>"
        "</advert><advert><aptp>5</aptp><area>2</area><optp_id>2</optp_id><str>Мира</str><prc>20</prc></"
        "advert>"
        "<advert><aptp>3</aptp><area>1</area></advert>");
    return {(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><adverts>") + advert +
             QStringLiteral("</adverts>"))
                .toUtf8(),
            QStringEncoder("windows-1251")(
                QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?><adverts>") + advert +
                QStringLiteral("</adverts>")),
            "<html><body><h1>Software error:</h1><pre>Not a spreadsheet at line 12.</pre></body></html>",
            "<advert><aptp>5</aptp><area>1</area><optp_id>1</optp_id><prc>99</prc></advert>"};
  }
  void Feed(const QByteArray& input) override {
    DataLayerFactory().Unregister(kCommreLayer);
    const TComPtr<IDataLayer> table = CreateDataLayer(
        TXmlDocument::Parse(QStringLiteral("<data-layer class=\"DL.DataLayer\"><table class=\"DL.XMLTable\">"
                                           "<fields>%1</fields><records/></table></data-layer>")
                                .arg(CommreFields()))
            .DocumentElement());
    DataLayerFactory().RegisterLayer(kCommreLayer, table.Get(), false);
    Service.SetConversionReply(input);
    TRealtoImportTarget target;
    target.MainLayer = table.Get();
    ImportRealtoFile(target, File);
    EXPECT_LE(table->RecordCount(), input.count("<aptp>"));
    EXPECT_FALSE(table->Editing());
    EXPECT_FALSE(TSplashForm::IsActive());
  }

 private:
  TLoopbackService Service;
  TXmlDocument Root;
  TTempFolder Folder;
  QString File;
  QTimer Closer;
};

class TMakKind : public TFuzzKind {
 public:
  TMakKind()
      : Page(TXmlDocument::Parse(
            QStringLiteral(
                "<page><mak-import>%1%2<agency-name>Агентство Дом</agency-name></mak-import></page>")
                .arg(DictionaryXml(kAreaNames, QStringLiteral("area-data-layer")),
                     DictionaryXml(kStreetNames, QStringLiteral("street-data-layer"))))) {}
  QList<QByteArray> Samples() override {
    QString text;
    for (int i = 0; i < 3; ++i)
      text += MakBlock({{3, QStringLiteral("Кв.")},
                        {6, QStringLiteral("Тверская ул. Д. %1 корп. 2").arg(i + 1)},
                        {7, QStringLiteral("сокол")},
                        {8, QStringLiteral("10 п")},
                        {10, QStringLiteral("3 комн")},
                        {11, QStringLiteral("72,5")},
                        {13, QStringLiteral("9.25")},
                        {14, QStringLiteral("20")},
                        {16, QStringLiteral("120000")},
                        {20, QStringLiteral("5")},
                        {21, QStringLiteral("17")},
                        {22, QStringLiteral("П")},
                        {38, QStringLiteral("Агентство Дом, тел. 8-495-123-45-67")},
                        {42, QStringLiteral("Альтернатива, чистый подъезд")}});
    return {QStringEncoder("windows-1251")(text), QStringEncoder("IBM866")(text)};
  }
  void Feed(const QByteArray& input) override {
    const TComPtr<IDataLayer> table = CreateDataLayer(
        TXmlDocument::Parse(QStringLiteral("<data-layer class=\"DL.DataLayer\"><table class=\"DL.XMLTable\">"
                                           "<fields>%1</fields><records/></table></data-layer>")
                                .arg(AdvertFieldsXml()))
            .DocumentElement());
    TMakImportTarget target;
    target.MainLayer = table.Get();
    target.Definition = Page.DocumentElement();
    const TMakImportResult r = RunMakImport(target, Folder.Write(QStringLiteral("in.mak"), input));
    EXPECT_EQ(table->RecordCount(), r.Count - r.Errors);
  }

 private:
  TXmlDocument Page;
  TTempFolder Folder;
};

}  // namespace

std::unique_ptr<TFuzzKind> MakeConversionReplyKind() {
  return std::make_unique<TConversionReplyKind>();
}
std::unique_ptr<TFuzzKind> MakeMakKind() {
  return std::make_unique<TMakKind>();
}
