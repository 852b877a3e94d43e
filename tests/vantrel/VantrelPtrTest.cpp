/*
 * Checks the handles that let an XML attribute refer to a live C++ object. A handle is text looked
 * up in a table, and it must give the object back only for the type it was saved with and only
 * until the object is forgotten or destroyed.
 */
#include "TestSupport.h"
#include "VantrelTestUtil.h"

#include "vantrel/UVantrelPtr.h"

#include <QObject>

#include <memory>

#include <gtest/gtest.h>

namespace {

struct TDesc {
  int Kind = 0;
};
struct TOther {
  int Value = 0;
};
class TWatched : public QObject {};

TEST(VantrelPtr, AHandleGivesBackOnlyTheLiveObjectOfItsType) {
  const TXmlDocument doc = TXmlDocument::Parse(QStringLiteral("<page/>"));
  TXmlNode page = doc.DocumentElement();
  TDesc desc{7};
  SavePtrToAttr(page, QStringLiteral("page-desc"), &desc);
  const QString handle = page.Attr(QStringLiteral("page-desc"));
  EXPECT_EQ(LoadPtrFromAttr<TDesc>(page, QStringLiteral("page-desc")), &desc);
  EXPECT_EQ(PtrHandle(&desc), handle);  // saved again: the same text
  // Found only by the type it was saved as, and never from made-up text.
  EXPECT_EQ(LoadPtrFromAttr<TOther>(page, QStringLiteral("page-desc")), nullptr);
  // The four forgeries are the bare address as a number, a well-formed handle that was never
  // issued, the real handle with its last part replaced, and an empty string.
  for (const QString& forged :
       {QString::number(reinterpret_cast<quintptr>(&desc)), QStringLiteral("obj:1:0000000000000000"),
        handle.left(handle.lastIndexOf(QLatin1Char(':'))) + QStringLiteral(":ffffffffffffffff"), QString()}) {
    page.SetAttr(QStringLiteral("forged"), forged);
    EXPECT_EQ(LoadPtrFromAttr<TDesc>(page, QStringLiteral("forged")), nullptr) << forged;
  }
  EXPECT_EQ(LoadPtrFromAttr<TDesc>(page, QStringLiteral("missing")), nullptr);
  EXPECT_EQ(LoadPtrFromAttr<TDesc>(TXmlNode(), QStringLiteral("page-desc")), nullptr);

  // The attribute keeps its text; only the table entry goes, so the same lookup now gives null.
  ForgetPtr(&desc);
  EXPECT_EQ(LoadPtrFromAttr<TDesc>(page, QStringLiteral("page-desc")), nullptr);
  // A new object at the same address gets a new handle; the old one stays dead.
  SavePtrToAttr(page, QStringLiteral("again"), &desc);
  EXPECT_NE(page.Attr(QStringLiteral("again")), handle);
  EXPECT_EQ(PtrFromHandle<TDesc>(handle), nullptr);
  // A plain struct cannot announce its own end, so its entry has to be removed by hand before desc
  // leaves the stack.
  ForgetPtr(&desc);
}

TEST(VantrelPtr, QObjectsLeaveTheTableWhenDestroyed) {
  const TXmlDocument doc = TXmlDocument::Parse(QStringLiteral("<page/>"));
  auto object = std::make_unique<TWatched>();
  SavePtrToAttr(doc.DocumentElement(), QStringLiteral("owner"), object.get());
  // The same object is saved a second time under its base type, so its destruction must clear both
  // entries.
  SavePtrToAttr(doc.DocumentElement(), QStringLiteral("base"), static_cast<QObject*>(object.get()));
  EXPECT_EQ(LoadPtrFromAttr<TWatched>(doc.DocumentElement(), QStringLiteral("owner")), object.get());
  EXPECT_EQ(LoadPtrFromAttr<QObject>(doc.DocumentElement(), QStringLiteral("base")), object.get());
  object.reset();
  EXPECT_EQ(LoadPtrFromAttr<TWatched>(doc.DocumentElement(), QStringLiteral("owner")), nullptr);
  EXPECT_EQ(LoadPtrFromAttr<QObject>(doc.DocumentElement(), QStringLiteral("base")), nullptr);
}

}  // namespace
