// The whole road of an internal link: an HTML page of the host, the routing through the shipped
// "actions" section, the host's action object, a new tab.
#include "HtmlTestSupport.h"
#include "TestDialogs.h"

#include "THostInstall.h"
#include "THostPageTab.h"
#include "TLoopbackService.h"
#include "TVymMainWindow.h"

#include "common/UBaseHTMLFrame.h"
#include "common/UUserComplainForm.h"
#include "main/UTolvarUrl.h"

#include "com/UComRuntime.h"
#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelFactory.h"

#include <QFile>
#include <QSignalSpy>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Answers the plain HTML frame as its page class, so the host can build such a page without the
// shared library being loaded.
class THtmlPageCoclass : public TComObject<IVCLClass> {
 public:
  HRESULT GetClass(const QMetaObject** result) override {
    *result = &TBaseHTMLFrame::staticMetaObject;
    return S_OK;
  }
};
constexpr TGUID kHtmlPage = TGUID::FromString("{5D0B7E21-8C4A-4F3E-9B16-2A7C3E5F1D10}");

TEST(HostUrlActions, AnInternalLinkOfAPageOpensAnotherPage) {
  RegisterHostClasses();
  // The program id has to equal the class attribute of the pages in vym.xml below, since that is
  // how a page finds its coclass.
  RegisterInProcessClass(kHtmlPage, QStringLiteral("Test.HtmlPage"),
                         [] { return static_cast<IVCLClass*>(new THtmlPageCoclass); });
  TTestDialogs dialogs;
  TTempFolder folder;
  // The shipped routing is copied next to vym.xml, where the relative src of the mount element
  // looks for it.
  QFile::copy(SourceDir() + QStringLiteral("host/definition/actions.xml"),
              folder.File(QStringLiteral("actions.xml")));
  // The link carries the query ?a=1, while the second page is declared without one. The page must
  // be found all the same, and its tab is checked against the declared address.
  folder.Write(QStringLiteral("first.html"),
               "<html><head><title>Первая</title></head><body>"
               "<a id='next' href='tolvar://vym5/iwant/msk/second/?a=1'>next</a></body></html>");
  folder.Write(QStringLiteral("second.html"), "<html><body>second</body></html>");
  const QString vym =
      folder.Write(QStringLiteral("vym.xml"),
                   "<vym><sections><section caption='Тест'>"
                   "<page url='tolvar://vym5/iwant/msk/first/' title='Первая' class='Test.HtmlPage'>"
                   "<html-file>first.html</html-file></page>"
                   "<page url='tolvar://vym5/iwant/msk/second/' title='Вторая' class='Test.HtmlPage'>"
                   "<html-file>second.html</html-file></page>"
                   "</section></sections><actions><mount src='actions.xml'/></actions></vym>");
  auto definition = std::make_shared<THostDefinition>(TXmlDocument::Load(vym));
  // The routing reads its "actions" section from this root, so the root has to be set before a
  // link is followed. The definition owns the document and outlives the window.
  SetXMLDefRootNode(definition->Document().DocumentElement());
  // An empty object under this name leaves no action object from another definition to answer. The
  // same call at the end does this for the next test.
  VantrelFactory()->RegisterObject(QStringLiteral("actions"), {});
  {
    TVymMainWindow window(definition);
    window.show();
    THostPageTab* first = window.OpenUrl(QStringLiteral("tolvar://vym5/iwant/msk/first/"));
    auto* page = qobject_cast<TBaseHTMLFrame*>(first->PageWidget());
    ASSERT_TRUE(page);
    // The script below needs the link's element, which exists once the document has loaded, hence
    // the wait for this signal.
    QSignalSpy complete(page->Browser(), &TWebBrowser::DocumentComplete);
    ASSERT_TRUE(WaitFor([&] { return complete.count() > 0; }));
    page->ExecScript(QStringLiteral("document.getElementById('next').click()"));
    // Two tabs mean that the link opened a page of its own and did not replace the first.
    ASSERT_TRUE(WaitFor([&] { return window.Tabs()->count() == 2; }));
    EXPECT_EQ(window.CurrentTab()->Page().Url, QStringLiteral("tolvar://vym5/iwant/msk/second/"));
    EXPECT_TRUE(dialogs.Records().empty());
  }
  // The window and its pages went with the block above, so the coclass is withdrawn when no page
  // needs it any more.
  VantrelFactory()->RegisterObject(QStringLiteral("actions"), {});
  UnregisterInProcessClass(kHtmlPage);
}

TEST(HostUrlActions, AComplaintGoesToTheServiceAsItWasWritten) {
  RegisterHostClasses();
  TTestDialogs dialogs;
  TTempFolder folder;
  TLoopbackService service;
  // The service has to run before vym.xml is written, because its address is put into that text.
  service.Start();
  QFile::copy(SourceDir() + QStringLiteral("host/definition/actions.xml"),
              folder.File(QStringLiteral("actions.xml")));
  const QString vym = folder.Write(QStringLiteral("vym.xml"),
                                   QStringLiteral("<vym><actions><mount src='actions.xml'/></actions>"
                                                  "<log-send-data-file>log-send.xml</log-send-data-file>"
                                                  "<log-send-url>%1</log-send-url></vym>")
                                       .arg(service.LogSendUrl())
                                       .toUtf8());
  // This document owns the nodes the routing reads, so it has to live until the navigation is
  // done.
  const TXmlDocument root = TXmlDocument::Load(vym);
  SetXMLDefRootNode(root.DocumentElement());
  VantrelFactory()->RegisterObject(QStringLiteral("actions"), {});
  const QByteArray message =
      LogSendDocument(QStringLiteral("TolVAR5: жалоба (цена)"),
                      ComplaintBody(QStringLiteral("Квартира"), QStringLiteral("цена")));
  // The address opened below carries nothing of the message. The action takes it from the file
  // that log-send-data-file names, so the file must be written first.
  BytesToFile(message, folder.File(QStringLiteral("log-send.xml")));
  EXPECT_TRUE(NavigateTolvarURL(QStringLiteral("tolvar://nol5/log-send/"), nullptr,
                                QStringLiteral("from=vym5"), false));
  // There is no wait here: the message must have arrived by the time NavigateTolvarURL returns.
  // The check also guards front() against an empty list.
  ASSERT_EQ(service.ReceivedLogs().size(), 1);
  // Whole byte arrays are compared, so even a harmless change of encoding or spacing on the way
  // would fail.
  EXPECT_EQ(service.ReceivedLogs().front(), message);
  ASSERT_FALSE(dialogs.Records().empty());
  // Only the last dialog is compared, as the confirmation has to be the final word to the user.
  EXPECT_EQ(dialogs.Records().back().Text, QStringLiteral("Сообщение отправлено"));
  VantrelFactory()->RegisterObject(QStringLiteral("actions"), {});
}

}  // namespace
