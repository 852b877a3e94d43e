#pragma once
// The base of every market's result page: a list page whose search tab hosts the market's conditions
// and whose result tab shows what they find. The page keeps the current order (a "params" element),
// completes it with its default order, the host's path parameters, the update window and the marked
// records, and turns it into the main layer's filter through its Params2Lim stylesheet.
//
// Two workers serve the page: the automatic search filters the main layer from the conditions while
// the person is still on the search tab, and the statistics worker sums the prices of a local result.
// Neither ever uses the layer while the grid or the other does: the grid lets go of the layer before
// an automatic search, every change of the layer on this thread first stops a running sum, and a
// result that arrives after its layer changed is dropped.
//
// The class is spread over files by concern: this one (form, order, filter, tabs), .Workers (the
// automatic search) and .Statistics (averages, paid adverts, currency line).

#include "UBasePageFrame.h"
#include "UBaseThread.h"

#include <QPointer>

#include <atomic>
#include <mutex>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TSearchTabFrame;

class TBaseHabitFrame : public TBasePageFrame {
  Q_OBJECT

 public:
  explicit TBaseHabitFrame(QWidget* owner);
  // A market page stops the workers first thing in its own destructor (StopWorkers): a job runs the
  // page's hooks, which must not outlive the class that overrides them.
  ~TBaseHabitFrame() override;
  // Ends both workers after their current job; nothing calls back afterwards. Idempotent.
  void StopWorkers();

  // IPageFrameControl
  bool GetSearchParams(QString& paramsXml, QString& caption) override;
  bool GetResultSearchParams(QString& paramsXml) override;
  void ApplySearchParams(const QString& searchParamsXml, const QString& caption,
                         const QString& pathParamsXml) override;
  void SetHabitText(const QString& text) override;
  void OnDataLayerEvent(std::uint8_t event) override;

  bool IsActivated() override;
  // The current order, and whether it is set.
  const TXmlNode& CurrentParams() const { return Params; }
  TSearchTabFrame* SearchTabFrame() const { return SearchTab; }
  TBaseThread* AutoSearchWorker() const { return AutoSearchThread; }
  TBaseThread* StatisticsWorker() const { return StatisticsThread; }
  bool IsFilterBusy() const { return FilterBusy; }

  // The handlers of the form, by their components' names.
  void ActionFilterExecute();
  void SearchTabFind();
  void StartAutoSearch();

 protected:
  // Hooks of a result page, with the base behaviour.
  virtual void ApplyParamsNode(const TXmlNode& params);
  virtual void ActivateTabGridImpl(QObject* sender);
  virtual void UpdateResultInfo();
  virtual bool TakeSearchTabParams(TXmlNode& params);
  virtual void CalcAvgPrc();
  virtual bool HasStatisticsData();
  virtual bool GetDBInfo(TXmlDocument& node);
  virtual QString GetParamsKeyPrefix();
  virtual bool HasSearchTab() { return true; }
  virtual void UpdateSearchParamsMinUpdt();
  virtual bool ExtractMinMaxUpdt(std::int32_t& minUpdt, std::int32_t& maxUpdt);
  virtual QString GetActFieldName() { return QStringLiteral("act"); }
  virtual TXmlNode GetPageDefaultParams();
  virtual void InitFieldIds();
  virtual std::int32_t GetDefaultMinUpdt(std::int32_t maxUpdt) { return maxUpdt - 4320000; }
  virtual int GetDefaultDeepDays() { return 7; }
  virtual void SetStatisticsPending(bool value) { StatisticsPending = value; }

  // The list page's hooks.
  void SetSearchAreaVisible(bool visible) override;
  void UpdateGridTabCaption(bool searching, bool error) override;
  int GetPrcUnit() override;
  bool WMLiteRefresh() override;
  TXslProcessorPtr GetParams2LimProcessor() override { return Params2LimProcessor; }
  void SetGridActive(bool active, bool setSort) override;
  bool IpotekaLinkAllowed() override { return false; }
  void SaveUserMemo() override;
  void AfterFormCreate() override;
  void AfterOpenDL() override;
  void SetShowOnlyMarked(bool value) override;
  void GetDetailPar2DepXsl(QString& alias) override { alias = QStringLiteral("VymDetailPar2Dep.xsl"); }
  void GetDetailDep2ParXsl(QString& alias) override { alias = QStringLiteral("VymDetailDep2Par.xsl"); }
  bool IsGraySaleMark(int recIndex) override;
  void PageControlChanging() override;
  void PageControlChange() override;
  void WndProc(TMessage& message) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void FinalizePage() override;

  void ApplyParamsToFilter(bool doRegister);
  void SetFilterLim(const QString& lim);
  bool IsWholeBaseLim(const QString& lim) const;
  QString FormatRecordCount() const;
  bool AddMarkedToParams();
  void InitSearchParams();
  void ActivateTabGridReplyWrap(QObject* sender);
  void ActivateTabGrid(QObject* sender);
  void ActivateTabSearchReplyWrap();
  void ActivateTabSearch();
  void LayoutSearchTab();
  void tsSearchResize();
  void UpdateHostTabInfo();
  void ShowCurrencyRates();
  QString TransformParams(const TXmlNode& params) const;
  // The worker owns the main layer: nothing here may touch it.
  bool LayerBusy() const;
  // The main layer's filter, also while the worker filters it.
  QString LayerLim() const;

  // Form components of a result page. CommandRow is the command panel's first row.
  QBoxLayout* CommandRow;
  QLabel* LabelFilterNotImplemented;
  QPushButton* btnQuery;
  QFrame* AvgPrcPanel;
  QLabel* PrcLabel;
  QLabel* PrcSqLabel;
  QLabel* PrcCaptionLabel;
  QLabel* PrcSqCaptionLabel;
  QFrame* CurrencyRatePanel;
  QLineEdit* CurrencyRateEdit;
  QPushButton* ButtonComplain;
  TAction* ActionFilter;
  TAction* Action1;
  TAction* ActionComplain;
  QAction* N6;

  // A market whose map shows nothing keeps the map command hidden and disabled.
  void DisableMapAction();
  bool MapActionDisabled = false;

  // State
  TComPtr<IVCLClass> SearchFrameClass;
  TXslProcessorPtr Params2LimProcessor;
  TXslProcessorPtr Params2CaptionProcessor;
  bool FilterBusy = false;
  int SaleMarkFieldId = 0;
  int ActFieldId = 0;
  QString EmptyParamsLim;
  QString WholeBaseLim;
  // The last order turned into a filter, and the filter: opening a page, filtering and the automatic
  // search hand over the same order in turn. Guarded: the automatic search runs on its worker.
  mutable std::mutex LastLimMutex;
  mutable QString LastLimParamsXml;
  mutable QString LastLim;
  std::int32_t MinUpdt = 0;
  std::int32_t MaxUpdt = 0;
  TXmlNode Params;
  QString ResultParamsXml;
  QString ParamsCaption;
  TSearchTabFrame* SearchTab = nullptr;
  bool CurrencyRatesShown = false;
  bool ParamsPrepared = false;
  bool StatisticsPending = false;
  bool SortDirty = false;
  bool RefreshPending = false;
  bool Refreshing = false;
  bool TabLeaving = false;
  TBaseThread* AutoSearchThread;
  TBaseThread* StatisticsThread;
  QString LastSearchParamsXml;
  QString LastCaption;
  QString LastPathParamsXml;

  // Statistics (.Statistics)
  bool ShowAvgPrices = false;
  bool HasPaidAdverts = false;
  QString PriceFieldName;
  QString PriceSqFieldName;
  int PriceFieldId = 0;
  int PriceSqFieldId = 0;
  bool HasPriceSq = false;
  double TotalPrice = 0;
  double TotalPriceSq = 0;
  int StatRecordCount = 0;
  int PricedCount = 0;
  int PaidCount = 0;

 private:
  void BuildHabitForm();
  void SetParamsFromXml(const QString& xml);
  void SetLayerLim(const QString& lim, bool direct);
  void RetryApplySearchParams();
  void ShowDateLayerError();
  void ActionListUpdate();
  void CurrencyRatePanelResize();
  void ActionComplainExecute();
  void PressRetryButtons(QObject* sender);

  // The automatic search (.Workers). The conditions are read here, on this thread, and handed to the
  // worker as text; the worker applies the newest text it finds when a run starts.
  void AutoSearchThreadExecute(TBaseThread* sender);
  void AutoSearchThreadDone(TBaseThread* sender);
  void AutoSearchThreadError(TBaseThread* sender);
  void RequestAutoSearch(const QString& paramsXml);
  // When the search tab first shows: the columns its conditions filter on are read by the next run
  // of the worker, in one pass, so that the person's first change does not wait for them.
  void PreloadSearchColumns();
  void LoadColumns(const QStringList& fields);
  QStringList PreloadFields;  // under AutoSearchMutex
  void StopStatistics();
  std::mutex AutoSearchMutex;
  QString AutoSearchParamsXml;  // the newest conditions asked for
  QString AppliedParamsXml;     // the conditions the last run applied
  QString AppliedLim;           // and their filter
  bool ActivateAfterSearch = false;
  bool InSearchReport = false;  // the worker waits for its report: the layer is this thread's
  bool SearchOnWorker = false;  // the caption of a search that the worker runs

  // Statistics (.Statistics)
  void StatisticsThreadExecute(TBaseThread* sender);
  void StatisticsThreadDone(TBaseThread* sender);
  void ShowStatistics();
  void ResolvePriceFields();
  std::atomic<bool> StatisticsCancel{false};
  struct TTotals {
    double Price = 0;
    double PriceSq = 0;
    int Priced = 0;
    int Paid = 0;
  } JobTotals;  // what the last sum found
  // Grows with every change of the layer made here: a sum begun before it is out of date.
  int LayerGeneration = 0;
  int StatisticsGeneration = 0;
  bool PriceFieldsResolved = false;
};

// The one XML text of a node as the page compares orders and filters.
QString ParamsXmlText(const TXmlNode& node);
