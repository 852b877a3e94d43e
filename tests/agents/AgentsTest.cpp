/*
 * Drives the agents list, its edit dialog and the selection dialog against a table built from the
 * shipped definitions, with scripted answers in place of message boxes. A process-wide environment
 * loads the settings first; then each test gets its own table, registered under the name the frame
 * looks up. Tests add rows straight to that table, act through the frame or a dialog, and read the
 * table back to see what was stored. Modal dialogs block their caller, so whatever has to happen
 * inside one is queued before it opens.
 */
#include "TestDialogs.h"
#include "TestSupport.h"

#include "AdvEd/MskHabitEd/UBrokerEditForm.h"
#include "AdvEd/MskHabitEd/UBrokerSelectForm.h"
#include "AdvEd/MskHabitEd/UBrokersFrame.h"
#include "AdvEd/common/UAdvUtils.h"

#include "VymFrameLib/VymMessages.h"

#include "datalayer/UDataLayerFactory.h"
#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"
#include "ui/UMessages.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UVantrelFactory.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Agents::SetUp registers the table under this name and TearDown removes it. A frame made in
// between finds its data through the name, not through a pointer handed to it.
const QString kLayer = QStringLiteral("MyBaseDataModule.brokers");

// The advert settings of the process: the shipped agents frame over the registered agents table,
// the shipped stylesheets by their aliases.
class TAgentsEnvironment : public testing::Environment {
 public:
  // googletest runs this once, before the first test. Both XML files must be written before the
  // page is loaded and handed over, because page.xml mounts setup.xml from the same folder and the
  // frame definition by its full path.
  void SetUp() override {
    VantrelFactory()->RegisterFileAliases(
        TXmlDocument::Load(BuiltDefinitionDir() + QStringLiteral("vym.xml")).DocumentElement());
    const QString page =
        Folder.Write(QStringLiteral("page.xml"),
                     "<page><setup><mount src='setup.xml'/></setup>"
                     "<brokers-frame><mount src='" +
                         (BuiltDefinitionDir() + QStringLiteral("brokers/brokers-frame.xml")).toUtf8() +
                         "'/></brokers-frame></page>");
    Folder.Write(QStringLiteral("setup.xml"), "<setup/>");
    // Hands the page to the settings object. Later calls without an argument, such as the
    // BrokerAddPhones() check in the selection test, read the same settings.
    GetAdvSetup(TXmlDocument::Load(page).DocumentElement());
  }
  // Holds page.xml and setup.xml. As a member of the environment it lasts through all the tests.
  TTempFolder Folder;
};
// The call has to happen during static initialisation, before the tests are run, and a
// namespace-level constant is what triggers it. googletest owns the environment and deletes it, so
// nothing here may.
const auto* const kEnvironment = testing::AddGlobalTestEnvironment(new TAgentsEnvironment);

// A fresh agents table, registered where the shipped frame looks for it.
class Agents : public testing::Test {
 protected:
  // Loads the definition from a copy in the fixture's own folder and takes its data-layer child,
  // the part CreateDataLayer needs. Registration comes last, once the layer exists.
  void SetUp() override {
    const QString table =
        Folder.Write(QStringLiteral("brokers-table.xml"),
                     FileToBytes(BuiltDefinitionDir() + QStringLiteral("brokers/brokers-table.xml")));
    const TXmlNode definition =
        TXmlDocument::Load(table).DocumentElement().FirstChildElement(QStringLiteral("data-layer"));
    Table = CreateDataLayer(definition);
    DataLayerFactory().RegisterLayer(kLayer, Table.Get(), false);
  }
  // Frees the name, so that the next test can register its own table under it.
  void TearDown() override { DataLayerFactory().Unregister(kLayer); }

  // Adds an agent and returns the record id given by PostChanges; -2 asks EditRec for a new
  // record. An empty phones argument leaves that field unset, while dead is written each time, so
  // a live agent holds 0 and not an empty value. A test can therefore compare the field with "0".
  int Add(const QString& name, const QString& phones = QString(), int dead = 0) {
    Table->EditRec(-2);
    Table->SetFieldValue(Table->FieldIdByName(QStringLiteral("name")), name);
    if (!phones.isEmpty()) Table->SetFieldValue(Table->FieldIdByName(QStringLiteral("phones")), phones);
    Table->SetFieldValue(Table->FieldIdByName(QStringLiteral("dead")), dead);
    const int id = Table->PostChanges();
    Table->Refresh();
    return id;
  }
  // Reads from the table itself and not through the frame's filtered view, so agents marked as
  // deleted can be checked too. A missing value comes back as an empty string, which differs from
  // "0".
  QString Field(int recId, const char* field) {
    return Table->GetFieldValue(recId, Table->FieldIdByName(QString::fromLatin1(field)))
        .value_or(QVariant())
        .toString();
  }
  // Names in the order the frame lists them. The refresh comes first because tests change the
  // table behind the frame's back. Each index is below RecordCount, so the record id can be
  // dereferenced.
  QStringList LiveNames(TBrokersFrame& frame) {
    frame.DLW->Refresh();
    QStringList names;
    for (int i = 0; i < frame.DLW->RecordCount(); ++i)
      names << frame.DLW->GetFieldValue(*frame.DLW->RecIdByIdx(i), QStringLiteral("name"))->toString();
    return names;
  }

  // Declared before Table and so destroyed after it: the layer lets go before the folder does.
  TTempFolder Folder;
  TComPtr<IDataLayer> Table;
  // Stands in for the user at message boxes. A test sets the reply with Answer() before the action
  // that asks, then reads what was shown from Records() or Texts().
  TTestDialogs Dialogs;
};

// Builds an advert table in memory with the single field broker_ruid. The text given is pasted in
// as the records, so "<record/><record broker_ruid='X-1'/>" makes one advert without an agent and
// one with. It is read as Latin-1, so other letters would be garbled.
TComPtr<IDataLayer> Adverts(const char* records) {
  return CreateDataLayer(
      TXmlDocument::Parse(QStringLiteral("<data-layer class='DL.DataLayer'><table class='DL.XMLTable'>"
                                         "<fields><field name='broker_ruid' type='text'/></fields>"
                                         "<records>%1</records></table></data-layer>")
                              .arg(QLatin1String(records)))
          .DocumentElement());
}

TEST_F(Agents, TheDefaultAgentIsMadeOnceAndNamedInTheAdvert) {
  // A deleted default agent is no default agent.
  Add(kDefaultBrokerName, QString(), 1);
  // Two adverts without an agent and one that already names X-1, for the three outcomes checked
  // below.
  const TComPtr<IDataLayer> adverts = Adverts("<record/><record/><record broker_ruid='X-1'/>");
  const int first = *adverts->RecIdByIdx(0);
  // The record is opened for editing first, and EnsureBroker puts the ruid into that open edit.
  // Posting stays with the caller, which is why the stored value is read only after PostChanges.
  adverts->EditRec(first);
  const std::optional<QString> ruid = EnsureBroker(adverts.Get(), Table.Get(), first, kDefaultBrokerName);
  ASSERT_TRUE(ruid);
  // One live agent, although the table now has two rows of that name: the deleted row was neither
  // reused nor counted.
  EXPECT_EQ(CountLiveBrokersNamed(Table.Get(), kDefaultBrokerName), 1);
  adverts->PostChanges();
  EXPECT_EQ(adverts->GetFieldValue(first, adverts->FieldIdByName(QStringLiteral("broker_ruid")))->toString(),
            *ruid);

  // Another advert gets the same agent; one that names its own keeps it.
  EXPECT_EQ(EnsureBroker(adverts.Get(), Table.Get(), *adverts->RecIdByIdx(1), kDefaultBrokerName), ruid);
  // An empty result means that the advert already had an agent and nothing was assigned.
  EXPECT_FALSE(EnsureBroker(adverts.Get(), Table.Get(), *adverts->RecIdByIdx(2), kDefaultBrokerName));
  EXPECT_EQ(CountLiveBrokersNamed(Table.Get(), kDefaultBrokerName), 1);

  // A new advert has no record yet: the agent reaches it through its loaded parameters.
  TXmlDocument params = TXmlDocument::Parse(QStringLiteral("<params><broker_ruid/></params>"));
  // Record id -2 stands for the advert not yet stored. The ruid is returned as before and also
  // written as text into the broker_ruid element of the given parameters.
  EXPECT_EQ(EnsureBroker(adverts.Get(), Table.Get(), -2, kDefaultBrokerName, params.DocumentElement()), ruid);
  EXPECT_EQ(params.DocumentElement().FirstChildElement(QStringLiteral("broker_ruid")).Text(), *ruid);
  const int live = *FindLiveBrokerNamed(Table.Get(), kDefaultBrokerName);
  EXPECT_TRUE(IsDefaultBroker(Table.Get(), live));
}

// Deleting sets dead to 1 and keeps the row, so Field() can still read the agents that have left
// the list. With marked records the action works on all of them; with none it works on the current
// record, and the question is worded differently.
TEST_F(Agents, TheListShowsLiveAgentsAndKeepsTheLastDefaultOne) {
  const int def1 = Add(kDefaultBrokerName);
  const int def2 = Add(kDefaultBrokerName);
  const int ivan = Add(QStringLiteral("Иван"), QStringLiteral("123-4567"));
  const int petr = Add(QStringLiteral("Пётр"));
  Add(QStringLiteral("Уволен"), QString(), 1);
  // Made without a parent and held on the stack; it finds the table by the name registered in
  // SetUp.
  TBrokersFrame frame(nullptr);
  EXPECT_EQ(LiveNames(frame), (QStringList{kDefaultBrokerName, kDefaultBrokerName, QStringLiteral("Иван"),
                                           QStringLiteral("Пётр")}));

  // Marked: the first default agent goes, the second is then the last and stays; the others go.
  for (const int id : {def1, def2, ivan}) frame.DLW->SetMarked(id, true);
  // The reply has to be in place beforehand, because the question is asked inside
  // ActionDeleteExecute.
  Dialogs.Answer(TDialogAnswer::Yes);
  frame.ActionDeleteExecute();
  EXPECT_TRUE(frame.Changed);
  EXPECT_EQ(Dialogs.Records().back().Text,
            QStringLiteral("Вы действительно хотите удалить отмеченные записи?"));
  EXPECT_EQ(Field(def1, "dead"), QStringLiteral("1"));
  EXPECT_EQ(Field(def2, "dead"), QStringLiteral("0"));
  EXPECT_EQ(Field(ivan, "dead"), QStringLiteral("1"));
  // The marks are cleared for def2 too, although it was kept. The next delete therefore falls back
  // to the current record.
  EXPECT_EQ(frame.DLW->MarkedCount(), 0);
  EXPECT_EQ(LiveNames(frame), (QStringList{kDefaultBrokerName, QStringLiteral("Пётр")}));

  // Alone, the last default agent cannot be deleted, nor edited.
  frame.Grid->SetCurRecId(def2);
  frame.ActionDeleteExecute();
  EXPECT_EQ(Dialogs.Texts(TDialogKind::Warning).last(),
            QStringLiteral("Агента \"<по умолчанию>\" удалить нельзя"));
  frame.ActionEditExecute();
  EXPECT_EQ(Dialogs.Texts(TDialogKind::Warning).last(),
            QStringLiteral("Агента \"<по умолчанию>\" редактировать нельзя"));

  // Another agent: No keeps it, Yes deletes it.
  frame.Grid->SetCurRecId(petr);
  // With No the row must stay untouched, dead still 0. The same record is then deleted with Yes,
  // so the reply alone makes the difference.
  Dialogs.Answer(TDialogAnswer::No);
  frame.ActionDeleteExecute();
  EXPECT_EQ(Field(petr, "dead"), QStringLiteral("0"));
  Dialogs.Answer(TDialogAnswer::Yes);
  frame.ActionDeleteExecute();
  EXPECT_EQ(Dialogs.Records().back().Text, QStringLiteral("Вы действительно хотите удалить текущую запись?"));
  EXPECT_EQ(LiveNames(frame), QStringList{kDefaultBrokerName});
}

// Runs the edit dialog through a list of inputs on one record. The cases share that record, so
// their order matters: four refusals must leave it as it was, and the two saves that follow build
// on each other.
TEST_F(Agents, TheDialogChecksNamesAgainstLiveAgents) {
  const int ivan = Add(QStringLiteral("Иван"), QStringLiteral("123-4567"));
  Add(QStringLiteral("Пётр"), QStringLiteral("765-4321"));
  Add(QStringLiteral("Уволен"), QStringLiteral("111-1111"), 1);
  TBrokersFrame frame(nullptr);
  IDataLayer* layer = frame.DLW->DataLayer();
  // One attempt to save: what is typed and the one message expected.
  struct Case {
    QString name;
    QString phones;
    QString warning;  // empty when saved
  };
  // The first name differs from a live agent's only in letter case, which counts as the same name.
  // Two spaces count as an empty name, and angle brackets are refused. "ИВАН" passes because a
  // record is not compared with itself, and "Уволен" passes because its other holder is dead.
  for (const Case& c : {
           Case{QStringLiteral("пЁтр"), QStringLiteral("1"),
                QStringLiteral("Агент с именем \"пЁтр\" уже существует")},
           {QStringLiteral("  "), QStringLiteral("1"), QStringLiteral("Необходимо заполнить поле \"Агент\"")},
           {QStringLiteral("Иван"), QString(), QStringLiteral("Необходимо заполнить поле \"Телефоны\"")},
           {QStringLiteral("Иван <Грозный>"), QStringLiteral("1"),
            QStringLiteral("Недопустимое имя агента: \"Иван <Грозный>\"")},
           {QStringLiteral("ИВАН"), QStringLiteral(" 8-495-123-4567 "), QString()},
           {QStringLiteral("Уволен"), QStringLiteral("222-2222"), QString()},
       }) {
    TBrokerEditForm form(layer, ivan, frame.Grid);
    form.LoadData();
    // Also checks the case before: after the refusals the form still loads 123-4567, and after the
    // first save it loads 8-495-123-4567 without the spaces around it.
    EXPECT_EQ(form.ePhones->text(), Field(ivan, "phones"));
    form.eName->setText(c.name);
    form.ePhones->setText(c.phones);
    // Forgets earlier messages, so the count of one below belongs to this save alone.
    Dialogs.ClearRecords();
    EXPECT_EQ(form.SaveData(), c.warning.isEmpty()) << c.name.toStdString();
    if (!c.warning.isEmpty()) {
      ASSERT_EQ(Dialogs.Records().size(), 1u);
      EXPECT_EQ(Dialogs.Records()[0].Text, c.warning);
    } else {
      EXPECT_EQ(Field(ivan, "name"), c.name);
      EXPECT_EQ(Field(ivan, "phones"), c.phones.trimmed());
      // A save leaves the grid on the saved record.
      EXPECT_EQ(frame.Grid->GetCurRecId(), ivan);
    }
  }

  // A new agent, and the default agent's name that cannot be changed.
  TBrokerEditForm added(layer, -2, frame.Grid);
  added.LoadData();
  added.eName->setText(QStringLiteral("Сидор"));
  added.ePhones->setText(QStringLiteral("333-3333"));
  ASSERT_TRUE(added.SaveData());
  EXPECT_EQ(Field(added.RecId(), "name"), QStringLiteral("Сидор"));
  // The agent is added while the frame is open, and its id goes straight to the form. Only the
  // name has to be read-only here.
  TBrokerEditForm protectedName(layer, Add(kDefaultBrokerName), frame.Grid);
  protectedName.LoadData();
  EXPECT_TRUE(protectedName.eName->isReadOnly());
}

// Records the message the selection dialog posts to its caller.
class TCaller : public QWidget, public TMessageTarget {
 public:
  void WndProc(TMessage& message) override { Received << message.Msg; }
  QList<std::uint32_t> Received;

 protected:
  bool event(QEvent* e) override { return DispatchMessageEvent(this, e) || QWidget::event(e); }
};

// Runs Act on the selection dialog once it shows.
void WhenShown(std::function<void(TBrokerSelectForm&)> act) {
  QTimer::singleShot(0, [act] {
    auto* form = qobject_cast<TBrokerSelectForm*>(QApplication::activeModalWidget());
    ASSERT_TRUE(form);
    act(*form);
  });
}

TEST_F(Agents, SelectionGivesTheAgentAndKeepsTheCheckBoxState) {
  Add(QStringLiteral("Иван"), QStringLiteral("123-4567"));
  const int petr = Add(QStringLiteral("Пётр"), QStringLiteral("765-4321"));
  TCaller caller;
  // Names Пётр as the agent chosen so far. With this choice the phones check box is shown; the
  // default-made choice of the next test hides it.
  TBrokerChoice choice{Field(petr, "ruid"), true, {}};

  // Cancelled: nothing chosen, but the check box is remembered.
  WhenShown([](TBrokerSelectForm& form) {
    EXPECT_TRUE(form.cbAddPhones->isVisibleTo(&form));
    form.cbAddPhones->setChecked(true);
    form.CancelButton->click();
  });
  EXPECT_EQ(ShowBrokerSelect(&caller, choice), QDialog::Rejected);
  EXPECT_TRUE(GetAdvSetup().BrokerAddPhones());
  EXPECT_TRUE(choice.Phones.isEmpty());

  // Chosen after adding an agent with Insert: the caller hears of the changed list.
  WhenShown([this, petr](TBrokerSelectForm& form) {
    // The dialog opens on the agent whose ruid was passed in.
    EXPECT_EQ(form.BrokersFrame->Grid->GetCurRecId(),
              *Table->RecIdByKey(Table->FieldIdByName(QStringLiteral("name")), QStringLiteral("Пётр")));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Queued after the wait for the window, since that wait runs the event loop and would fire the
    // timer too early, and before the key press, since Insert opens the edit dialog and does not
    // return until it closes.
    QTimer::singleShot(0, [] {
      auto* agent = qobject_cast<TBrokerEditForm*>(QApplication::activeModalWidget());
      ASSERT_TRUE(agent);
      agent->eName->setText(QStringLiteral("Сидор"));
      agent->ePhones->setText(QStringLiteral("333-3333"));
      agent->OkButton->click();
    });
    // A widget gets the keyboard focus only in the active window, hence the wait above.
    form.BrokersFrame->Grid->setFocus();
    QTest::keyClick(form.BrokersFrame->Grid, Qt::Key_Insert);
    EXPECT_TRUE(form.BrokersFrame->Changed);
    // Saving the new agent moved the grid to it, so Пётр has to be made current again before
    // selecting.
    form.BrokersFrame->Grid->SetCurRecId(petr);
    form.SelectButton->click();
  });
  EXPECT_EQ(ShowBrokerSelect(&caller, choice), QDialog::Accepted);
  EXPECT_EQ(choice.Ruid, Field(petr, "ruid"));
  EXPECT_EQ(choice.Phones, QStringLiteral("765-4321"));
  // The second dialog never touches the check box, yet the flag comes back set.
  EXPECT_TRUE(choice.AddPhones);
  // The message is posted, not sent, so the event loop must run before it can be seen. Exactly one
  // is expected: the cancelled dialog changed nothing and so told the caller nothing.
  QCoreApplication::processEvents();
  EXPECT_EQ(caller.Received, QList<std::uint32_t>{WM_BROKERCHANGEDATA});
}

TEST_F(Agents, AnEmptyListChoosesNothing) {
  TCaller caller;
  TBrokerChoice choice;
  // Select with no agent warns and leaves the dialog open, so Cancel is needed to end it. That is
  // why the result is Rejected although Select was clicked first.
  WhenShown([](TBrokerSelectForm& form) {
    EXPECT_FALSE(form.cbAddPhones->isVisibleTo(&form));
    form.SelectButton->click();
    form.CancelButton->click();
  });
  EXPECT_EQ(ShowBrokerSelect(&caller, choice), QDialog::Rejected);
  EXPECT_EQ(Dialogs.Texts(TDialogKind::Warning),
            QStringList{QStringLiteral("Ничего не выбрано, нужно выбрать агента")});
  // Runs the loop before checking that nothing came; a message still in the queue would otherwise
  // go unnoticed.
  QCoreApplication::processEvents();
  EXPECT_TRUE(caller.Received.isEmpty());
}

}  // namespace
