#pragma once
// Numbers typed by a person: either "." or "," may stand for the decimal point, whatever the locale.

#include <QString>

#include <optional>

// Surrounding blanks are ignored; a sign, an exponent and a bare trailing point ("5.") are accepted.
// Empty text, thousands separators and anything else give nothing.
std::optional<double> GetFloatValue(const QString& text);
