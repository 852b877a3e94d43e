// The search tab around a recording frame: orders in, the conditions' announcements and the
// automatic search, new and whole-base orders, the find button.
#include "TestSupport.h"

#include "common/USearchTabFrame.h"
#include "main/UVymGlobals.h"

#include "SearchTestSupport.h"

#include "browser/UWebBrowser.h"

#include "VymFrameLib/VymMessages.h"

#include "TestDialogs.h"
#include "com/UDomObject.h"
#include "ui/UMessages.h"
#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelPtr.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A search-condition frame that keeps the order it is given and announces what a test tells it.
class TRecordingSearchFrame : public TVantrelFrame,
                              public IXMLDefinable,
                              public IParamDepot,
                              public IPageRefresh {
  Q_OBJECT
  VYM_FRAME_INTERFACES(TVantrelFrame, IXMLDefinable, IParamDepot, IPageRefresh)
 public:
  // Invokable, so that the frame can be created from its staticMetaObject, which is all that
  // TFrameClass hands out.
  Q_INVOKABLE explicit TRecordingSearchFrame(QWidget* owner) : TVantrelFrame(owner) {
    setObjectName(QStringLiteral("Frame"));
  }
  HRESULT Init(IUnknown*) override { return S_OK; }
  // Replaces the whole order and merges nothing: a node missing from the new text is gone. Tests
  // use this to wipe the conditions with an empty params element.
  HRESULT SetParams(const QString& xml) override {
    Order = TXmlDocument::Parse(xml);
    return S_OK;
  }
  // Detach passes the reference on to the caller, who has to release it.
  HRESULT GetParams(IUnknown** params) override {
    *params = MakeDomObject(Order).Detach();
    return S_OK;
  }
  bool Refresh() override {
    ++Refreshes;
    return true;
  }
  // Sends the change two parents up, with 1 for a change that searches at once and 0 for one that
  // waits. SendMessage returns after the message is handled, so a test can check its counters on
  // the next line.
  void Announce(bool now) { SendMessage(parentWidget()->parentWidget(), WM_DEPOTCHANGED, now ? 1 : 0, 0); }
  TXmlDocument Order = TXmlDocument::Parse(QStringLiteral("<params/>"));
  int Refreshes = 0;
};

// Puts a tab with the recording frame on a page and counts its searches. Three sources meet in an
// order here: the text a test passes in, the default order registered for the page, and the path
// parameters in Desc. Their values differ, so a test can tell which one won.
class SearchTab : public testing::Test {
 protected:
  void SetUp() override {
    Desc.Url = QStringLiteral("tolvar://vym5/iwant/msk/habit/");
    // Each node tries another rule: an area that only fills an empty one, a region that replaces
    // the order's own, and a name that no order here contains.
    Desc.PathParams =
        QStringLiteral("<path><placement><area>2-</area></placement><rgn>50</rgn><nosuch>1</nosuch></path>");
    Page.setObjectName(QStringLiteral("TMskHabitFrame"));
    Def = TXmlDocument::Parse(
        QStringLiteral("<page><search-frame><banner><file-name>none.dic</file-name>"
                       "<last-file-index>0</last-file-index></banner></search-frame></page>"));
    // The attribute refers to Desc itself, so Desc has to live as long as the definition is in
    // use.
    SavePtrToAttr(Def.DocumentElement(), QStringLiteral("page-desc"), &Desc);
    // The settings come from a real file so that a test can load it again and see what the tab
    // stored.
    SettingsFile =
        Folder.Write(QStringLiteral("setup.xml"), "<page-setup><auto-update>true</auto-update></page-setup>");
    Settings = TXmlDocument::Load(SettingsFile);
    Tab = TSearchTabFrame::Create(&Page, Def.DocumentElement(), Settings.DocumentElement(), &Class);
    Tab->OnFind = [this](TSearchTabFrame*) { ++Finds; };
    Tab->OnAutoSearch = [this](TSearchTabFrame*) { ++AutoSearches; };
    // As a result page does: the tab goes onto the page's search sheet, and the page registers its
    // default order under its own key.
    Tab->setParent(&Sheet);
    // The region here is 1 and the path parameters say 50, which shows that the path is applied on
    // top of the default order.
    SetDefSearchParams(
        TXmlDocument::Parse(QStringLiteral("<params><min-updt>100</min-updt><max-updt>900</max-updt>"
                                           "<rgn>1</rgn></params>"))
            .DocumentElement(),
        MakeFrameKey(&Page, &Desc, false));
    Page.resize(600, 400);
    Page.show();
  }
  // Deleted here, while Class, Settings and Def still exist. Left to Sheet, its parent, the tab
  // would go only after those members, since members are destroyed in reverse order of
  // declaration.
  void TearDown() override { delete Tab; }
  TRecordingSearchFrame* Frame() const { return qobject_cast<TRecordingSearchFrame*>(Tab->InnerFrame()); }

  TTempFolder Folder;
  TPageDesc Desc;
  // The page and its search sheet are of different classes, as a result page and its sheet are.
  QFrame Page;
  // Declared after Page so that it is destroyed first and leaves Page's list of children. The
  // other way round, Page would delete a child that is a member and not on the heap.
  QWidget Sheet{&Page};
  TXmlDocument Def;
  QString SettingsFile;
  TXmlDocument Settings;
  TFrameClass Class{TRecordingSearchFrame::staticMetaObject};
  TSearchTabFrame* Tab = nullptr;
  int Finds = 0;
  int AutoSearches = 0;
};

// Sends orders in by SetParams, by the whole-base button and by the new-order button, and reads
// each back from the frame, which keeps exactly what the tab passed on.
TEST_F(SearchTab, EveryOrderGetsTheUpdateRangeAndThePathParameters) {
  ASSERT_TRUE(Frame());
  EXPECT_EQ(Frame()->objectName(), QStringLiteral("TMskHabitFrame_Frame"));
  // Without a banner package no banner shows and no browser is made.
  EXPECT_TRUE(Tab->WebPanel->isHidden());
  EXPECT_FALSE(Tab->WebBrowser->HasView());
  EXPECT_FALSE(Tab->RightWebBrowser->HasView());
  // The minimum of 1 becomes 100, the absent maximum is added as 900, the empty area is filled
  // with "2-" and region 7 gives way to 50.
  Tab->SetParams(
      QStringLiteral("<params><min-updt>1</min-updt><placement><area/></placement><rgn>7</rgn></params>"));
  const TXmlNode order = Frame()->Order.DocumentElement();
  EXPECT_EQ(order.SelectSingleNode(QStringLiteral("min-updt")).Text(), QStringLiteral("100"));
  EXPECT_EQ(order.SelectSingleNode(QStringLiteral("max-updt")).Text(), QStringLiteral("900"));
  EXPECT_EQ(order.SelectSingleNode(QStringLiteral("placement/area")).Text(), QStringLiteral("2-"));
  EXPECT_EQ(order.SelectSingleNode(QStringLiteral("rgn")).Text(), QStringLiteral("50"));
  EXPECT_FALSE(order.SelectSingleNode(QStringLiteral("nosuch")));  // never added
  // "2-" does not overwrite a chosen area.
  Tab->SetParams(QStringLiteral("<params><placement><area>3</area></placement></params>"));
  EXPECT_EQ(Frame()->Order.DocumentElement().SelectSingleNode(QStringLiteral("placement/area")).Text(),
            QStringLiteral("3"));

  // The whole-base order takes its depth from the default order's min-updt, hence 100.
  QTest::mouseClick(Tab->AllBtn, Qt::LeftButton);
  const TXmlNode all = Frame()->Order.DocumentElement();
  EXPECT_EQ(all.SelectSingleNode(QStringLiteral("deep")).Text(), QStringLiteral("100"));
  EXPECT_EQ(all.SelectSingleNode(QStringLiteral("not-null-meets")).Text(), QStringLiteral("1"));
  // A new order begins from the default with region 1, and the path parameters turn it into 50.
  QTest::mouseClick(Tab->NewBtn, Qt::LeftButton);
  EXPECT_EQ(Frame()->Order.DocumentElement().SelectSingleNode(QStringLiteral("rgn")).Text(),
            QStringLiteral("50"));
  QTest::mouseClick(Tab->OkBtn, Qt::LeftButton);
  EXPECT_EQ(Finds, 1);
  EXPECT_EQ(AutoSearches, 0);  // the box is off until the data were open
}

// Follows the automatic search from disabled to enabled, then off and on again by hand. The
// counter runs through the whole test, so each expected number includes the searches before it.
TEST_F(SearchTab, ChangesSearchAutomaticallyOnceTheDataWereOpen) {
  EXPECT_FALSE(Tab->chkAutoUpdate->isEnabled());
  EXPECT_EQ(Tab->chkAutoUpdate->toolTip(), QStringLiteral("Автопоиск будет доступен после первого поиска"));
  // Even a change that asks for an immediate search does nothing while the box is disabled.
  Frame()->Announce(true);
  EXPECT_EQ(AutoSearches, 0);

  Tab->SetDataActive(true);  // checks the box from the settings without searching
  EXPECT_TRUE(Tab->chkAutoUpdate->isChecked());
  EXPECT_EQ(AutoSearches, 0);
  Frame()->Announce(true);
  EXPECT_EQ(AutoSearches, 1);
  // Two waiting changes within a second: one search, a second after the last.
  Frame()->Announce(false);
  // Well under the one-second delay, so the second change arrives while the first is still
  // waiting. The search is then due about 1300 ms after the first change.
  QTest::qWait(300);
  Frame()->Announce(false);
  EXPECT_EQ(AutoSearches, 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return AutoSearches == 2; }, 3000));
  // Longer than the delay, so a search still pending for either change would have raised the count
  // to 3 by now.
  QTest::qWait(1200);
  EXPECT_EQ(AutoSearches, 2);

  // The person's choice is stored; switching it on searches at once.
  QTest::mouseClick(Tab->chkAutoUpdate, Qt::LeftButton);
  EXPECT_FALSE(Tab->chkAutoUpdate->isChecked());
  // Read from the file again, because the document in memory wouldn't show that the choice was
  // written.
  EXPECT_EQ(TXmlDocument::Load(SettingsFile)
                .DocumentElement()
                .SelectSingleNode(QStringLiteral("auto-update"))
                .Text(),
            QStringLiteral("false"));
  // With the box off, an immediate change is ignored and the count stays at 2.
  Frame()->Announce(true);
  EXPECT_EQ(AutoSearches, 2);
  QTest::mouseClick(Tab->chkAutoUpdate, Qt::LeftButton);
  EXPECT_EQ(AutoSearches, 3);
  // The tab passes the refresh on to the frame inside it, whose counter shows a single call.
  EXPECT_TRUE(Tab->RefreshSearchFrame());
  EXPECT_EQ(Frame()->Refreshes, 1);
}

// Saves and opens order files on a page whose definition is itself a file, with its default order
// beside it in the same temporary folder. The frame keeps whatever order gets through, so a
// refused file shows as unchanged conditions.
class OrderFiles : public testing::Test {
 protected:
  void SetUp() override {
    // The default order as shipped. Its single room and its update range differ from what the
    // tests save, which tells a default value from a loaded one.
    Folder.Write(QStringLiteral("def.zk5.vendor"),
                 "<?xml version=\"1.0\" encoding=\"windows-1251\"?><params><min-updt>100</min-updt>"
                 "<max-updt>900</max-updt><rooms>1</rooms></params>");
    // The alias leads to the default order in this folder. The transform's name is the one Order
    // writes into its files, so that those differ from the page only by address.
    DefFile = Folder.Write(
        QStringLiteral("page.xml"),
        "<page><file-aliases><alias name='def.zk5.vendor' file='def.zk5.vendor'/></file-aliases>"
        "<search-frame "
        "Params2LimXSL='MskHabitParams2Lim.xsl'><zkz-path/><banner><file-name>none.dic</file-name>"
        "<last-file-index>0</last-file-index></banner></search-frame></page>");
    Def = TXmlDocument::Load(DefFile);
    SetXMLDefRootNode(Def.DocumentElement());
    Desc.Url = QStringLiteral("tolvar://vym5/iwant/msk/habit/");
    SavePtrToAttr(Def.DocumentElement(), QStringLiteral("page-desc"), &Desc);
    Page.setObjectName(QStringLiteral("TMskHabitFrame"));
    Tab = TSearchTabFrame::Create(&Page, Def.DocumentElement(), TXmlNode(), &Class);
    Tab->OnFind = [](TSearchTabFrame*) {};
  }
  // Deleted before the members it was built from, Class, Desc and Def, are destroyed.
  void TearDown() override { delete Tab; }
  TRecordingSearchFrame* Frame() const { return qobject_cast<TRecordingSearchFrame*>(Tab->InnerFrame()); }
  // Builds an order as the tab stamps it, with this page's transform and the given address. An
  // empty check gives an empty check-url, which names no page.
  QString Order(const QString& check, const QString& rooms = QStringLiteral("3")) {
    return QStringLiteral(
               "<params><xsl-file-name>MskHabitParams2Lim.xsl</xsl-file-name><check-url>%1</check-url>"
               "<rooms>%2</rooms></params>")
        .arg(check, rooms);
  }

  TTempFolder Folder;
  QString DefFile;
  TXmlDocument Def;
  TPageDesc Desc;
  QWidget Page;
  TFrameClass Class{TRecordingSearchFrame::staticMetaObject};
  TSearchTabFrame* Tab = nullptr;
};

// Saves one order and opens it twice, from the menu and through the dialog, then declines to
// overwrite it. The conditions are emptied before each opening, so the two rooms can only come
// from the file.
TEST_F(OrderFiles, SavedOrdersCarryTheirPageAndOpenAgainOnIt) {
  TTestDialogs person;
  Frame()->SetParams(QStringLiteral("<params><rooms>2</rooms><street>Тверская</street></params>"));
  // The name has Cyrillic letters, spaces and an ampersand, which a menu would otherwise take as
  // the mark of a shortcut key.
  const QString file = Folder.File(QStringLiteral("Мой заказ Tom&Jerry.zk5"));
  person.AnswerFile(file);
  Tab->ActionSaveExecute(false);
  // Kept until the end of the test, where the declined save is compared with it byte for byte.
  const QByteArray bytes = FileToBytes(file);
  EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<params>"));
  EXPECT_TRUE(bytes.contains("\xD2\xE2\xE5\xF0\xF1\xEA\xE0\xFF"));  // "Тверская" in windows-1251
  const TXmlDocument saved = *LoadOrderDoc(file);
  EXPECT_EQ(saved.DocumentElement().SelectSingleNode(QStringLiteral("check-url")).Text(), Desc.Url);
  EXPECT_EQ(saved.DocumentElement().SelectSingleNode(QStringLiteral("xsl-file-name")).Text(),
            QStringLiteral("MskHabitParams2Lim.xsl"));
  // The folder is remembered and the order turns up in the menu.
  EXPECT_EQ(QDir(Tab->LastOrderFolder()), QDir(Folder.Path()));
  // Listed with its "&" shown as it is, and opened from the menu.
  QAction* listed = nullptr;
  // In a menu text "&&" is shown as one "&", so the item for "Tom&Jerry" has the text
  // "Tom&&Jerry".
  for (QAction* item : Tab->DirFilesMenu->actions())
    if (item->text() == QString(file).replace(u'&', QStringLiteral("&&"))) listed = item;
  ASSERT_TRUE(listed);
  Frame()->SetParams(QStringLiteral("<params/>"));
  listed->trigger();
  EXPECT_TRUE(person.Texts(TDialogKind::Information).isEmpty())
      << person.Texts(TDialogKind::Information).join(u'\n').toStdString();
  EXPECT_EQ(Frame()->Order.DocumentElement().SelectSingleNode(QStringLiteral("rooms")).Text(),
            QStringLiteral("2"));

  Frame()->SetParams(QStringLiteral("<params/>"));
  person.AnswerFile(file);
  Tab->ActionOpenExecute();
  EXPECT_EQ(Frame()->Order.DocumentElement().SelectSingleNode(QStringLiteral("rooms")).Text(),
            QStringLiteral("2"));
  // The order given to the frame had no min-updt; 100 is the value in the default order file.
  EXPECT_EQ(Frame()->Order.DocumentElement().SelectSingleNode(QStringLiteral("min-updt")).Text(),
            QStringLiteral("100"));

  // Saving over it, answered No, writes nothing.
  Frame()->SetParams(QStringLiteral("<params><rooms>5</rooms></params>"));
  // Two answers are needed in this order: the file name for the dialog, then No to the question
  // about overwriting.
  person.AnswerFile(file);
  person.Answer(TDialogAnswer::No);
  Tab->ActionSaveExecute(false);
  EXPECT_EQ(FileToBytes(file), bytes);
}

// Opens files that differ from a proper order in one respect each, and at the end compares all the
// messages in order. The accepted files leave no message, so an unexpected one also fails the
// comparison.
TEST_F(OrderFiles, OrdersOfOtherPagesAndOtherFilesAreRefused) {
  TTestDialogs person;
  // Shares the "iwant/msk" part with this page and differs only in the last step, which makes it a
  // neighbour; the next file differs from "spb" on.
  const QString neighbour =
      Folder.Write(QStringLiteral("n.zk5"), Order(QStringLiteral("tolvar://vym5/iwant/msk/rent/")).toUtf8());
  const QString other =
      Folder.Write(QStringLiteral("o.zk5"), Order(QStringLiteral("tolvar://vym5/iwant/spb/x/")).toUtf8());
  // Four rooms, where the two files above have three, so the value shows which file was loaded.
  const QString any = Folder.Write(QStringLiteral("a.zk5"), Order(QString(), QStringLiteral("4")).toUtf8());
  const QString junk = Folder.Write(QStringLiteral("junk.zk5"), "no order here");
  const QString old = Folder.Write(QStringLiteral("old.zkz"), "<qry><rooms>1</rooms></qry>");
  // Without a declaration the text is windows-1251.
  const QString bare = Folder.Write(QStringLiteral("bare.zk5"),
                                    "<params><xsl-file-name>MskHabitParams2Lim.xsl</xsl-file-name>"
                                    "<street>\xD2\xE2\xE5\xF0\xF1\xEA\xE0\xFF</street></params>");

  // Only the neighbour's question needs a choice, so one answer is queued.
  person.Answer(TDialogAnswer::No);
  Tab->OpenOrderFile(neighbour);  // a neighbouring page asks first
  Tab->OpenOrderFile(other);      // another page is refused
  // Both files carry a rooms node, so its absence shows that neither reached the frame.
  EXPECT_FALSE(Frame()->Order.DocumentElement().SelectSingleNode(QStringLiteral("rooms")));
  Tab->OpenOrderFile(any);  // no page named: any page with the same transform
  EXPECT_EQ(Frame()->Order.DocumentElement().SelectSingleNode(QStringLiteral("rooms")).Text(),
            QStringLiteral("4"));
  Tab->OpenOrderFile(old);  // an old order without a conversion on this page
  // Only this file has a street, so finding it in the frame also proves that its bytes were
  // decoded correctly.
  Tab->OpenOrderFile(bare);
  EXPECT_EQ(Frame()->Order.DocumentElement().SelectSingleNode(QStringLiteral("street")).Text(),
            QStringLiteral("Тверская"));

  // A file that is no order: the warning, then the open dialog again (cancelled here).
  person.AnswerFile(junk);
  // Cancels the dialog that comes up again after the warning.
  person.AnswerFile(std::nullopt);
  Tab->ActionOpenExecute();
  // Lets the event loop run, so that the second dialog has come and gone before the records are
  // read.
  QTest::qWait(50);
  QStringList texts;
  // File dialogs are recorded too and are left out, since only the messages are compared.
  for (const TDialogRecord& r : person.Records())
    if (r.Kind != TDialogKind::OpenFile) texts << r.Text;
  // Four messages: neighbour, other, old and junk. The first one mixes Latin letters such as "a"
  // and "e" into its Russian words, and the comparison is exact, so retyping it in Cyrillic alone
  // would make the test fail.
  EXPECT_EQ(texts, QStringList(
                       {QStringLiteral("Фaйл зaкaзa \"%1\" нe пpeднaзнaчeн для тeкyщeй cтpaницы.\r\nПри его "
                                       "открытии часть сохранённых параметров не будет отображена.\r\nХотите "
                                       "продолжить?")
                            .arg(neighbour),
                        QStringLiteral("Файл заказа \"%1\" не предназначен для текущей страницы").arg(other),
                        QStringLiteral("Файл \"%1\" не является файлом заказа TolVAR5").arg(old),
                        QStringLiteral("Файл \"%1\" не является файлом заказа TolVAR5").arg(junk)}));
}

// Each file must bring exactly one message and leave the two rooms set at the start.
TEST_F(OrderFiles, BrokenOrForeignFilesAreRefusedAndTheConditionsStay) {
  TTestDialogs person;
  Frame()->SetParams(QStringLiteral("<params><rooms>2</rooms></params>"));
  const QString whole = Order(Desc.Url);
  QByteArray binary(4096, '\0');
  // Steps of 37 modulo 256 run through every byte value, as 37 is odd: 0, 37, 74 and so on, with
  // 259 wrapping to 3 at index 7.
  for (int i = 0; i < binary.size(); ++i) binary[i] = char(i * 37);
  // Half an order, plain bytes, and two well-formed documents: one with the right root but 5 MiB
  // of spaces inside, one of ordinary size with a foreign root.
  const std::pair<const char*, QByteArray> files[] = {
      {"truncated.zk5", whole.left(whole.size() / 2).toUtf8()},
      {"binary.zk5", binary},
      {"huge.zk5", QByteArray("<params>") + QByteArray(5 * 1024 * 1024, ' ') + QByteArray("</params>")},
      {"foreign.zk5", QByteArray("<?xml version=\"1.0\"?><book><title>Заказ</title></book>")},
  };
  for (const auto& [name, bytes] : files) {
    const QString file = Folder.Write(QString::fromLatin1(name), bytes);
    const int before = int(person.Records().size());
    Tab->OpenOrderFile(file);
    // Fatal, because without a new record the text checked next would belong to the file before.
    ASSERT_EQ(int(person.Records().size()), before + 1) << name;
    EXPECT_EQ(person.Records().back().Text,
              QStringLiteral("Файл \"%1\" не является файлом заказа TolVAR5").arg(file))
        << name;
    EXPECT_EQ(Frame()->Order.DocumentElement().SelectSingleNode(QStringLiteral("rooms")).Text(),
              QStringLiteral("2"))
        << name;
  }
}

// Saves with the shift variant, then asks for a new order to see that the stored default is the
// one used.
TEST_F(OrderFiles, ShiftSaveMakesTheOrderThePagesDefault) {
  TTestDialogs person;
  Frame()->SetParams(QStringLiteral("<params><rooms>7</rooms></params>"));
  // Confirms the question this save asks; no file name is queued, as the page's definition decides
  // where the default goes.
  person.Answer(TDialogAnswer::Yes);
  Tab->ActionSaveExecute(true);
  // Written beside the shipped def.zk5.vendor under the name without ".vendor".
  const TXmlDocument stored = TXmlDocument::Load(Folder.File(QStringLiteral("def.zk5")));
  EXPECT_EQ(stored.DocumentElement().SelectSingleNode(QStringLiteral("rooms")).Text(), QStringLiteral("7"));
  // The default isn't stamped with the page's address, unlike an order saved to a named file.
  EXPECT_FALSE(stored.DocumentElement().SelectSingleNode(QStringLiteral("check-url")));
  Frame()->SetParams(QStringLiteral("<params/>"));
  // Seven rooms, and not the one room of the shipped file, show that the stored default has taken
  // over.
  QTest::mouseClick(Tab->NewBtn, Qt::LeftButton);
  EXPECT_EQ(Frame()->Order.DocumentElement().SelectSingleNode(QStringLiteral("rooms")).Text(),
            QStringLiteral("7"));
}

// Builds a package of three pages and a definition that points at the last of them, then checks
// the page shown and the index written back.
TEST(SearchTabBanner, ShowsTheNextBannerOfThePackageAndStoresTheIndex) {
  TTempFolder folder;
  const QByteArray banner =
      "<html><body><div id='parameters'><input id='html-height' value='60'></div></body></html>";
  // Index 2 counts from zero, so it stands for c.html.
  WriteZip(folder.File(QStringLiteral("data/400.dic")),
           {{"a.html", banner}, {"b.html", banner}, {"c.html", banner}});
  const QString defFile = folder.Write(
      QStringLiteral("page.xml"),
      "<page><search-frame><banner><file-name>data\\400.dic</file-name><last-file-index>2</last-file-index>"
      "</banner></search-frame></page>");
  const TXmlDocument def = TXmlDocument::Load(defFile);
  TPageDesc desc;
  desc.Url = QStringLiteral("tolvar://vym5/iwant/msk/habit/");
  SavePtrToAttr(def.DocumentElement(), QStringLiteral("page-desc"), &desc);
  QWidget page;
  TFrameClass cls{TRecordingSearchFrame::staticMetaObject};
  // Declared after page, desc and cls, so the tab is destroyed before the objects it was built
  // from.
  std::unique_ptr<TSearchTabFrame> tab(
      TSearchTabFrame::Create(&page, def.DocumentElement(), TXmlNode(), &cls));
  EXPECT_FALSE(tab->WebPanel->isHidden());
  EXPECT_TRUE(tab->WebBrowser->LocationURL().toLocalFile().endsWith(QStringLiteral("c.html")));
  // Loaded from the file again to see the stored value: after index 2 of three pages the next is
  // 3, which wraps to 0.
  EXPECT_EQ(TXmlDocument::Load(defFile)
                .DocumentElement()
                .SelectSingleNode(QStringLiteral("//last-file-index"))
                .Text(),
            QStringLiteral("0"));
  EXPECT_TRUE(tab->RightWebPanel->isHidden());  // the package has no page for beside the buttons
}
}  // namespace

#include "SearchTabTest.moc"
