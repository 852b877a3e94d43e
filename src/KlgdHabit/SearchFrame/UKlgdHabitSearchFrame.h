#pragma once
// Search conditions of Kaliningrad flats: the flat frame without floors, storeys, new buildings, the
// metro and free sales, with the kinds of heating, and the place as districts and streets picked from
// the frame's own two layers. The no-price page's frame also leaves out every price.

#include "MskHabit/SearchFrame/UMskHabitSearchFrame.h"
#include "UKlgdPlacementQueryForm.h"

class TDataLayerWrap;

class TKlgdHabitSearchFrame : public TMskHabitSearchFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TKlgdHabitSearchFrame(QWidget* owner);

  void ShowParams(const QString& xml) override;
  // Bold while a district or a street is chosen.
  void UpdatePlacementButton() override;

  void PlcButtonClick();
  // Writes both lists into the binder's "placement" and keeps them.
  void SetArea(const TKlgdArea& area);
  const TKlgdArea& Area() const { return KlgdArea; }

 protected:
  // Opens DlwRgn and DlwStreet from the definition ("//search-frame/DlwRgn", "//search-frame/DlwStreet")
  // when they are still closed.
  void OpenPlaceLayers();

  TDataLayerWrap* DlwRgn = nullptr;
  TDataLayerWrap* DlwStreet = nullptr;
  TCheckListBox* heat = nullptr;

 private:
  TKlgdArea KlgdArea;
};

class TKlgdHabitSearchFrameNoPrc : public TKlgdHabitSearchFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TKlgdHabitSearchFrameNoPrc(QWidget* owner);
};
