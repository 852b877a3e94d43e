#pragma once
// Mortgage programmes of banks: each record is one bank's programme. The page shows the lowest rate
// and the lowest initial payment instead of average prices, the bank's address and links in the
// detail panel, and the advert it was opened for above the result.

#include "common/UBaseHabitFrame.h"

#include <QUrl>

#include <optional>

class QLabel;
class TLinkLabel;

// A bank's link from the programme data as it may be opened: only web and mail links; a bare address
// becomes a web link, or a mail link when it holds "@". Anything else (script, local file, an
// internal page) gives nothing.
std::optional<QUrl> BankLinkUrl(const QString& text);

class TIpotekaFrame : public TBaseHabitFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TIpotekaFrame(QWidget* owner);
  ~TIpotekaFrame() override { StopWorkers(); }

  // Opens a bank's link of the detail panel, when it is one that may be opened.
  void BankLinkClick(const QString& link);

  QLabel* LabelHabitCaption;
  QFrame* BankPanel;
  QLabel* eBankAddress;
  TLinkLabel* eBankUrl;
  TLinkLabel* eBankEmail;
  TLinkLabel* eBankCalcUrl;
  TLinkLabel* eBankDocUrls;

 protected:
  void AfterOpenDL() override;
  void GetDetailPar2DepXsl(QString& alias) override { alias = QStringLiteral("IpotekaDetailPar2Dep.xsl"); }
  void GetDetailDep2ParXsl(QString& alias) override { alias = QStringLiteral("IpotekaDetailDep2Par.xsl"); }
  // A programme carries no sale mark, and the page keeps no update window of its own.
  void SetSaleMark(int, int) override {}
  void UpdateSearchParamsMinUpdt() override {}
  void InitFieldIds() override {}
  QString GetCellLink(int col, int row) override;
  void CalcAvgPrc() override;
  int GetDefaultDeepDays() override { return 2; }
  // The note credits the provider of the programmes; its link opens the provider's site.
  void mmCommentLinkClick(const QString& link) override;
};
