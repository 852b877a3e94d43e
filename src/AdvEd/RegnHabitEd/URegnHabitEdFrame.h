#pragma once
// The regional flat own-adverts page: the user's flats and rooms anywhere in the country, kept in the
// online table and edited by the regional flat editor. The page description's kind is 1 for flats
// and 2 for rooms.

#include "AdvEd/common/UBasePageEdFrame.h"

class TRegnHabitEdFrame : public TBasePageEdFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TRegnHabitEdFrame(QWidget* owner);
  void ActionShowMapExecute() override {}

 protected:
  bool IsOnlineDataLayer() override { return true; }
  void OpenDLError(const std::exception& e) override;
  bool CreateEditFrame(int recId, TBaseEditFrame*& frame) override;
  // The advert's own kind, else the page's.
  int EditorKindOf(int recId) override;
  void InitCheckFieldId() override {}
};
