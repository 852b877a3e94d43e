// Settings of a page and its layout: panel heights, splitters, the status line and the memo panel.
#include "UBasePageFrame.h"

#include "VymFrameLib/VymMessages.h"

#include "log/ULog.h"
#include "vantrel/USettingsStorage.h"
#include "vantrel/UVantrelXml.h"

#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include "ui/ULinkLabel.h"

namespace {
// Raises a flag for the life of a scope.
class TFlag {
 public:
  // Keeps the former value, so that an inner scope ending inside an outer one leaves the flag
  // raised. It holds a reference: the flag must outlive this object. Copying is deleted because a
  // second destructor would write the flag again.
  explicit TFlag(bool& flag) : Flag(flag), Was(flag) { Flag = true; }
  ~TFlag() { Flag = Was; }
  TFlag(const TFlag&) = delete;
  TFlag& operator=(const TFlag&) = delete;

 private:
  bool& Flag;
  bool Was;
};
}  // namespace

// Applies the stored settings to the panels. With reread the caller, WMSetupChanged, still has to
// correct the bottom panel's height, so it calls UpdateLayout itself afterwards.
void TBasePageFrame::ReadSetup(bool reread) {
  {
    TFlag reading(ReadingSetup);
    // With neither setting stored the status line is shown, if the page allows one.
    // "hide-status-bar" wins over "show-status-bar" when both are true.
    StatusPanel->setVisible(StatusBarAllowed() &&
                            NodeAsBoolean(CommonSetup, QStringLiteral("show-status-bar"), true) &&
                            !NodeAsBoolean(CommonSetup, QStringLiteral("hide-status-bar"), false));
    mmUserMemo->setVisible(NodeAsBoolean(CommonSetup, QStringLiteral("show-user-memo"), true));
    // isHidden tells a widget's own state. isVisible would also be false while a parent is not
    // shown yet, and the panel would be hidden on a page still being built. The memo's visibility
    // must be set before this line reads it.
    const bool memoPanel = UserMemoPanelAllowed() && (!WebPanel->isHidden() || !mmUserMemo->isHidden());
    UserMemoAndBannerPanel->setVisible(memoPanel);
    StepLog(QStringLiteral("ReadSetup"),
            QStringLiteral("mmUserMemo.Visible = %1").arg(int(!mmUserMemo->isHidden())));
    SetUseOutsideMap(NodeAsBoolean(CommonSetup, QStringLiteral("use-tolvar-map"), false));
    SetMemoPanelHeight(NodeAsInt(PageSetup, QStringLiteral("user-memo-height"), 80));
    // This call and the next set the same splitter, so the bottom panel's height, applied last,
    // decides the split.
    SetGridHeight(NodeAsInt(PageSetup, QStringLiteral("grid-height"), GetGridHeight()));
    SetBottomPanelHeight(NodeAsInt(PageSetup, QStringLiteral("bottom-panel-height"), BottomPanel->height()));
    // The page's own method comes first, then the common one, then 0.
    PrintMethod = NodeAsInt(PageSetup, QStringLiteral("print-default-method"),
                            NodeAsInt(CommonSetup, QStringLiteral("print-default-method"), 0));
    for (QAction* item : pmPrint->actions()) {
      QFont font = item->font();
      font.setBold(item->data().toInt() == PrintMethod);
      item->setFont(font);
    }
    pmPrint->setDefaultAction(PrintItem(PrintMethod));
  }
  // Stands outside the block above because UpdateLayout returns at once while ReadingSetup is
  // raised.
  if (!reread) UpdateLayout();
}

void TBasePageFrame::SaveSetup() {
  // While the flag is up WMSetupChanged returns at once, so the page does not reread settings in
  // the middle of writing them.
  TFlag saving(SavingSetup);
  UpdateValueInStorage(CommonSetup, QStringLiteral("show-user-memo"),
                       mmUserMemo->isHidden() ? QStringLiteral("false") : QStringLiteral("true"));
  UpdateValueInStorage(PageSetup, QStringLiteral("grid-height"), QString::number(GetGridHeight()));
  UpdateValueInStorage(PageSetup, QStringLiteral("bottom-panel-height"),
                       QString::number(BottomPanelHeight()));
  UpdateValueInStorage(PageSetup, QStringLiteral("user-memo-height"), QString::number(MemoPanelHeight()));
  if (PrintMethod != NodeAsInt(CommonSetup, QStringLiteral("print-default-method"), 0))
    UpdateValueInStorage(PageSetup, QStringLiteral("print-default-method"), QString::number(PrintMethod));
}

// Rebuilds the settings document, applies it, and then compares which panels were shown before and
// after in order to shift the bottom panel by the difference.
void TBasePageFrame::WMSetupChanged() {
  if (SavingSetup) return;
  // Another page or the settings dialog wrote the files: this page reads them again.
  BuildSettingsDocument();
  {
    TFlag applying(ApplyingSetup);
    // Both states must be taken before ReadSetup, which changes the panels' visibility.
    const bool memoWas = !UserMemoAndBannerPanel->isHidden();
    const bool statusWas = !StatusPanel->isHidden();
    ReadSetup(true);
    const bool memoNow = !UserMemoAndBannerPanel->isHidden();
    const bool statusNow = !StatusPanel->isHidden();
    // The grid keeps its height: the bottom panel takes or gives back what the panel needs.
    if (memoWas != memoNow) {
      // The same 3 is added to the memo panel in UpdateLayout. With a memo panel of 80, d is 83:
      // hiding it takes a bottom panel of 300 to 217, and showing it takes 217 back to 300.
      const int d = MemoPanelHeight() + 3;
      if (!memoNow) {
        // The minimum goes down first, since SetBottomPanelHeight never goes below it and would
        // otherwise stop the panel from shrinking.
        BottomPanel->setMinimumHeight(qMax(0, BottomPanel->minimumHeight() - d));
        SetBottomPanelHeight(BottomPanelHeight() - d);
      } else {
        SetBottomPanelHeight(BottomPanelHeight() + d);
      }
    }
    if (statusWas != statusNow) {
      const int d = StatusPanel->height();
      if (!statusNow) {
        BottomPanel->setMinimumHeight(qMax(0, BottomPanel->minimumHeight() - d));
        SetBottomPanelHeight(BottomPanelHeight() - d);
      } else {
        SetBottomPanelHeight(BottomPanelHeight() + d);
      }
    }
    UpdateLayout();
    SaveSetup();
  }
  // RelayoutNow does nothing while ApplyingSetup is raised, so a relayout is posted once the flag
  // is down again.
  PostMessage(this, WM_RELAYOUT);
}

// Works from the parts to the whole: the minimum heights of the inner controls go into those of
// the detail and memo panels, and these into that of the bottom panel. A change of order would sum
// up stale minimums.
void TBasePageFrame::UpdateLayout() {
  if (ReadingSetup) return;
  CommandPanel->setMinimumHeight(CommandPanel->height());
  StatusPanel->setMinimumHeight(StatusComboBox->sizeHint().height());
  const int lineHeight = StatusComboBox->sizeHint().height();
  if (!DetailPanel->isHidden()) {
    mmComment->setMinimumHeight(mmComment->isHidden() ? 0 : eAddr->sizeHint().height());
    const int border = DetailPanel->layout()->contentsMargins().top();
    DetailPanel->setMinimumHeight(
        DetailControlsPanel->height() + mmComment->minimumHeight() + 2 * border +
        (LabelIpotekaPageLink->isHidden() ? 0 : LabelIpotekaPageLink->sizeHint().height()));
  }
  mmUserMemo->setMinimumHeight(lineHeight);
  LabelIpotekaPageLink->setMinimumHeight(lineHeight);
  UserMemoAndBannerPanel->setMinimumHeight((WebPanel->isHidden() ? 0 : WebPanel->height()) +
                                           mmUserMemo->minimumHeight());
  const bool memo = !UserMemoAndBannerPanel->isHidden();
  const bool detail = !DetailPanel->isHidden();
  BottomPanel->setMinimumHeight((detail ? DetailPanel->minimumHeight() : 0) + CommandPanel->height() +
                                (memo ? UserMemoAndBannerPanel->minimumHeight() + 3 : 0));
  StepLog(QStringLiteral("UpdateLayout"),
          QStringLiteral("UserMemoAndBannerPanel.Visible = %1").arg(int(memo)));
  // The height at which the visible parts fit. With the detail panel hidden, a command panel of 30
  // and a memo panel of 80, needed is 30 + 80 + 3 = 113: a bottom panel of 100 grows to 113, one
  // of 150 stays as it is.
  const int needed = (detail ? qMax(DetailPanel->height(), DetailPanel->minimumHeight()) : 0) +
                     CommandPanel->height() + (memo ? MemoPanelHeight() + 3 : 0);
  if (BottomPanelHeight() < needed) SetBottomPanelHeight(needed);
  // With both panels hidden only the command panel is left, so the bottom panel shrinks to its
  // minimum instead of leaving an empty area.
  if (!memo && !detail) SetBottomPanelHeight(BottomPanel->minimumHeight());
  // The bottom panel may grow only below half of the result tab.
  BottomPanel->setMaximumHeight(qMax(BottomPanel->minimumHeight(), PanelTabGrid->height() / 2));
  PostMessage(this, WM_RELAYOUT);
}

// What remains of the result tab: a tab of 600 with a bottom panel of 150, a handle of 5 and a
// status line of 20 leaves 425. SetGridHeight is the reverse and turns 425 back into a bottom
// panel of 150, so both must subtract the same parts.
int TBasePageFrame::GetGridHeight() {
  return PanelTabGrid->height() - BottomPanelHeight() - SplitterBottomPanel->handleWidth() -
         (StatusPanel->isHidden() ? 0 : StatusPanel->height());
}

void TBasePageFrame::SetGridHeight(int height) {
  // A height of 0 leaves the split as it is.
  if (height == 0) return;
  const int grid = qMax(height, GridWidget()->minimumHeight());
  SetBottomPanelHeight(PanelTabGrid->height() - grid - SplitterBottomPanel->handleWidth() -
                       (StatusPanel->isHidden() ? 0 : StatusPanel->height()));
}

// A hidden or collapsed panel has size 0 in the splitter; its own last height is used then.
// MemoPanelHeight does the same, and WMSetupChanged relies on it to learn the height of a memo
// panel it has just hidden.
int TBasePageFrame::BottomPanelHeight() const {
  const QList<int> sizes = SplitterBottomPanel->sizes();
  return sizes.size() > 1 && sizes[1] > 0 ? sizes[1] : BottomPanel->height();
}

void TBasePageFrame::SetBottomPanelHeight(int height) {
  // The total has room for the wanted height and the grid's minimum even while the splitter is
  // still small. If the sum differs from the splitter's real height, Qt shares out the difference
  // in proportion to the two sizes.
  const int total = qMax(SplitterBottomPanel->height(), height + GridWidget()->minimumHeight());
  // Lifts a negative or too small height, as a tall grid in a low tab may give, to the panel's
  // minimum.
  height = qBound(BottomPanel->minimumHeight(), height, total);
  SplitterBottomPanel->setSizes({total - height, height});
}

int TBasePageFrame::MemoPanelHeight() const {
  const QList<int> sizes = SplitterUserMemoAndBannerPanel->sizes();
  return sizes.size() > 1 && sizes[1] > 0 ? sizes[1] : UserMemoAndBannerPanel->height();
}

void TBasePageFrame::SetMemoPanelHeight(int height) {
  const int total = qMax(SplitterUserMemoAndBannerPanel->height(), height + DetailPanel->minimumHeight());
  SplitterUserMemoAndBannerPanel->setSizes({total - height, height});
}

void TBasePageFrame::SplitterMoved() {
  // A move signalled while this one is being handled is dropped. The dragged heights are saved
  // before UpdateLayout, which may change them.
  if (InSplitterMove) return;
  TFlag moving(InSplitterMove);
  SaveSetup();
  UpdateLayout();
}

// Lays PanelGridInfo over the grid's rows and centres the error panels. It normally runs from a
// posted WM_RELAYOUT, after the new sizes have been set.
void TBasePageFrame::RelayoutNow() {
  if (ApplyingSetup) return;
  QWidget* grid = GridWidget();
  // mapTo requires PanelTabGrid to be an ancestor of the grid's widget.
  const QPoint topLeft = grid->mapTo(PanelTabGrid, QPoint(0, 0));
  const int header = GridHeaderHeight();
  // The panel starts below the column header: a grid of 300 with a header of 20 gets a panel 279
  // high. qMax keeps the height from going negative when the grid is lower than its header.
  PanelGridInfo->setGeometry(topLeft.x() + 2, topLeft.y() + GetGridTop() + header + 3, grid->width(),
                             qMax(0, grid->height() - header - 1));
  // adjustSize comes before the centring, which needs the final size; PanelGridInfo must have its
  // new geometry by then too.
  PanelFetchError->adjustSize();
  PanelFetchError->move((PanelGridInfo->width() - PanelFetchError->width()) / 2,
                        (PanelGridInfo->height() - PanelFetchError->height()) / 2);
  if (!PanelGetDataError->isHidden() && PanelGetDataError->parentWidget()) {
    PanelGetDataError->adjustSize();
    // The panel is centred in whichever sheet is its parent at the moment.
    QWidget* sheet = PanelGetDataError->parentWidget();
    PanelGetDataError->move((sheet->width() - PanelGetDataError->width()) / 2,
                            (sheet->height() - PanelGetDataError->height()) / 2);
  }
}

// An unchanged value returns early, so rereading the settings does not hide the map tab again.
void TBasePageFrame::SetUseOutsideMap(bool value) {
  if (value == UseOutsideMap) return;
  // The map program takes over: the page's own map tab goes.
  if (value) HideMapTab();
  UseOutsideMap = value;
}
