#pragma once
// The sample host's URL actions: the shared ones, with pages opened inside pages of its window.

#include "TUrlActions.h"

class TVymOpenPageAction : public TOpenPageAction {
 protected:
  bool OpenInPlace(const QString& url, QWidget* parent) override;
  void RefreshOpenedPage() override;
};

void RegisterHostUrlActions();
