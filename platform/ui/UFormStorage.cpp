/*
 * Saves a form's rectangle, maximized state and chosen part sizes to an ini section and applies
 * them again. Restore works in a fixed order: the form's geometry first, then its layout, then the
 * parts, and the maximized state last, since each step relies on the sizes set before it. Part
 * names are resolved anew on each Save and Restore, so a part that does not exist at that moment
 * is skipped.
 */
#include "UFormStorage.h"

#include "log/ULog.h"
#include "utils/UFileUtils.h"
#include "utils/UIniFile.h"
#include "utils/UVymError.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QWidget>

#include <algorithm>
#include <numeric>

namespace {

// Widget stays null when the property is malformed or names no child, so callers test it before
// use. Width false means the height is meant.
struct TPart {
  QWidget* Widget = nullptr;
  bool Width = true;
};

TPart FindPart(QWidget* form, const QString& property) {
  // The last dot splits the property, so an object name may itself hold dots: "A.B.Width" gives
  // the child "A.B" and its width.
  const qsizetype dot = property.lastIndexOf(u'.');
  if (dot <= 0) return {};
  const QString name = property.left(dot);
  const QString which = property.mid(dot + 1);
  if (which != QLatin1String("Width") && which != QLatin1String("Height")) return {};
  return {form->findChild<QWidget*>(name), which == QLatin1String("Width")};
}

void SetPartSize(const TPart& part, int size) {
  if (auto* splitter = qobject_cast<QSplitter*>(part.Widget->parentWidget())) {
    // A splitter governs sizes only along its own direction: a width in a horizontal one, a height
    // in a vertical one. The other dimension falls through to a plain resize.
    const bool along = (splitter->orientation() == Qt::Horizontal) == part.Width;
    if (along) {
      QList<int> sizes = splitter->sizes();
      const int index = splitter->indexOf(part.Widget);
      const int total = std::accumulate(sizes.cbegin(), sizes.cend(), 0);
      if (index >= 0 && sizes.size() > 1 && total > 0) {
        // The neighbour after it, or before the last, gives or takes the difference.
        const int other = index + 1 < sizes.size() ? index + 1 : index - 1;
        // The total never changes. With sizes 200 and 300, asking 250 for the first gives 250 and
        // 250; asking 600 is cut to 500 and leaves the neighbour 0.
        const int wanted = std::clamp(size, 0, sizes[index] + sizes[other]);
        sizes[other] += sizes[index] - wanted;
        sizes[index] = wanted;
        splitter->setSizes(sizes);
        return;
      }
    }
  }
  if (part.Width)
    part.Widget->resize(size, part.Widget->height());
  else
    part.Widget->resize(part.Widget->width(), size);
}

}  // namespace

TFormStorage::TFormStorage(QWidget* form) : Form(form) {}

QString TFormStorage::IniFile() const {
  return Ini.isEmpty() ? ExePath() + QStringLiteral("VymGUI.ini") : Ini;
}

QString TFormStorage::SectionName() const {
  if (!Section.isEmpty() || !Form) return Section;
  // TBaseModalForm gives "BaseModalForm". metaObject is virtual, so a call from a base constructor
  // would yield the base's name.
  return QString::fromLatin1(Form->metaObject()->className()).mid(1);
}

bool TFormStorage::HasPlacement() const {
  QSettings ini(IniFile(), QSettings::IniFormat);
  // Save writes Width together with the other keys, so it serves as the mark of a stored
  // placement.
  return ini.contains(SectionName() + QStringLiteral("/Width"));
}

void TFormStorage::Restore() {
  if (!Form) return;
  QSettings ini(IniFile(), QSettings::IniFormat);
  ini.beginGroup(SectionName());
  bool okL = false, okT = false, okW = false, okH = false;
  const QRect stored(
      ini.value(QStringLiteral("Left")).toInt(&okL), ini.value(QStringLiteral("Top")).toInt(&okT),
      ini.value(QStringLiteral("Width")).toInt(&okW), ini.value(QStringLiteral("Height")).toInt(&okH));
  // A missing or non-numeric key leaves its flag false, and then the form keeps its present
  // geometry; the parts and the maximized state are still read.
  if (okL && okT && okW && okH && stored.width() > 0 && stored.height() > 0) {
    const QSize least = Form->minimumSize();
    QRect rect(stored.topLeft(), stored.size().expandedTo(least));
    // Only a window has screen coordinates; an embedded form's rectangle is relative to its
    // parent.
    Form->setGeometry(Form->isWindow() ? KeepOnScreen(rect) : rect);
  }
  // Parts in splitters are sized against the splitter's real extent: lay the form out for its
  // size now rather than when the resize event comes.
  if (QLayout* layout = Form->layout(); layout && !Properties.isEmpty()) {
    layout->activate();
    layout->setGeometry(Form->rect());
  }
  for (const QString& property : Properties) {
    const TPart part = FindPart(Form, property);
    bool ok = false;
    const int size = ini.value(property).toInt(&ok);
    if (part.Widget && ok && size >= 0) SetPartSize(part, size);
  }
  if (ini.value(QStringLiteral("Maximized")).toBool())
    Form->setWindowState(Form->windowState() | Qt::WindowMaximized);
}

void TFormStorage::Save() {
  if (!Form) return;
  const bool maximized = Form->isMaximized();
  // A maximized form stores the rectangle it would return to, so that leaving the maximized state
  // after a Restore gives the former size.
  const QRect rect = maximized ? Form->normalGeometry() : Form->geometry();
  try {
    EditIniFile(IniFile(), [&](QSettings& ini) {
      ini.beginGroup(SectionName());
      ini.setValue(QStringLiteral("Left"), rect.left());
      ini.setValue(QStringLiteral("Top"), rect.top());
      ini.setValue(QStringLiteral("Width"), rect.width());
      ini.setValue(QStringLiteral("Height"), rect.height());
      ini.setValue(QStringLiteral("Maximized"), maximized);
      for (const QString& property : Properties) {
        const TPart part = FindPart(Form, property);
        if (part.Widget) ini.setValue(property, part.Width ? part.Widget->width() : part.Widget->height());
      }
      ini.endGroup();
    });
  } catch (const EVymError& e) {
    // A lost placement costs the person nothing but a move of the window: no dialog for it.
    LogMsg(lmtWarning, QStringLiteral("Положение окна не сохранено: ") + e.text());
  }
}

QRect KeepOnScreen(const QRect& rect) {
  QScreen* screen = QGuiApplication::screenAt(rect.center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return rect;
  const QRect area = screen->availableGeometry();
  // Shrinking first keeps the upper bound of both clamps from falling below the lower one, which
  // std::clamp requires. On an area from 0 with width 1920, a window 400 wide at left 1800 moves
  // to 1520.
  const QSize size = rect.size().boundedTo(area.size());
  const int left = std::clamp(rect.left(), area.left(), area.left() + area.width() - size.width());
  const int top = std::clamp(rect.top(), area.top(), area.top() + area.height() - size.height());
  return QRect(QPoint(left, top), size);
}
