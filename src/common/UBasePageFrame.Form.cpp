// The page's form: panels, tabs, the grid's surroundings, the detail panel and the memo, built with
// layouts. The given pixel sizes are initial and minimum sizes.
#include "UBasePageFrame.h"

#include "browser/UWebBrowser.h"
#include "ui/ULinkLabel.h"
#include "ui/USpeedButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Returns the widget under its own type, so that creating, naming and assigning fit in one
// expression without a cast.
template <class T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QFrame* MakePanel(QWidget* parent, const char* name) {
  auto* panel = Named(new QFrame(parent), name);
  panel->setFrameShape(QFrame::NoFrame);
  return panel;
}

QFrame* MakeBevel(QWidget* parent, const char* name) {
  auto* bevel = Named(new QFrame(parent), name);
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  return bevel;
}

// The new layout is installed on its owner at once and belongs to it. A widget takes one layout,
// so call this once for each owner. The zero defaults replace the margins and spacing of the
// current style.
QBoxLayout* MakeBox(QWidget* owner, Qt::Orientation orientation, int margin = 0, int spacing = 0) {
  // The two branches have different pointer types, and the casts give the conditional a common
  // one.
  QBoxLayout* layout = orientation == Qt::Vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(owner))
                                                   : static_cast<QBoxLayout*>(new QHBoxLayout(owner));
  layout->setContentsMargins(margin, margin, margin, margin);
  layout->setSpacing(spacing);
  return layout;
}

QToolButton* CloseButton(QWidget* parent, const char* name) {
  auto* button = Named(new QToolButton(parent), name);
  button->setText(QStringLiteral("×"));
  button->setToolTip(QStringLiteral("Закрыть"));
  button->setAutoRaise(true);
  return button;
}
}  // namespace

// The order matters: a container is made before its contents, BuildBottomPanel needs BottomPanel,
// and the tabs are added last. Widgets created without a parent get one when they are put into a
// layout or tab, and the parent then deletes them.
void TBasePageFrame::BuildForm() {
  QBoxLayout* root = MakeBox(this, Qt::Vertical);

  PanelPath = MakePanel(this, "PanelPath");
  PanelPath->setFixedHeight(24);
  // A hidden widget takes no room in a box layout, so this strip and the habit panel below cost no
  // height until they are shown.
  PanelPath->hide();
  root->addWidget(PanelPath);

  PanelHabit = MakePanel(this, "PanelHabit");
  PanelHabit->setMinimumHeight(38);
  QBoxLayout* habit = MakeBox(PanelHabit, Qt::Horizontal, 5, 4);
  LabelHabitText = Named(new TLinkLabel(QStringLiteral("Квартира"), PanelHabit), "LabelHabitText");
  LabelHabitText->setWordWrap(true);
  ButtonClosePanelHabit = CloseButton(PanelHabit, "ButtonClosePanelHabit");
  // The stretch of 1 gives the text all the spare width and keeps the close button at the right
  // edge, where it stays at the top when the text wraps.
  habit->addWidget(LabelHabitText, 1);
  habit->addWidget(ButtonClosePanelHabit, 0, Qt::AlignTop);
  PanelHabit->hide();
  root->addWidget(PanelHabit);
  BevelHabit = MakeBevel(this, "BevelHabit");
  BevelHabit->hide();
  root->addWidget(BevelHabit);

  PageControl = Named(new QTabWidget(this), "PageControl");
  // On the tab bar only: a style sheet on the tab widget would restyle every widget of every tab,
  // and each search frame moved into its tab would be polished anew.
  PageControl->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 140px; }"));  // width 155
  root->addWidget(PageControl, 1);

  // The search tab: the search frame comes from the result page; a banner may stand at its right.
  tsSearch = Named(new QWidget, "tsSearch");
  QBoxLayout* search = MakeBox(tsSearch, Qt::Horizontal);
  // The stretch takes up the free width, so the banner stays at the right even while the tab holds
  // no search frame.
  search->addStretch(1);
  PanelTabSearchBanner = MakePanel(tsSearch, "PanelTabSearchBanner");
  PanelTabSearchBanner->setFixedWidth(257);
  WBTabSearchBanner = Named(new TWebBrowser(PanelTabSearchBanner), "WBTabSearchBanner");
  MakeBox(PanelTabSearchBanner, Qt::Vertical)->addWidget(WBTabSearchBanner);
  PanelTabSearchBanner->hide();
  search->addWidget(PanelTabSearchBanner);
  // This panel is in no layout on purpose: ShowGetDataError moves it to whichever sheet failed, so
  // tsSearch is only its first parent.
  PanelGetDataError = MakePanel(tsSearch, "PanelGetDataError");
  // Without its own background a child widget lets what lies beneath show through, and this one
  // lies over other content.
  PanelGetDataError->setAutoFillBackground(true);
  {
    QPalette palette = PanelGetDataError->palette();
    // The decimal number is the same colour with blue in the high byte: 12903679 is 0xC4E4FF,
    // which in red, green, blue order is FF, E4, C4.
    palette.setColor(QPalette::Window, QColor(0xFF, 0xE4, 0xC4));  // 12903679
    PanelGetDataError->setPalette(palette);
  }
  QBoxLayout* getData = MakeBox(PanelGetDataError, Qt::Vertical, 12, 8);
  // Created without a parent; adding the label and the button to the layout makes them children of
  // the panel.
  LabelGetDataError =
      Named(new QLabel(QStringLiteral("При получении данных возникла ошибка")), "LabelGetDataError");
  LabelGetDataError->setWordWrap(true);
  ButtonReplyGetData = Named(new QPushButton(QStringLiteral("Попробовать снова")), "ButtonReplyGetData");
  getData->addWidget(LabelGetDataError);
  getData->addWidget(ButtonReplyGetData, 0, Qt::AlignHCenter);
  PanelGetDataError->hide();
  PanelGetDataError->setParent(tsSearch);  // floats, centred by the layout pass

  // The result tab.
  tsGrid = Named(new QWidget, "tsGrid");
  QBoxLayout* gridTab = MakeBox(tsGrid, Qt::Vertical);
  // The whole result view sits in this one panel, so that ShowGetDataError can hide it with a
  // single call while the error panel, a child of the sheet itself, stays visible.
  PanelTabGrid = MakePanel(tsGrid, "PanelTabGrid");
  gridTab->addWidget(PanelTabGrid);
  QBoxLayout* tabGrid = MakeBox(PanelTabGrid, Qt::Vertical);
  BevelPath = MakeBevel(PanelTabGrid, "BevelPath");
  BevelPath->hide();
  tabGrid->addWidget(BevelPath);
  SplitterBottomPanel = Named(new QSplitter(Qt::Vertical, PanelTabGrid), "SplitterBottomPanel");
  SplitterBottomPanel->setHandleWidth(3);
  // Neither part can be dragged down to nothing; each stops at its minimum size.
  SplitterBottomPanel->setChildrenCollapsible(false);
  tabGrid->addWidget(SplitterBottomPanel, 1);

  QWidget* gridArea = MakePanel(SplitterBottomPanel, "GridArea");
  QBoxLayout* gridBox = MakeBox(gridArea, Qt::Vertical);
  // The grid comes from CreateGrid, and the layout receives it through GridWidget(), so the grid
  // is created first.
  Grid = CreateGrid(gridArea);
  gridBox->addWidget(GridWidget(), 1);
  PanelErrorAction = MakePanel(gridArea, "PanelErrorAction");
  PanelErrorAction->setFixedHeight(41);
  PanelErrorAction->setAutoFillBackground(true);
  // The tooltip colour is a palette role, so it follows the current colour scheme; it shows only
  // because the background is filled.
  PanelErrorAction->setBackgroundRole(QPalette::ToolTipBase);
  QBoxLayout* errorAction = MakeBox(PanelErrorAction, Qt::Horizontal, 5, 8);
  ErrorActionLabel = Named(new QLabel(QStringLiteral("Возникла ошибка")), "ErrorActionLabel");
  ButtonReplyAction = Named(new QPushButton(QStringLiteral("Повторить запрос")), "ButtonReplyAction");
  ButtonClosePanelErrorAction = CloseButton(PanelErrorAction, "ButtonClosePanelErrorAction");
  // The label takes the spare width, which keeps both buttons at the right.
  errorAction->addWidget(ErrorActionLabel, 1);
  errorAction->addWidget(ButtonReplyAction);
  errorAction->addWidget(ButtonClosePanelErrorAction);
  PanelErrorAction->hide();
  // Being in the layout under the grid, this panel shortens the grid by its 41 pixels when shown,
  // rather than covering it.
  gridBox->addWidget(PanelErrorAction);
  SplitterBottomPanel->addWidget(gridArea);

  BottomPanel = MakePanel(SplitterBottomPanel, "BottomPanel");
  SplitterBottomPanel->addWidget(BottomPanel);
  // Index 0 is the grid area and index 1 the bottom panel, in the order they were added. When the
  // window grows, the extra height goes to the grid and the bottom panel keeps its own.
  SplitterBottomPanel->setStretchFactor(0, 1);
  SplitterBottomPanel->setStretchFactor(1, 0);
  // These are starting sizes for the same two indexes; the splitter fits them to the height it
  // really has, and the user may move the handle.
  SplitterBottomPanel->setSizes({400, 230});
  BuildBottomPanel();

  StatusPanel = MakePanel(PanelTabGrid, "StatusPanel");
  StatusPanel->setFixedHeight(21);
  StatusComboBox = Named(new QComboBox(StatusPanel), "StatusComboBox");
  StatusComboBox->setMaxVisibleItems(30);
  MakeBox(StatusPanel, Qt::Vertical)->addWidget(StatusComboBox);
  tabGrid->addWidget(StatusPanel);

  // Floats over the grid while data come, or when they could not be got.
  PanelGridInfo = MakePanel(PanelTabGrid, "PanelGridInfo");
  // The panel is in no layout and lies over the grid, so it needs a filled background; RelayoutNow
  // is called when it is shown.
  PanelGridInfo->setAutoFillBackground(true);
  PanelGridInfo->setBackgroundRole(QPalette::Base);
  // As a child of PanelGridInfo this panel appears only when both are shown. Both start hidden; a
  // fetch notice shows the outer one alone, a fetch error shows both.
  PanelFetchError = MakePanel(PanelGridInfo, "PanelFetchError");
  QBoxLayout* fetch = MakeBox(PanelFetchError, Qt::Vertical, 8, 8);
  LabelFetchError =
      Named(new QLabel(QStringLiteral("При получении данных возникла ошибка")), "LabelFetchError");
  LabelFetchError->setStyleSheet(QStringLiteral("color: maroon;"));
  ButtonReplyFetch = Named(new QPushButton(QStringLiteral("Повторить запрос")), "ButtonReplyFetch");
  fetch->addWidget(LabelFetchError);
  fetch->addWidget(ButtonReplyFetch, 0, Qt::AlignHCenter);
  PanelFetchError->hide();
  PanelGridInfo->hide();

  // Both pages were created without a parent, and addTab hands them to the tab widget.
  PageControl->addTab(tsSearch, QStringLiteral("Задать условие"));
  PageControl->addTab(tsGrid, QStringLiteral("Результат поиска"));
  // The first tab added becomes current by itself, so the result tab has to be selected
  // explicitly.
  PageControl->setCurrentWidget(tsGrid);
}

// Fills BottomPanel, which must already exist: a command strip of fixed height on top, and below
// it a splitter with the record's details above the user's memo and banner.
void TBasePageFrame::BuildBottomPanel() {
  QBoxLayout* bottom = MakeBox(BottomPanel, Qt::Vertical);
  CommandPanel = MakePanel(BottomPanel, "CommandPanel");
  CommandPanel->setFixedHeight(40);
  QBoxLayout* commands = MakeBox(CommandPanel, Qt::Horizontal, 4, 12);

  lbRecCountCaption = new QLabel(QStringLiteral("Всего:"), CommandPanel);
  lbRecCount = Named(new QLabel(QStringLiteral("0"), CommandPanel), "lbRecCount");
  lbRecIndexCaption = new QLabel(QStringLiteral("Текущая:"), CommandPanel);
  lbRecIndex = Named(new QLabel(CommandPanel), "lbRecIndex");
  // The order of this list is the order on the strip, from left to right. The casts give the
  // braced list a single element type.
  for (QWidget* w : {static_cast<QWidget*>(lbRecCountCaption), static_cast<QWidget*>(lbRecCount),
                     static_cast<QWidget*>(lbRecIndexCaption), static_cast<QWidget*>(lbRecIndex)})
    commands->addWidget(w);

  btnPrint = Named(new QPushButton(QStringLiteral("Печать"), CommandPanel), "btnPrint");
  PrintSpeedButton = Named(new TSpeedButton(CommandPanel), "PrintSpeedButton");
  commands->addWidget(btnPrint);
  commands->addWidget(PrintSpeedButton);

  commands->addWidget(new QLabel(QStringLiteral("Отмечено:"), CommandPanel));
  MarkedCountLabel = Named(new QLabel(QStringLiteral("0"), CommandPanel), "MarkedCountLabel");
  FilteredCheckBox =
      Named(new QCheckBox(QStringLiteral("Только отмеченные"), CommandPanel), "FilteredCheckBox");
  commands->addWidget(MarkedCountLabel);
  commands->addWidget(FilteredCheckBox);

  // The sale panel holds the sale mark, so that a page without marks hides the one panel.
  SalePanel = MakePanel(CommandPanel, "SalePanel");
  cbSaleMark = Named(new QComboBox(SalePanel), "cbSaleMark");
  cbSaleMark->setToolTip(QStringLiteral("Отметка о продаже"));
  // The order of the items is data: SetSaleMark stores the index, so 0 is no mark and 3 is the
  // last item. Inserting or reordering items would change the meaning of marks already saved, so
  // new ones belong at the end.
  cbSaleMark->addItems(
      {QString(), QStringLiteral("продается"), QStringLiteral("аванс/задаток"), QStringLiteral("продана")});
  MakeBox(SalePanel, Qt::Horizontal)->addWidget(cbSaleMark);
  commands->addWidget(SalePanel);
  // The trailing stretch packs the controls to the left, also when SalePanel is hidden.
  commands->addStretch(1);
  bottom->addWidget(CommandPanel);

  SplitterUserMemoAndBannerPanel =
      Named(new QSplitter(Qt::Vertical, BottomPanel), "SplitterUserMemoAndBannerPanel");
  SplitterUserMemoAndBannerPanel->setHandleWidth(3);
  SplitterUserMemoAndBannerPanel->setChildrenCollapsible(false);
  bottom->addWidget(SplitterUserMemoAndBannerPanel, 1);

  DetailPanel = MakePanel(SplitterUserMemoAndBannerPanel, "DetailPanel");
  QBoxLayout* detail = MakeBox(DetailPanel, Qt::Vertical, 4, 2);
  DetailControlsPanel = MakePanel(DetailPanel, "DetailControlsPanel");
  DetailControlsPanel->setFixedHeight(26);
  QBoxLayout* controls = MakeBox(DetailControlsPanel, Qt::Horizontal, 0, 4);
  ShowMapButton =
      Named(new QPushButton(QStringLiteral("Показать на карте"), DetailControlsPanel), "ShowMapButton");
  ShowMapRxSpeedButton = Named(new TSpeedButton(DetailControlsPanel), "ShowMapRxSpeedButton");
  eAddr = Named(new QLineEdit(DetailControlsPanel), "eAddr");
  // Read-only rather than disabled, so the address can still be selected and copied.
  eAddr->setReadOnly(true);
  cbPhones = Named(new QComboBox(DetailControlsPanel), "cbPhones");
  cbPhones->setToolTip(QStringLiteral("Телефоны"));
  eHistory = Named(new QComboBox(DetailControlsPanel), "eHistory");
  eHistory->setToolTip(QStringLiteral("История"));
  controls->addWidget(ShowMapButton);
  controls->addWidget(ShowMapRxSpeedButton);
  // The address gets twice the share of the phones and the history. If the minimum widths allow
  // it, 400 pixels among the three are divided as 200, 100 and 100.
  controls->addWidget(eAddr, 2);
  controls->addWidget(new QLabel(QStringLiteral("Телефоны"), DetailControlsPanel));
  controls->addWidget(cbPhones, 1);
  HistLabel = Named(new QLabel(QStringLiteral("История"), DetailControlsPanel), "HistLabel");
  controls->addWidget(HistLabel);
  controls->addWidget(eHistory, 1);
  detail->addWidget(DetailControlsPanel);
  mmComment = Named(new TLinkLabel(DetailPanel), "mmComment");
  mmComment->setWordWrap(true);
  // Aligned to the top, since the label takes all the height left in the panel and short text
  // would otherwise float in the middle.
  mmComment->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  detail->addWidget(mmComment, 1);
  LabelIpotekaPageLink = Named(
      new TLinkLabel(
          QStringLiteral("Ипотечные программы: <link>посмотреть ипотечные программы для данного объекта "
                         "недвижимости</link>"),
          DetailPanel),
      "LabelIpotekaPageLink");
  // GridRecordChanged shows this link when the record and the page allow it, and replaces the
  // caption then, so the text given here is only a starting value.
  LabelIpotekaPageLink->hide();
  detail->addWidget(LabelIpotekaPageLink);
  SplitterUserMemoAndBannerPanel->addWidget(DetailPanel);

  UserMemoAndBannerPanel = MakePanel(SplitterUserMemoAndBannerPanel, "UserMemoAndBannerPanel");
  QBoxLayout* memo = MakeBox(UserMemoAndBannerPanel, Qt::Vertical);
  mmUserMemo = Named(new QPlainTextEdit(UserMemoAndBannerPanel), "mmUserMemo");
  // A permanent scroll bar keeps the width for wrapping constant, so lines do not break anew when
  // the text outgrows the editor.
  mmUserMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->addWidget(mmUserMemo, 1);
  WebPanel = MakePanel(UserMemoAndBannerPanel, "WebPanel");
  WebBrowser = Named(new TWebBrowser(WebPanel), "WebBrowser");
  MakeBox(WebPanel, Qt::Vertical)->addWidget(WebBrowser);
  // While the banner panel is hidden the memo has the full height of this part.
  WebPanel->hide();
  memo->addWidget(WebPanel);
  SplitterUserMemoAndBannerPanel->addWidget(UserMemoAndBannerPanel);
  // Extra height goes to the details at index 0; the memo part at index 1 keeps its size.
  SplitterUserMemoAndBannerPanel->setStretchFactor(0, 1);
  SplitterUserMemoAndBannerPanel->setStretchFactor(1, 0);
  // The two add up to 230, the bottom panel's starting height, but the command strip already takes
  // 40 of it. They therefore act as a proportion between the two parts, not as exact heights.
  SplitterUserMemoAndBannerPanel->setSizes({128, 102});
}

// Looks only at the menu's own items, not inside submenus. An item without data reads as 0 and is
// left alone. A match is disabled as well as hidden, so it is off even if something shows it
// again.
void TBasePageFrame::HideMakExportItem() {
  // The print menu's items carry their print kind; 5 is the MAK export.
  for (QAction* item : pmPrint->actions())
    if (item->data().toInt() == 5) {
      item->setVisible(false);
      item->setEnabled(false);
    }
}
