#pragma once
// Small reads and writes on the documents of the photo pages: an element's value, the window size a
// page asks for, the state button and the error line its script watches.

#include <QSize>
#include <QString>

#include <optional>

class QWidget;
class TWebBrowser;

// The element named Name (id or name) of the shown document: its value, or its text when that is
// empty. Nothing when the document has no such element.
std::optional<QString> GetHtmlElementValue(const QString& name, TWebBrowser* doc);
int GetHtmlElementInt(const QString& name, TWebBrowser* doc, int def);
// "window-width" and "window-height" of the document; nothing unless both are at least 1.
std::optional<QSize> GetDocWindowSize(TWebBrowser* doc);
// The same read from an HTML file without showing it; nothing on any failure.
std::optional<QSize> GetHtmlFileWindowSize(const QString& htmlFile);
// A banner page's parameter: the element Name inside the element with id "parameters", its value
// or its text as an integer; Default for a missing file, element or number.
int GetBannerIntParam(const QString& htmlFile, const QString& name, int def);
void CenterFormOnScreen(QWidget* form, int width, int height);
// The form takes the size the file asks for, centred; else it keeps its size and place.
void SizeFormFromHtmlFile(QWidget* form, const QString& htmlFile);
// "StateButton" gets the value State and is clicked, so that the page's script reacts.
void SetStateButton(TWebBrowser* doc, int state);
void SetErrorMessage(TWebBrowser* doc, const QString& text);
// Shows an empty page and waits until it is there.
void ClearBrowser(TWebBrowser* wb);
