#pragma once
// Numbers as the grid and the reports show them: a pattern such as "$### ### ##0" or "###0.00" with
// text before and after; a blank inside the digits groups thousands.

#include <QString>

QString FormatNumber(double value, const QString& pattern);
