#pragma once
// Starting another program from a shortcut node, or activating its running instance and telling it
// why. A running instance is found by its instance name (the base name of "exe-file", or of
// "quick-launch/@file" when there is one).

#include "xml/UXmlDom.h"

#include <QString>
#include <QStringList>

#include <optional>

// The running instance of Exe: its instance name, or nothing when none runs.
std::optional<QString> GetFirstInstanceHandle(const QString& exe);
// Brings the running instance of Exe to the front (or only wakes it); Wnd gets its name. False when
// none runs.
bool ActivateFirstInstance(QString& wnd, const QString& exe, bool activate);

// True when a running instance was activated; false when the program was started. FindOnly only looks.
// Raises when "file" or the program is missing, or the program cannot be started.
bool LaunchShortcut(const TXmlNode& node, QString& wnd, bool findOnly, bool activate);
// LaunchShortcut, then, for an instance that was running, WM_SHORTCUTACTIVATED with the node's
// "wparam" and "lparam".
bool LaunchShortcutAndNotify(const TXmlNode& node, bool activate);

// Starts Program with Arguments as a process of its own; true when it started.
bool RunProcessHidden(const QString& program, const QStringList& arguments);
