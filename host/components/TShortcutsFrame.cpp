/*
 * Shows program shortcuts as a two-column list and hands out the frame's Qt class. The constructor
 * builds the empty list, Init fills it from the frame's definition node, and GetClass answers the
 * meta-object, through which the invokable constructor can be reached.
 */
#include "TShortcutsFrame.h"

#include "com/UComRuntime.h"
#include "com/UDomObject.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

TShortcutsFrame::TShortcutsFrame(QWidget* owner) : TVantrelFrame(owner) {
  setObjectName(QStringLiteral("ShortcutsFrame"));
  auto* group = new QGroupBox(QStringLiteral("Программы"), this);
  ShortcutList = new QTreeWidget(group);
  ShortcutList->setObjectName(QStringLiteral("ShortcutList"));
  ShortcutList->setHeaderLabels({QStringLiteral("Программа"), QStringLiteral("Файл")});
  ShortcutList->setRootIsDecorated(false);
  ShortcutList->setMaximumHeight(90);
  ShortcutList->header()->setStretchLastSection(true);
  auto* inner = new QVBoxLayout(group);
  inner->addWidget(ShortcutList);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(group);
}

HRESULT TShortcutsFrame::Init(IUnknown* xmlDef) {
  return ComGuard([&] {
    // Clearing first makes a second Init replace the rows instead of adding to them.
    ShortcutList->clear();
    const TXmlNode node = DomNodeOf(xmlDef);
    for (const TXmlNode& shortcut : node.ChildElements(QStringLiteral("shortcut")))
      new QTreeWidgetItem(ShortcutList,
                          {shortcut.Attr(QStringLiteral("caption")), shortcut.Attr(QStringLiteral("file"))});
  });
}

HRESULT TShortcutsFrameClass::GetClass(const QMetaObject** result) {
  // A null result pointer is refused before anything is written through it.
  if (!result) return E_POINTER;
  *result = &TShortcutsFrame::staticMetaObject;
  return S_OK;
}
