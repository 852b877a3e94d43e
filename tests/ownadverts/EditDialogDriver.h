#pragma once
// Drives the advert edit dialog as a person does, from inside its modal loop.

#include "AdvEd/MskHabitEd/UMskHabitEditFrame.h"
#include "AdvEd/common/UAdvEditForm.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

// Answer runs on the edit dialog once it shows; a dialog it leaves open is cancelled.
inline void OnEditDialog(QObject* owner, const std::function<void(TAdvEditForm&)>& answer) {
  auto* timer = new QTimer(owner);
  timer->setInterval(10);
  auto ticks = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, answer, ticks] {
    auto* form = qobject_cast<TAdvEditForm*>(QApplication::activeModalWidget());
    if (!form || !form->isVisible()) return;
    // The dialog loads its record once it is shown: its lists are filled then.
    auto* units = form->EditFrame()->findChild<QComboBox*>(QStringLiteral("prcunitComboBox"));
    if (!units) units = form->EditFrame()->findChild<QComboBox*>(QStringLiteral("PrcunitComboBox"));
    if (units && units->count() == 0 && ++*ticks < 300) return;
    timer->stop();
    timer->deleteLater();
    answer(*form);
    if (form->isVisible()) form->reject();
  });
  timer->start();
}
inline TAdvKind EditKindOf(TAdvEditForm& form) {
  return static_cast<TMskHabitEditFrame*>(form.EditFrame())->Kind;
}
// The controls of a complete flat in the city.
inline void FillCityFlat(TAdvEditForm& form, const QString& house) {
  QWidget* frame = form.EditFrame();
  const auto edit = [&](const char* name, const QString& text) {
    auto* control = frame->findChild<QLineEdit*>(QString::fromLatin1(name));
    ASSERT_TRUE(control) << name;
    control->setText(text);
  };
  const auto choose = [&](const char* name) {
    auto* control = frame->findChild<QComboBox*>(QString::fromLatin1(name));
    ASSERT_TRUE(control) << name;
    ASSERT_GT(control->count(), 1) << name;
    control->setCurrentIndex(1);
  };
  edit("tlrmqtEdit", QStringLiteral("2"));
  choose("rgnComboBox");
  choose("strComboBox");
  edit("bldaddrEdit", house);
  edit("bldflrEdit", QStringLiteral("3"));
  edit("bldhtEdit", QStringLiteral("9"));
  edit("sqtlEdit", QStringLiteral("54"));
  edit("prcEdit", QStringLiteral("12000"));
  choose("prcunitComboBox");
  edit("ePhones", QStringLiteral("(495) 123-45-67"));
}
