#pragma once
// The page of the user's base: the script shows the categories with their counts, the user ticks
// them for publication, publishes, sends the base and opens a category's page in place. The frame
// makes the base when it loads, keeps the counts result file up to date and answers the script.

#include "UMyBaseScriptFrame.h"

class TMyBaseFrame : public TMyBaseScriptFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TMyBaseFrame(QWidget* owner);

  void WndProc(TMessage& message) override;
  void Recount();
  // Ticks the categories of List (XPaths of the counts result file, separated by ";").
  void SaveListForPublication(const QString& list);
  void InitBase();

 protected:
  bool NavigateTolvarURLImpl(const QString& url) override;
  bool RefreshPage() override;
  QString FileSpecAlias() const override { return QStringLiteral("MyBase.xml"); }
  void LoadBase() override { InitBase(); }
  void NolSessionFinished(bool success) override;
};
