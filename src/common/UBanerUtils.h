#pragma once
// Parameters that a banner page carries for the program: elements inside the element with id
// "parameters", each with a value or a text. The pages are read off-screen, without showing them.

#include "photo/UHtmlDocUtils.h"  // GetBannerIntParam

#include <QString>

#include <optional>

// The value of the element with that id or name anywhere in the HTML text (its "value", else its
// text); nothing when there is no such element.
std::optional<QString> GetBannerElementValue(const QString& name, const QByteArray& html);
