#pragma once
// Internal URLs ("tolvar://vym5/..." for pages of the library, "tolvar://nol5/..." for requests to the
// host) go to the action object that the "actions" section of the host's definition names for them.
// The library keeps no table of URLs of its own.

#include "VymFrameLib/VymComponents.h"

#include "com/UComBase.h"
#include "utils/UVymError.h"

#include <QString>

// No action matches an internal URL.
class EPathNotFound : public EVymError {
 public:
  using EVymError::EVymError;
};

// True when the URL's scheme is "tolvar", in any letter case.
bool IsTolvarURL(const QString& url);

// False, doing nothing, for a URL that is not internal. Otherwise calls the action of the URL's host
// and path with Host (may be null; queried for IVymMainForm), the URL without port and parameters,
// and the parameters: the URL's own, then ExtraParams, then what the action adds. Every failure
// raises: EPathNotFound when no action matches.
bool NavigateTolvarURL(const QString& url, IUnknown* host, const QString& extraParams, bool verbose);

// "$n", "${n}" and "$&" of Template filled from the first match of Pattern in Text; empty when it
// does not match. A bad pattern raises.
QString RegExpSubstitute(const QString& pattern, const QString& text, const QString& templ);
