/*
 * Pushes the wait cursor onto Qt's override stack and pops it at scope end, so scopes may nest.
 */
#include "UWaitCursor.h"

#include <QApplication>

TWaitCursor::TWaitCursor() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
}
TWaitCursor::~TWaitCursor() {
  QApplication::restoreOverrideCursor();
}
