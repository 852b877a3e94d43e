// The commercial property pages: their classes come from the library's coclasses, and the offer
// status is drawn as a picture, status 5 with that of status 2.
#include "TestSupport.h"

#include "MskCommre/UMskCommreFrame.h"

#include "VymFrameLib/VymInterfaces.h"

#include "main/UComServer.h"

#include "com/UComObject.h"

#include <QImage>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

const QMetaObject* ClassOf(const char* coclass) {
  const auto& factories = ComFactories();
  const auto factory = std::find_if(
      factories.begin(), factories.end(),
      [coclass](const TComObjectFactory* f) { return f->CoclassName() == QLatin1String(coclass); });
  if (factory == factories.end()) return nullptr;
  TComPtr<IVCLClass> cls;
  OleCheck(const_cast<TComObjectFactory*>(*factory)->CreateInstance(nullptr, IVCLClass::IID, cls.PutVoid()));
  const QMetaObject* result = nullptr;
  OleCheck(cls->GetClass(&result));
  return result;
}

}  // namespace

TEST(CommrePages, CoclassesGiveTheirClasses) {
  const std::pair<const char*, const char*> cases[] = {
      {"MskCommreFrameClass", "TMskCommreFrame"},
      {"SpbCommreFrameClass", "TSpbCommreFrame"},
      {"MskCommreSearchFrameClass", "TMskCommreSearchFrame"},
      {"SpbCommreSearchFrameClass", "TSpbCommreSearchFrame"}};
  for (const auto& [coclass, name] : cases) {
    const QMetaObject* cls = ClassOf(coclass);
    ASSERT_TRUE(cls) << coclass;
    EXPECT_STREQ(cls->className(), name);
  }
  EXPECT_TRUE(ClassOf("SpbCommreFrameClass")->inherits(ClassOf("MskCommreFrameClass")));
  EXPECT_TRUE(ClassOf("SpbCommreSearchFrameClass")->inherits(ClassOf("MskCommreSearchFrameClass")));
}

TEST(CommrePages, OfferStatusPictures) {
  auto image = [](int status) { return TMskCommreFrame::OfferStatusPicture(status).toImage(); };
  for (const int status : {0, 6, -1}) EXPECT_TRUE(image(status).isNull()) << status;
  for (int a = 1; a <= 4; ++a) {
    ASSERT_FALSE(image(a).isNull()) << a;
    for (int b = a + 1; b <= 4; ++b) EXPECT_NE(image(a), image(b)) << a << " " << b;
  }
  EXPECT_EQ(image(5), image(2));
}
