// Texts that come from outside one at a time: phone numbers typed or imported, the pages' own links,
// and the filters that search parameters become.
#include "TFuzzKind.h"

#include "TestSupport.h"

#include "main/UTolvarUrl.h"
#include "utils/UPhoneUtils.h"

#include "com/UComObject.h"
#include "com/UComRuntime.h"
#include "datalayer/IDataLayer.h"
#include "datalayer/UDataLayerFactory.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelFactory.h"
#include "xml/UXmlDom.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Outside bytes as both readers of the system take them.
QList<QString> Texts(const QByteArray& input) {
  return {QString::fromUtf8(input), QStringDecoder("windows-1251").decode(input)};
}

class TPhoneInput : public TFuzzKind {
 public:
  QList<QByteArray> Samples() override {
    return {"123-45-67", "8-495-123-4567", "8 (916) 123-45-67, 123-4567; 555 1212",
            "+7 495 1234567, тел. 89161234567, абонент 12345, спросить Ивана",
            "Тел.:(495)123-45-67 (дом.) 8-903-111-22-33 моб"};
  }
  void Feed(const QByteArray& input) override {
    for (const QString& text : Texts(input)) {
      if (const std::optional<TPhoneNumber> phone = RecognizePhone(text)) {
        // What the unit writes it reads back as the same number.
        const QString written = FormatPhoneValue(phone->Value);
        const std::optional<TPhoneNumber> again = RecognizePhone(written);
        EXPECT_TRUE(again && again->Value == phone->Value) << written.toStdString();
      }
      SplitPhoneList(text);
      SplitPhoneList(text, u';');
      QString rest = text;
      ExtractPhonesFromText(rest);
      EXPECT_LE(rest.size(), text.size());
      for (const qsizetype caret : {qsizetype(0), text.size() / 2, text.size()})
        for (const QChar key : {u'7', u',', u' ', u'-', u'ж', u'\b'}) PhoneKeyDecision(text, int(caret), key);
    }
  }
};

// The action every internal URL of the test's routing table reaches.
struct TCall {
  QString Url, Params;
};
std::vector<TCall> gCalls;
class TRecordingAction : public TComObject<IUrlAction> {
 public:
  HRESULT Execute(IVymMainForm*, const QString& url, const QString& params) override {
    gCalls.push_back({url, params});
    return S_OK;
  }
};
constexpr TGUID kRecordingAction = TGUID::FromString("{8E4A61C2-1F3B-4D75-9A0E-6B2C7D13F501}");

class TUrlKind : public TFuzzKind {
 public:
  TUrlKind() {
    // The shipped routing table, every action replaced by the recorder.
    QString actions = FileToStr(BuiltDefinitionDir() + QStringLiteral("actions.xml"));
    actions.replace(QRegularExpression(QStringLiteral("class=\"[^\"]*\"")),
                    QStringLiteral("class=\"Fuzz.RecordingAction\""));
    Folder.Write(QStringLiteral("actions.xml"), actions.toUtf8());
    Root = TXmlDocument::Load(
        Folder.Write(QStringLiteral("vym.xml"), "<vym><actions><mount src='actions.xml'/></actions></vym>"));
    SetXMLDefRootNode(Root.DocumentElement());
    VantrelFactory()->RegisterObject(QStringLiteral("actions"), {});
    RegisterInProcessClass(kRecordingAction, QStringLiteral("Fuzz.RecordingAction"),
                           [] { return static_cast<IUrlAction*>(new TRecordingAction); });
  }
  ~TUrlKind() override {
    UnregisterInProcessClass(kRecordingAction);
    VantrelFactory()->RegisterObject(QStringLiteral("actions"), {});
  }
  QList<QByteArray> Samples() override {
    return {"tolvar://vym5/iwant/msk/habit/?from=tree", "tolvar://vym5/new-search/",
            "tolvar://nol5/update/?a=1&b=%D0%B0",       "TOLVAR://VYM5:8080/pages/my-base/#top",
            "tolvar://user:secret@nol5/log-send/?x=1",  "http://example.invalid/iwant/msk/"};
  }
  void Feed(const QByteArray& input) override {
    const QString url = QString::fromUtf8(input);
    gCalls.clear();
    if (!NavigateTolvarURL(url, nullptr, QStringLiteral("from=vym5"), false)) {
      EXPECT_FALSE(IsTolvarURL(url));
      EXPECT_TRUE(gCalls.empty());
      return;
    }
    ASSERT_EQ(gCalls.size(), 1u);
    // The action gets the URL without port and parameters.
    const QUrl given(gCalls[0].Url);
    EXPECT_EQ(given.port(), -1) << gCalls[0].Url.toStdString();
    EXPECT_FALSE(given.hasQuery()) << gCalls[0].Url.toStdString();
  }

 private:
  TTempFolder Folder;
  TXmlDocument Root;
};

class TLimKind : public TFuzzKind {
 public:
  TLimKind() {
    Layer = CreateDataLayer(TXmlDocument::Parse(QStringLiteral(R"(
<data-layer class="DL.DataLayer"><table class="DL.XMLTable">
  <fields><field name="n" type="int"/><field name="m" type="int"/><field name="f" type="float"/>
    <field name="t" type="text"/><field name="b" type="bin"/></fields>
  <records><record n="1" m="2" f="1.5" t="Арбат"/><record n="5" t="Тверская ул."/><record f="-3" m="-7"/>
    <record n="2147483647" m="-2147483647" f="1e300" t=""/><record n="3" m="3" t="арбат"/></records>
</table></data-layer>)"))
                                .DocumentElement());
  }
  QList<QByteArray> Samples() override {
    return {
        R"(<lim><limit class="DL.IntLimit" field="n" min="1" max="5"/><limit class="DL.FloatLimit" field="f" min="-3.5" not-null-meets="1"/></lim>)",
        R"(<lim><limit class="DL.IntSetLimit" field="m" values="2,3,-7,100,2000000,5"/><limit class="DL.StrLimit" field="t" eq="АРБ" eq-subst-pos="0"/></lim>)",
        R"(<lim><limit class="DL.BooleanLimit" op="or"><limit class="DL.NotLimit"><limit class="DL.HasValueLimit" field="t"/></limit><limit class="DL.FieldCmpLimit" field="n" other="m" op="ge"/></limit></lim>)",
        R"(<limit class="DL.StrLimit" field="t" eq="ул" eq-subst-pos="-1"/>)",
        R"(<lim><limit class="DL.IntLimit" field="n" eq="3"/><limit class="DL.IntSetLimit" field="n" values=""/></lim>)"};
  }
  void Feed(const QByteArray& input) override {
    Layer->SetLimXmlEx(QString(), lfQuiet);
    const int all = Layer->RecordCount();
    for (const QString& lim : Texts(input)) {
      try {
        Layer->SetLimXmlEx(lim, lfQuiet);
      } catch (const EVymError&) {
        // A filter that cannot be applied leaves the records as they were.
        EXPECT_EQ(Layer->RecordCount(), all);
        throw;
      }
      EXPECT_LE(Layer->RecordCount(), all);
      Layer->SetLimXmlEx(QString(), lfQuiet);
    }
  }

 private:
  TComPtr<IDataLayer> Layer;
};

}  // namespace

std::unique_ptr<TFuzzKind> MakePhoneKind() {
  return std::make_unique<TPhoneInput>();
}
std::unique_ptr<TFuzzKind> MakeUrlKind() {
  return std::make_unique<TUrlKind>();
}
std::unique_ptr<TFuzzKind> MakeLimKind() {
  return std::make_unique<TLimKind>();
}
