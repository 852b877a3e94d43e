#pragma once
// The apartments of the Moscow new buildings: a complete result page that lives inside the complexes
// page. The complexes page creates and drives it and shows its result panel under its own grid; its
// visibility, busy state, order and tab switching come from there. A second layer, DLWByBld, holds
// the apartments of the complexes the person has marked.

#include "common/UBaseHabitFrame.h"

#include <functional>
#include <mutex>

class TMskNovaApartFrame : public TBaseHabitFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TMskNovaApartFrame(QWidget* owner);
  ~TMskNovaApartFrame() override { StopWorkers(); }

  bool IsActivated() override;
  bool IsOnlineDataLayer() override { return true; }
  QString GetPageKey(bool isIWant) override;

  // The page whose window shows the result panel: the first frame above it.
  TBaseHabitFrame* FindHostFrame() const;
  QFrame* ResultPanel() const { return PanelTabGrid; }
  TDataLayerGrid* ApartGrid() const { return Grid; }
  TDataLayerWrap* ByBldLayer() const { return DLWByBld; }

  // Runs the host page's: Ctrl+F and F7 in the apartments switch the host's tabs.
  void ActionFilterExecute();

  // After the grid's current record changed.
  std::function<void()> OnApartRecordChanged;

 protected:
  void SetBusy(bool busy) override;
  int GetGridTop() override { return -2; }
  bool StatusBarAllowed() override { return false; }
  void AfterOpenDL() override;
  // The host finalizes this page (FinalizeFromHost).
  void FinalizePage() override {}
  bool TakeSearchTabParams(TXmlNode& params) override;
  bool HasStatisticsData() override;
  bool GetDBInfo(TXmlDocument& node) override;
  QString GetParamsKeyPrefix() override;
  void UpdateSearchParamsMinUpdt() override {}
  void ApplyParamsNode(const TXmlNode& params) override;
  void ActivateTabGridImpl(QObject* sender) override;

 private:
  friend class TMskNovaFrame;
  void FinalizeFromHost() { TBaseHabitFrame::FinalizePage(); }

  TDataLayerWrap* DLWByBld;
  // The order the host's automatic search applied here, on the worker; the next activation by that
  // search takes it as this page's own.
  std::mutex WorkerParamsMutex;
  QString WorkerParamsXml;
};
