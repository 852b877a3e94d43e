/*
 * Checks the message and question functions, the guards that turn exceptions into dialogs, and the
 * Qt widgets that stand behind both. Most tests set up a scripted person with queued answers, call
 * free functions such as AskYesNo, and then read the records that person kept. The exception
 * dialog test and the QtDialogs tests run real modal windows: a zero timer, started before the
 * blocking call, fires inside that call's event loop and presses the button. So answers and timers
 * have to be in place before the question is asked.
 */
#include "TestDialogs.h"
#include "TestSupport.h"

#include "ui/UExceptionDialogForm.h"
#include "ui/UGuard.h"
#include "ui/UUserDialogs.h"
#include "utils/UVymError.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(UserDialogs, AnswersComeFromTheQueueAndEveryTextIsRecorded) {
  TTestDialogs person;
  person.Answer(TDialogAnswer::Yes);
  person.Answer(TDialogAnswer::Cancel);
  person.AnswerFile(QStringLiteral("/tmp/a.zk5"));
  person.AnswerFile(std::nullopt);

  // A warning uses up no answer but does leave a record, so it takes index 0 and moves the
  // questions to 1 and 2.
  ShowWarning(QStringLiteral("Улица не может состоять более чем из 6 слов"));
  EXPECT_TRUE(AskYesNo(QStringLiteral("Удалить?")));
  EXPECT_EQ(AskYesNoCancel(QStringLiteral("Сохранить изменения?")), TDialogAnswer::Cancel);
  EXPECT_EQ(GetOpenFileName({QStringLiteral("Открыть заказ")}), QStringLiteral("/tmp/a.zk5"));
  // The queued nullopt comes back as it is: that is how a caller learns that no folder was chosen.
  EXPECT_EQ(SelectFolder(QStringLiteral("Каталог"), QString()), std::nullopt);

  // One warning, two questions and two path choices make five. This is an ASSERT because the lines
  // below index into the records.
  ASSERT_EQ(person.Records().size(), 5u);
  EXPECT_EQ(person.Records()[0].Kind, TDialogKind::Warning);
  // The call passed no caption, so this one is the default for warnings.
  EXPECT_EQ(person.Records()[0].Caption, QStringLiteral("Внимание!"));
  EXPECT_EQ(person.Texts(TDialogKind::Question),
            (QStringList{QStringLiteral("Удалить?"), QStringLiteral("Сохранить изменения?")}));
  EXPECT_EQ(person.Records()[3].Kind, TDialogKind::OpenFile);
  EXPECT_EQ(person.Records()[4].Kind, TDialogKind::Folder);
}

TEST(UserDialogs, AQuestionNobodyExpectedFailsAndIsRefused) {
  TScriptedDialogs person;
  QStringList unexpected;
  // Collects the complaints, so that the test can count the refusals itself.
  person.OnUnexpected = [&](const QString& what) { unexpected << what; };
  person.AnswerFile(QStringLiteral("x"));

  EXPECT_EQ(AskYesNoCancel(QStringLiteral("Заменить?")), TDialogAnswer::Cancel);  // a file is no answer
  // The refused question before this left the file in the queue, and the first request for a file
  // now takes it.
  EXPECT_EQ(GetSaveFileName({QStringLiteral("Экспорт")}), QStringLiteral("x"));
  EXPECT_FALSE(AskYesNo(QStringLiteral("Ещё?")));  // nothing queued
  person.Answer(TDialogAnswer::Cancel);
  EXPECT_FALSE(AskYesNo(QStringLiteral("Точно?")));  // "cancel" to a question that has none
  // "x" was handed out above, so this request finds no file and gets nullopt, as if the person had
  // cancelled.
  EXPECT_EQ(GetSaveFileName({QStringLiteral("Экспорт")}), std::nullopt);
  // The four are the question that found only a file, the one that found nothing, the yes/no
  // question that met Cancel, and the second request for a file.
  EXPECT_EQ(unexpected.size(), 4);
  // An answer that does not suit the question is used up too: the Cancel is no longer waiting.
  EXPECT_EQ(person.PendingAnswers(), 0);
  // Messages need no answer.
  ShowInfo(QStringLiteral("Готово"));
  EXPECT_EQ(unexpected.size(), 4);
}

TEST(UserDialogs, OnlyWebAndMailLinksReachTheBrowser) {
  TTestDialogs person;
  struct TCase {
    const char* Url;
    bool Opened;
  };
  // Besides the schemes, the table covers capitals in the scheme, an address with no host, an
  // empty string and spaces around a good link.
  const TCase cases[] = {
      {"http://example.org/a?b=1", true},
      {"HTTPS://example.org/", true},
      {"mailto:agent@example.org", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"tolvar://vym5/x/", false},
      {"/usr/bin/xterm", false},
      {"http://", false},
      {"", false},
      {"  https://example.org/  ", true},
  };
  for (const TCase& c : cases) EXPECT_EQ(RunURL(QString::fromUtf8(c.Url)), c.Opened) << c.Url;
  // Four of the ten cases were opened. The records hold the cleaned form: "HTTPS" became "https"
  // and the outer spaces are gone. A refused link leaves no record.
  EXPECT_EQ(
      person.Texts(TDialogKind::Link),
      (QStringList{QStringLiteral("http://example.org/a?b=1"), QStringLiteral("https://example.org/"),
                   QStringLiteral("mailto:agent@example.org"), QStringLiteral("https://example.org/")}));
}

TEST(Guard, AFailingHandlerShowsTheErrorDialogAndGoesNoFurther) {
  TTestDialogs person;
  int after = 0;
  QPushButton button;
  // Guarded wraps the lambda into a slot that catches what it throws, because an exception must
  // not travel out of a slot through Qt's signal code.
  QObject::connect(&button, &QPushButton::clicked, &button, Guarded([&] {
    throw EVymError(QStringLiteral("TMskHabitFrame.GridRecordChanged: нет поля"), 7);
  }));
  // Qt calls slots in the order they were connected, so this one runs after the failing one and
  // counts only if the exception stopped there.
  QObject::connect(&button, &QPushButton::clicked, &button, [&] { ++after; });
  // click() emits the signal directly, so both slots have finished when it returns and no event
  // loop is needed.
  button.click();
  EXPECT_EQ(after, 1);  // the event loop and the other slots carry on
  ASSERT_EQ(person.Texts(TDialogKind::Exception),
            QStringList{QStringLiteral("TMskHabitFrame.GridRecordChanged: нет поля")});
  // The number given to EVymError goes into the details, apart from the message text: 7 becomes
  // "Код ошибки: 7".
  EXPECT_EQ(person.Records().back().Details, QStringLiteral("Код ошибки: 7"));

  EXPECT_TRUE(GuardedCall([] {}));
  // An int carries no text to show, so the dialog falls back on the fixed message checked below.
  // The result tells the caller whether the call ran to its end.
  EXPECT_FALSE(GuardedCall([] { throw 42; }));
  EXPECT_EQ(person.Texts(TDialogKind::Exception).last(), QStringLiteral("Неизвестная ошибка"));
}

TEST(Guard, ABrowserCallbackShowsItsErrorFromTheEventLoop) {
  TTestDialogs person;
  // The callback reports failure at once but puts the dialog off, so nothing is recorded until
  // events are processed.
  EXPECT_FALSE(GuardedCallback([] { throw EVymError(QStringLiteral("сбой в странице")); }));
  EXPECT_TRUE(person.Records().empty());
  QCoreApplication::processEvents();
  EXPECT_EQ(person.Texts(TDialogKind::Exception), QStringList{QStringLiteral("сбой в странице")});
}

TEST(ExceptionDialog, ShowsTheTextAsItStandsAndClosesWithOk) {
  bool seen = false;
  // Run blocks until the dialog closes, so the checks wait in a timer that fires once its event
  // loop is running.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TExceptionDialogForm*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    auto* label = dialog->findChild<QLabel*>(QStringLiteral("MessageLabel"));
    EXPECT_EQ(label->text(), QStringLiteral("<b>Файл</b> не найден"));
    // text() returns the same string in either format, so the format needs its own check: as rich
    // text the tags would vanish and "Файл" would turn bold.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    // Asks about visibility relative to the dialog. The memo is expected here because Run was
    // given details.
    EXPECT_TRUE(dialog->findChild<QPlainTextEdit*>(QStringLiteral("DetailsMemo"))->isVisibleTo(dialog));
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("ButtonOk"));
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    seen = true;
    // This click ends the modal loop and lets Run return.
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  TExceptionDialogForm::Run(nullptr, QStringLiteral("<b>Файл</b> не найден"),
                            QStringLiteral("Код ошибки: 3"));
  // Fails if Run came back without the timer's checks having run to their end.
  EXPECT_TRUE(seen);
}

}  // namespace

namespace {

// The Qt implementation, answered through its real widgets, in place of the run's scripted one (put
// back after the test). Called from a timer once exec() runs: the dialog is the active modal widget.
template <class W>
W* ActiveModal() {
  // Gives null both when no modal window is open and when the open one is of another class, so
  // callers test the result first.
  return qobject_cast<W*>(QApplication::activeModalWidget());
}

// Searches nested children too, since a dialog keeps its buttons inside inner widgets. The text
// must match exactly, so a button with a "&" shortcut mark in its text would not be found.
QAbstractButton* ButtonWithText(QWidget* box, const QString& text) {
  for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

TEST(QtDialogs, QuestionsHaveRussianButtonsAndTellWhichWasPressed) {
  SetUserDialogs(nullptr);
  QStringList captions;
  QTimer::singleShot(0, [&] {
    auto* box = ActiveModal<QMessageBox>();
    ASSERT_TRUE(box);
    for (QAbstractButton* b : box->buttons()) captions << b->text();
    QTest::mouseClick(ButtonWithText(box, QStringLiteral("Нет")), Qt::LeftButton);
  });
  EXPECT_EQ(AskYesNoCancel(QStringLiteral("Сохранить изменения?"), QStringLiteral("Объявление")),
            TDialogAnswer::No);
  // The order of buttons in a message box depends on the platform style, so the texts are sorted
  // before they are compared.
  captions.sort();
  EXPECT_EQ(captions, (QStringList{QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}));
}

TEST(QtDialogs, SavingOverAFileAsksFirstInRussian) {
  SetUserDialogs(nullptr);
  TTempFolder folder;
  // The file has to exist beforehand, or saving would raise no question about replacing it.
  const QString existing = folder.Write(QStringLiteral("отчёт.txt"), "old");
  QString question;
  QTimer::singleShot(0, [&] {
    auto* dialog = ActiveModal<QFileDialog>();
    ASSERT_TRUE(dialog);
    dialog->selectFile(existing);
    // Started before Save is clicked: the click opens the question and does not return until it is
    // answered, so this timer must fire in the question's own loop.
    QTimer::singleShot(0, [&] {
      auto* box = ActiveModal<QMessageBox>();
      ASSERT_TRUE(box);
      question = box->text();
      QTest::mouseClick(ButtonWithText(box, QStringLiteral("Да")), Qt::LeftButton);
    });
    // Finding the button by its Russian text also shows that the file dialog is translated. It
    // works on Qt's own dialog, whose buttons are child widgets.
    QAbstractButton* save = ButtonWithText(dialog, QStringLiteral("Сохранить"));
    ASSERT_TRUE(save);
    QTest::mouseClick(save, Qt::LeftButton);
  });
  TFileDialogOptions options;
  options.Caption = QStringLiteral("Экспорт");
  options.Dir = folder.Path();
  options.Filter = QStringLiteral("Текст (*.txt)");
  // Answering "Да" lets the chosen path through, although the file already exists.
  EXPECT_EQ(GetSaveFileName(options), existing);
  EXPECT_EQ(question, QStringLiteral("Файл \"%1\" уже существует. Заменить его?").arg(existing));
}

}  // namespace
