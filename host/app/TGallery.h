#pragma once

#include <QString>

class TVymMainWindow;

// A PNG of the main window, of every page with each of its tabs, and of the host's dialogs.
int RunGallery(TVymMainWindow& window, const QString& dir);
