#pragma once
// Helpers over a page description, and the host's main form.

#include "VymFrameLib/TPageDesc.h"
#include "VymFrameLib/VymInterfaces.h"

#include "com/UComBase.h"
#include "xml/UXmlDom.h"

#include <QString>

class QObject;

// The full text of the page's current record, asked of the page through its Context; empty when the
// context gives no control.
QString GetObjectText(TPageDesc* pageDesc, bool withSection, bool withId, const QString& separator);
// The note node of the page's current record; false when the context gives no control.
bool GetObjectNote(TPageDesc* pageDesc, TXmlNode& node);
// Section (else Title) with "/" and "\" made "_", then " dd-mm-yy_hh-mm-ss".
QString MakeTimestampedName(TPageDesc* pageDesc);
// The key under which a page keeps its registered objects and settings.
QString MakeFrameKey(const QObject* frame, TPageDesc* pageDesc, bool isIWant);

// The host's main form as IVymMainForm, or null.
TComPtr<IVymMainForm> GetVymMainForm();
