/*
 * Checks that modal forms remember their placement in VymGUI.ini and that the splash window keeps
 * its line and progress. A form writes its place when it closes, and a later form with the same
 * section reads it back when shown, so these tests depend on the order of closing, reading the
 * file and showing again. The splash window is one shared instance reached through static calls,
 * so its test starts and ends with it inactive.
 */
#include "UiTestSupport.h"

#include "ui/UBaseModalForm.h"
#include "ui/USplashForm.h"
#include "utils/UFileUtils.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

class TPlacementQueryForm : public TBaseModalForm {
  Q_OBJECT
 public:
  TPlacementQueryForm() {
    auto* splitter = new QSplitter(this);
    auto* left = new QWidget(splitter);
    // The stored property "PanelRgn.Width" finds the panel by this object name, so the two must
    // agree.
    left->setObjectName(QStringLiteral("PanelRgn"));
    // The second pane gives the splitter something to divide; a lone pane would take the full
    // width.
    new QWidget(splitter);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(splitter);
    FormStorage().SetStoredProperties({QStringLiteral("PanelRgn.Width")});
    SetPosition(TPosition::ScreenCenter);
    resize(500, 300);
  }
  QSplitter* Splitter() const { return findChild<QSplitter*>(); }
};

namespace {

// Runs whileShown once the form's modal loop has started, then closes the form. reject() is what
// lets exec() return, so without it the test would hang.
void ShowAndClose(TBaseModalForm& form, const std::function<void()>& whileShown) {
  QTimer::singleShot(0, &form, [&] {
    whileShown();
    form.reject();
  });
  form.exec();
}

TEST(ModalForm, ItsPlacementSurvivesANewInstance) {
  // A placement left by an earlier run would be restored and the form would not be centred.
  QFile::remove(ExePath() + QStringLiteral("VymGUI.ini"));
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QRect first;
  int panelWidth = 0;
  {
    TPlacementQueryForm form;
    ShowAndClose(form, [&] {
      // Nothing stored yet: centred on the screen.
      EXPECT_LE(std::abs(form.geometry().center().x() - area.center().x()), 1);
      form.setGeometry(area.left() + 40, area.top() + 30, 610, 420);
      form.Splitter()->setSizes({150, 400});
      // The width is read back, not taken as 150, because the splitter scales the requested sizes
      // to the room it really has.
      panelWidth = form.Splitter()->widget(0)->width();
      first = form.geometry();
    });
  }
  QSettings ini(ExePath() + QStringLiteral("VymGUI.ini"), QSettings::IniFormat);
  // The section is the class name without its leading "T": TPlacementQueryForm writes under
  // "PlacementQueryForm".
  EXPECT_EQ(ini.value(QStringLiteral("PlacementQueryForm/Width")).toInt(), 610);  // written when it closed
  EXPECT_GT(panelWidth, 0);
  EXPECT_EQ(ini.value(QStringLiteral("PlacementQueryForm/PanelRgn.Width")).toInt(), panelWidth);

  TPlacementQueryForm again;
  ShowAndClose(again, [&] {
    EXPECT_EQ(again.geometry(), first);
    EXPECT_EQ(again.Splitter()->widget(0)->width(), panelWidth);
  });
}

TEST(ModalForm, APlacementOffTheScreenComesBackOntoIt) {
  const QString ini = ExePath() + QStringLiteral("VymGUI.ini");
  {
    // Lives in its own block because QSettings writes to disk at the latest when destroyed, and
    // the form must find these values.
    QSettings settings(ini, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Lost"));
    settings.setValue(QStringLiteral("Left"), 40000);
    settings.setValue(QStringLiteral("Top"), -5000);
    settings.setValue(QStringLiteral("Width"), 300);
    settings.setValue(QStringLiteral("Height"), 200);
  }
  TBaseModalForm form;
  // Has to come before the form is shown, as showing it is what reads the placement.
  form.FormStorage().SetSection(QStringLiteral("Lost"));
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  ShowAndClose(form, [&] {
    EXPECT_TRUE(area.contains(form.geometry())) << form.geometry().x() << "," << form.geometry().y();
    // Only the position is corrected: a 300 by 200 window fits the screen and keeps its size.
    EXPECT_EQ(form.geometry().size(), QSize(300, 200));
  });
  // A rectangle twice the screen in both directions cannot fit by moving, so it is cut down to the
  // screen's size.
  EXPECT_EQ(KeepOnScreen(QRect(area.topLeft(), area.size() * 2)).size(), area.size());
}

TEST(SplashForm, ShowsLinesWithTheirProgressUntilCleared) {
  EXPECT_FALSE(TSplashForm::IsActive());
  TSplashForm::LogStr(QString(), -1, 100);  // nothing to show yet
  EXPECT_FALSE(TSplashForm::IsActive());
  TSplashForm::LogStr(QStringLiteral("Открытие баз данных..."));
  EXPECT_TRUE(TSplashForm::IsActive());
  EXPECT_EQ(TSplashForm::Instance().Line(), QStringLiteral("Открытие баз данных..."));
  // -1 stands for a line logged without progress.
  EXPECT_EQ(TSplashForm::Instance().Position(), -1);
  TSplashForm::LogStr(QStringLiteral("Сохранение 4 фото..."), 30, 100);
  EXPECT_EQ(TSplashForm::Instance().Position(), 30);
  TSplashForm::LogStr(QString(), -1, 100);  // a shown window takes the empty line
  EXPECT_TRUE(TSplashForm::IsActive());
  EXPECT_TRUE(TSplashForm::Instance().Line().isEmpty());
  TSplashForm::Clear();
  EXPECT_FALSE(TSplashForm::IsActive());
  // Clear also empties the line, so old text does not come back with the next use.
  EXPECT_TRUE(TSplashForm::Instance().Line().isEmpty());
}

}  // namespace

#include "FormsTest.moc"
