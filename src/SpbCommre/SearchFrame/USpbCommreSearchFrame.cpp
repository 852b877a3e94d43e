/*
 * Ties the search form to its class name, adding nothing else.
 */
#include "USpbCommreSearchFrame.h"

#include "main/UComServer.h"

VYM_COCLASS(TSpbCommreSearchClass, "SpbCommreSearchFrameClass", TSpbCommreSearchFrame)
