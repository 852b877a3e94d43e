#include "UBrokerSelectForm.h"

#include "AdvEd/MskHabitEd/UBrokersFrame.h"
#include "AdvEd/common/UAdvUtils.h"

#include "VymFrameLib/VymMessages.h"

#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"
#include "ui/UGuard.h"
#include "ui/UMessages.h"
#include "ui/UUserDialogs.h"
#include "utils/UVymError.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TBrokerSelectForm::TBrokerSelectForm(QWidget* owner) : TBaseModalForm(owner) {
  setObjectName(QStringLiteral("BrokerSelectForm"));
  setWindowTitle(QStringLiteral("Выбор агента"));
  SetPosition(TPosition::MainFormCenter);
  resize(500, 300);
  auto* root = new QVBoxLayout(this);
  BrokersFrame = new TBrokersFrame(this);
  root->addWidget(BrokersFrame, 1);
  auto* bottom = new QHBoxLayout();
  cbAddPhones = new QCheckBox(QStringLiteral("Добавить к телефонам для связи"), this);
  cbAddPhones->setObjectName(QStringLiteral("cbAddPhones"));
  bottom->addWidget(cbAddPhones);
  bottom->addStretch(1);
  SelectButton = new QPushButton(QStringLiteral("Выбрать"), this);
  SelectButton->setObjectName(QStringLiteral("SelectButton"));
  SelectButton->setDefault(true);
  CancelButton = new QPushButton(QStringLiteral("Отмена"), this);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  bottom->addWidget(SelectButton);
  bottom->addWidget(CancelButton);
  root->addLayout(bottom);
  connect(SelectButton, &QPushButton::clicked, this, Guarded([this] { SelectButtonClick(); }));
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // A double click chooses, here, instead of editing.
  BrokersFrame->Grid->disconnect(BrokersFrame);
  connect(BrokersFrame->Grid, &QAbstractItemView::doubleClicked, this,
          Guarded([this] { SelectButtonClick(); }));
  FormStorage().SetSection(QStringLiteral("BrokerSelectForm"));
}

void TBrokerSelectForm::SelectButtonClick() {
  if (BrokersFrame->DLW->RecordCount() > 0) {
    accept();
    return;
  }
  ShowWarning(QStringLiteral("Ничего не выбрано, нужно выбрать агента"), QStringLiteral("Предупреждение"),
              this);
}

int ShowBrokerSelect(QWidget* parent, TBrokerChoice& choice) {
  TBrokerSelectForm form(DialogParent(parent));
  TAdvSetup& setup = GetAdvSetup();
  form.cbAddPhones->setVisible(choice.AddPhones);
  form.cbAddPhones->setChecked(setup.BrokerAddPhones());
  TDataLayerWrap* agents = form.BrokersFrame->DLW;
  if (!choice.Ruid.isEmpty())
    if (const std::optional<int> current = agents->GetRecIdByKey(QStringLiteral("ruid"), choice.Ruid))
      form.BrokersFrame->Grid->SetCurRecId(*current);
  const int result = form.exec();
  setup.SetBrokerAddPhones(form.cbAddPhones->isChecked());
  if (result == QDialog::Accepted) {
    const std::optional<int> current = form.BrokersFrame->Grid->GetCurRecId();
    VYM_ASSERT(current);
    const std::optional<QVariant> ruid = agents->GetFieldValue(*current, QStringLiteral("ruid"));
    VYM_ASSERT(ruid);
    VYM_ASSERT(agents->GetFieldIdByName(QStringLiteral("phones")));
    choice.Ruid = ruid->toString();
    const std::optional<QVariant> phones = agents->GetFieldValue(*current, QStringLiteral("phones"));
    choice.Phones = phones ? phones->toString() : QString();
    choice.AddPhones = form.cbAddPhones->isChecked();
  }
  if (form.BrokersFrame->Changed && parent) PostMessage(parent, WM_BROKERCHANGEDATA);
  return result;
}
