#pragma once
// Keeps a window's placement, and a few sizes of its parts, in an ini file: one section a form,
// written at once, read back the next time the form shows.

#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

class TFormStorage {
 public:
  explicit TFormStorage(QWidget* form);

  // Default: "VymGUI.ini" in the program folder.
  void SetIniFile(const QString& file) { Ini = file; }
  QString IniFile() const;
  // Default: the form's class name without its first letter.
  void SetSection(const QString& section) { Section = section; }
  QString SectionName() const;
  // Sizes of named parts, "PanelRgn.Width" or "TV.Height". A part inside a splitter is sized through it.
  void SetStoredProperties(const QStringList& properties) { Properties = properties; }
  const QStringList& StoredProperties() const { return Properties; }

  bool HasPlacement() const;
  // Both do nothing when the form is gone. Restore keeps the window on a screen.
  void Restore();
  void Save();

 private:
  QPointer<QWidget> Form;
  QString Ini;
  QString Section;
  QStringList Properties;
};

// A window rectangle moved, and if need be shrunk, so that it lies wholly on the screen that holds
// its centre, or on the primary screen when none does.
QRect KeepOnScreen(const QRect& rect);
