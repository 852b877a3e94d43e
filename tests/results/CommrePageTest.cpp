// The commercial property pages: their classes come from the library's coclasses, and the offer
// status is drawn as a picture, status 5 with that of status 2.
#include "PageTestSupport.h"
#include "TestSupport.h"

#include "MskCommre/UMskCommreFrame.h"

#include "VymFrameLib/VymInterfaces.h"

#include "main/UComServer.h"

#include "com/UComObject.h"

#include <QImage>

#include <algorithm>

#include <gtest/gtest.h>

// Each pair is looked up by its coclass name in ClassOf, and the meta-object found must carry the
// expected class name.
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
  // The name checks above don't cover ancestry, so the two St Petersburg classes are also checked
  // to derive from their Moscow counterparts.
  EXPECT_TRUE(ClassOf("SpbCommreFrameClass")->inherits(ClassOf("MskCommreFrameClass")));
  EXPECT_TRUE(ClassOf("SpbCommreSearchFrameClass")->inherits(ClassOf("MskCommreSearchFrameClass")));
}

TEST(CommrePages, OfferStatusPictures) {
  auto image = [](int status) { return TMskCommreFrame::OfferStatusPicture(status).toImage(); };
  // Numbers just outside 1 to 5 give a null picture, which stays null as an image.
  for (const int status : {0, 6, -1}) EXPECT_TRUE(image(status).isNull()) << status;
  // Statuses 1 to 4 are compared pairwise, b starting at a + 1, which makes six pairs, each with
  // two different pictures.
  for (int a = 1; a <= 4; ++a) {
    ASSERT_FALSE(image(a).isNull()) << a;
    for (int b = a + 1; b <= 4; ++b) EXPECT_NE(image(a), image(b)) << a << " " << b;
  }
  EXPECT_EQ(image(5), image(2));
}
