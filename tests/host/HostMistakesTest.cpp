// A host that leaves out a step or takes one wrongly hears which step, not only a unit and a line.
#include "HostTestSupport.h"

#include "THostSettings.h"

#include "ui/UApplication.h"
#include "utils/UVymError.h"

namespace {

class HostMistakes : public THostTest {};

QString FailureOfPage(const THostPage& page, const TXmlNode& definition) {
  try {
    THostPageTab tab(page, definition);
  } catch (const EVymError& e) {
    return e.text();
  }
  return QString();
}

TEST_F(HostMistakes, EachNamesWhatTheHostMustDo) {
  StartHost();
  const auto definition = LoadHostDefinition();
  const THostPage* page = definition->FindPage(QStringLiteral("tolvar://vym5/iwant/msk/habit/"));
  ASSERT_TRUE(page);

  // No main window registered, then the host's "page" element handed over instead of what it mounts.
  SetApplicationMainForm(nullptr);
  EXPECT_TRUE(FailureOfPage(*page, PageDefinition(*page))
                  .contains(QStringLiteral("no main form answers IVymMainForm: the host registers its main "
                                           "window with SetApplicationMainForm")));
  Window();
  EXPECT_TRUE(FailureOfPage(*page, page->Node).contains(QStringLiteral("not the page element")));
  // Done rightly, the same page is built.
  EXPECT_EQ(FailureOfPage(*page, PageDefinition(*page)), QString());
}

}  // namespace
