#pragma once
// Filling the local HTML templates: text becomes markup-safe in one pass, and each placeholder is
// replaced where the template has it, so that inserted text is never searched again.

#include <QString>

#include <utility>
#include <vector>

// Text as HTML: "&", "<", ">", quotes; line breaks stay as they are.
QString HtmlEscaped(const QString& text);

// The first occurrence of each placeholder, in any letter case, gets its value.
QString FillHtmlTemplate(const QString& html, const std::vector<std::pair<QString, QString>>& values);
