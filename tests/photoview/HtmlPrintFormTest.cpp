// The report viewer: maximised over its file, its folder opened, closed with OK or by Esc.
#include "PhotoViewTestSupport.h"
#include "TestDialogs.h"

#include "common/photo/UHtmlPrintForm.h"

#include "browser/UWebBrowser.h"
#include "ui/UActions.h"

#include <QKeyEvent>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

// ShowHtmlFile blocks in a modal loop until the report closes, so each callback is queued with
// WhenShown before the call. The call's result is the point of the test: true after ActionClose,
// false after Esc.
TEST(HtmlPrintForm, ShowsTheReportMaximisedAndTellsHowItWasClosed) {
  TTestDialogs dialogs;
  TTempFolder folder;
  const QString report =
      folder.Write(QStringLiteral("index.html"),
                   "<html><head><title>Отчет</title></head><body><p>Строка</p></body></html>");
  WhenShown<THtmlPrintForm>([&](THtmlPrintForm* p) {
    // A failed ASSERT returns from the lambda early; the guard still closes the window then, and
    // without it ShowHtmlFile would not return.
    const auto close = qScopeGuard([p] { p->ActionClose->Execute(); });
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Отчет за день"));
    ASSERT_TRUE(WaitFor([p] { return p->isMaximized() && p->WB->Title() == QStringLiteral("Отчет"); }));
    ASSERT_TRUE(p->ActionOpenFolder->Execute());
    EXPECT_EQ(dialogs.Texts(TDialogKind::FolderView), QStringList{folder.Path().chopped(1)});
  });
  EXPECT_TRUE(THtmlPrintForm::ShowHtmlFile(report, QStringLiteral("Отчет за день")));

  // Esc in the browser closes without OK; the caption stays when none is given.
  WhenShown<THtmlPrintForm>([&](THtmlPrintForm* p) {
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Просмотр отчета"));
    ASSERT_TRUE(WaitFor([p] { return p->WB->ReadyState() == rsComplete && p->WB->View(); }));
    // Qt WebEngine takes keys in the view's focus proxy, so an event sent to the view itself may
    // go unheeded. The view is the fallback while there is no proxy.
    QWidget* view = p->WB->View()->focusProxy() ? p->WB->View()->focusProxy() : p->WB->View();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &esc);
    // Rejecting the form here turns a failed Esc into a reported failure instead of a modal loop
    // that goes on for good.
    if (p->isVisible()) {
      ADD_FAILURE() << "Esc did not close the report";
      p->reject();
    }
  });
  EXPECT_FALSE(THtmlPrintForm::ShowHtmlFile(report, QString()));
}
}  // namespace
